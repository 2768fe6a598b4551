#pragma once
// The scanner's own settings record: file "ijkver300890585253" in the per-user
// config folder (mode 0600), its own format index, keys and defaults.

#include "presenter/SharedSettings.h"
#include "presenter/StoredRecord.h"

#include <QString>

namespace scanner {

// Picture format index of the scanner: 0 jpg, 1 bmp, 2 png, 3 tif, 4 pdf;
// anything else jpg.
QString GetImageFormatName(unsigned index);

// Info21 default of the scanner: 1 gives 1, 2 gives 2, else 0.
int scannerOcrLanguage(int uiLanguageIndex);

// The scanner's keys; the file, loading and saving are settings::StoredRecord's.
class ScannerKeys : public settings::SharedRecord {
public:
    static const char kFileName[];  // "ijkver300890585253"
    static const char kProgramFolder[];

    // Info21 from uiLanguage: 1 gives 1, 2 gives 2, anything else 0.
    void SetOcrLangByUiLang();
    // After every load: a format index that names no format gives jpg, Info19
    // is on and Info39 off.
    void fixLoaded();

    // Picture formats by T2 (GetImageFormatName).
    enum Format : int {
        JpgFormat = 0,
        BmpFormat = 1,
        PngFormat = 2,
        TifFormat = 3,
        PdfFormat = 4,
    };

    // The scanner's own keys; the shared ones are settings::SharedRecord's.
    // It has no Info34 and no Info40.
    int T1 = 1;               // video format of recordings: 0 avi, 1 wmv, 2 asf, 3 mp4
    bool Info19 = true;       // auto-process after scanning; never read from the file: on after every load
    int Info21 = 0;           // OCR language row: 0 eng, 1 chi_sim (default from the interface language)
    int Info26 = 15;          // line width of new annotation items
    int Info33 = 10;          // eraser size
    int Info35 = 0;           // file naming rule: 0 capture time, 1 number, 2 odd, 3 even number, 4 bar code
    int Info36 = 0;           // current number of the number rules
    QString Info37;           // watermark text, "Watermark String"
    bool Info38 = true;       // add the watermark
    bool Info39 = true;       // automatic scanning when the page lies still; never read: off after every load

    template <class Visitor>
    void visitKeys(Visitor &v);
};

class AppConfig final : public settings::StoredRecord<ScannerKeys> {
public:
    using StoredRecord::StoredRecord;
};

}  // namespace scanner

namespace scanner {

template <class Visitor>
void ScannerKeys::visitKeys(Visitor &v)
{
    v("T1", T1, 1);
    visitSharedKeys(v, kProgramFolder);
    v("Info19", Info19, true, settings::WrittenOnly);
    v("Info21", Info21, scannerOcrLanguage(uiLanguage));
    v("Info26", Info26, 15, settings::KeepsDefault);
    v("Info33", Info33, 10, settings::KeepsDefault);
    v("Info35", Info35, 0);
    v("Info36", Info36, 0);
    v("Info37", Info37, QStringLiteral("Watermark String"));
    v("Info38", Info38, true);
    v("Info39", Info39, true, settings::WrittenOnly);
}

}  // namespace scanner
