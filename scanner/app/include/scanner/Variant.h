#pragma once
// Scrivo and ScrivoXP are one program built twice. What differs between the
// two builds is held here, chosen once at start from the executable's build
// definition; both variants are in the library, so one test binary sees both.

#include <QString>

namespace scanner {

enum class VariantKind { Scrivo, ScrivoXP };

// How a page goes to OCR: the OCR-to-document pipeline with office output, or
// the presentation program's OCR dialog and OCR thread with an engine choice.
enum class OcrRoad { Document, EngineThread };

// Two-sided scanning: the sides one above the other (guidance over the whole
// picture), or side by side (first side left, second side right).
enum class TwoSidedLayout { Stacked, SideBySide };

// Action texts that differ between the builds (same icons and slots).
enum class VariantText { AutoCut, GrayBoost, ColorBoost, BwBoost, PanelAutoCut, PanelColorBoost };

class Variant {
public:
    static const Variant &scrivo();
    static const Variant &scrivoXP();
    static const Variant &of(VariantKind kind);
    // "scrivo" or "scrivoxp" (any case); anything else is Scrivo.
    static const Variant &fromName(const QString &name);

    VariantKind kind() const { return kind_; }
    // "Scrivo" or "ScrivoXP".
    QString name() const;
    // File name of the executable in the program folder.
    QString executableName() const;
    // Untranslated source text (context "MainWindow" for actions,
    // "SystemSetting" for the panel labels).
    const char *text(VariantText which) const;
    OcrRoad ocrRoad() const;
    TwoSidedLayout twoSidedLayout() const;
    // Whether the capture library's still-image branch is built in.
    bool captureStillBranch() const;

private:
    explicit Variant(VariantKind kind) : kind_(kind) {}
    VariantKind kind_;
};

// The variant of this process: set once by main() before the window exists.
const Variant &currentVariant();
void setCurrentVariant(const Variant &variant);

}  // namespace scanner
