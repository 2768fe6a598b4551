#include "ocr/OcrPrograms.h"

#include "presenter/OcrHandOff.h"

#include <platform/RegistryStore.h>

#include <QFileInfo>

namespace scanner {

const char kOcrProgramsKey[] = "Software\\Scrivo\\OCR";

namespace {
QString userValue(const platform::RegistryStore &store, const char *name)
{
    return store.value(platform::Hive::CurrentUser, QLatin1String(kOcrProgramsKey), QLatin1String(name))
        .toString()
        .trimmed();
}
}  // namespace

OcrPrograms readOcrPrograms(const platform::RegistryStore &store, const QString &programFolder)
{
    OcrPrograms p;
    // A configured program stays as given even when it is missing: the run
    // then says it is not installed instead of quietly doing without it.
    p.tools.pageTool = userValue(store, "PageTool");
    if (p.tools.pageTool.isEmpty() && !programFolder.isEmpty()) {
        const QFileInfo own(programFolder + QStringLiteral("/scrivo-pagetool"));
        if (own.isFile() && own.isExecutable())
            p.tools.pageTool = own.absoluteFilePath();
    }
    p.tools.engine = userValue(store, "Engine");
    p.tools.engineFlavour = userValue(store, "EngineFlavour") == QLatin1String("1") ? 1 : 0;
    const QString tesseract = userValue(store, "Tesseract");
    if (!tesseract.isEmpty())
        p.tools.tesseract = tesseract;
    p.fineReader = presenter::outsideOcrProgram(store, QStringLiteral("FineReader.exe"));
    p.omniPage = presenter::outsideOcrProgram(store, QStringLiteral("OmniPage18.exe"));
    return p;
}

}  // namespace scanner
