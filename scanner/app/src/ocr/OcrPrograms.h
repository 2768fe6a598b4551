#pragma once
// Where the OCR road finds its outside programs, read from the registry
// store at each run. The per-user file (HKEY_CURRENT_USER, key
// kOcrProgramsKey) names the page tool ("PageTool"), a layout engine
// ("Engine", with "EngineFlavour" 0: UTF-8 and "--image_dir=", 1: GBK and
// the bare path) and the tesseract program ("Tesseract"). The outside OCR
// programs of the engine choice come from their App Paths "Path" values in
// the machine file, as the programs were installed on Windows.

#include "scanner_ocrdoc/OcrPipeline.h"

#include <QString>

namespace platform {
class RegistryStore;
}

namespace scanner {

extern const char kOcrProgramsKey[];

struct OcrPrograms {
    OcrToolConfig tools;
    QString fineReader;  // empty: not installed
    QString omniPage;    // empty: not installed
};

// `programFolder`: where the suite's own page tool ("scrivo-pagetool") is
// looked for when no page tool is configured.
OcrPrograms readOcrPrograms(const platform::RegistryStore &store, const QString &programFolder);

}  // namespace scanner
