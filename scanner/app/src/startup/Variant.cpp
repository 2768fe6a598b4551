/*
 * Tells the two builds of the scanner apart and answers what differs between them: names, button
 * texts, the OCR road and the two-sided layout. Each build is one static, constant object, and the
 * lookups by kind or by name return a reference to one of the two. The other answers are worked
 * out from the object's kind alone. A process-wide pointer remembers the build in use; runScanner
 * sets it before the window is created, and until then currentVariant() answers with Scrivo.
 */
#include "scanner/Variant.h"

#include "platform/UserFolders.h"

#include <QtGlobal>

namespace scanner {

namespace {
// Not owned and not guarded by a lock, so set it before other threads start to read it.
const Variant *g_current = nullptr;
}

const Variant &Variant::scrivo()
{
    // Built on the first call and the same object ever after, so references and addresses taken
    // from it stay valid while the program runs normally.
    static const Variant v(VariantKind::Scrivo);
    return v;
}

const Variant &Variant::scrivoXP()
{
    static const Variant v(VariantKind::ScrivoXP);
    return v;
}

const Variant &Variant::of(VariantKind kind)
{
    return kind == VariantKind::ScrivoXP ? scrivoXP() : scrivo();
}

const Variant &Variant::fromName(const QString &name)
{
    // The whole name must match, but case does not count: "SCRIVOXP" selects ScrivoXP, while
    // "scrivoxp2" or any other unknown name gives Scrivo without an error.
    return name.compare(QLatin1String("scrivoxp"), Qt::CaseInsensitive) == 0 ? scrivoXP() : scrivo();
}

QString Variant::name() const
{
    return kind_ == VariantKind::ScrivoXP ? QStringLiteral("ScrivoXP") : QStringLiteral("Scrivo");
}

QString Variant::executableName() const
{
    return kind_ == VariantKind::ScrivoXP ? QStringLiteral("scrvhostxp.dll") : QString::fromLatin1(platform::kScannerExe);
}

// Returns the untranslated source text; QT_TRANSLATE_NOOP only marks it for the translation tools.
// The caller must translate it in the context it was marked with: "scanner::SystemSetting" for the
// two Panel texts, "MainWindow" for the others.
const char *Variant::text(VariantText which) const
{
    const bool xp = kind_ == VariantKind::ScrivoXP;
    switch (which) {
    case VariantText::AutoCut:
        return xp ? QT_TRANSLATE_NOOP("MainWindow", "Remove Frame") : QT_TRANSLATE_NOOP("MainWindow", "Auto Cut");
    case VariantText::GrayBoost:
        return xp ? QT_TRANSLATE_NOOP("MainWindow", "Remove BKG1") : QT_TRANSLATE_NOOP("MainWindow", "Gray Boost");
    case VariantText::ColorBoost:
        return xp ? QT_TRANSLATE_NOOP("MainWindow", "Remove BKG2") : QT_TRANSLATE_NOOP("MainWindow", "Color Boost");
    case VariantText::BwBoost:
        return xp ? QT_TRANSLATE_NOOP("MainWindow", "Remove BKG3") : QT_TRANSLATE_NOOP("MainWindow", "B/W Boost");
    case VariantText::PanelAutoCut:
        return xp ? QT_TRANSLATE_NOOP("scanner::SystemSetting", "Remove Frame") : QT_TRANSLATE_NOOP("scanner::SystemSetting", "Auto Cut");
    case VariantText::PanelColorBoost:
        return xp ? QT_TRANSLATE_NOOP("scanner::SystemSetting", "Remove BKG") : QT_TRANSLATE_NOOP("scanner::SystemSetting", "Color Boost");
    }
    // Reached only by a value without a case above. A new VariantText that is not added to the
    // switch ends up here and raises no error.
    return "";
}

OcrRoad Variant::ocrRoad() const
{
    return kind_ == VariantKind::ScrivoXP ? OcrRoad::EngineThread : OcrRoad::Document;
}

TwoSidedLayout Variant::twoSidedLayout() const
{
    return kind_ == VariantKind::ScrivoXP ? TwoSidedLayout::SideBySide : TwoSidedLayout::Stacked;
}

bool Variant::captureStillBranch() const
{
    return kind_ == VariantKind::ScrivoXP;
}

const Variant &currentVariant()
{
    return g_current ? *g_current : Variant::scrivo();
}

void setCurrentVariant(const Variant &variant)
{
    // Stores the address, not a copy, so the object must live as long as it is current. The static
    // scrivo() and scrivoXP() do; a temporary would leave the pointer dangling.
    g_current = &variant;
}

}  // namespace scanner
