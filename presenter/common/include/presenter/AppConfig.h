#pragma once
// Pictor's settings record and its INI file "temkas899577630493" in the
// per-user config folder (mode 0600). Fields are public and named after the
// file's keys: the main window, the scenes and the dialogs read and write them
// directly; the record is saved when it is destroyed.

#include "presenter/SharedSettings.h"
#include "presenter/StoredRecord.h"

#include <QString>

// Picture format index of Pictor: 0 jpg, 1 bmp, 2 png, 3 tif, 4 gif, 5 tga,
// 6 pdf; anything else jpg.
QString GetImageFormatName(unsigned index);

// Info21 default of Pictor for an interface language: 1 gives 4, 2 gives 5, else 12.
int pictorOcrLanguage(int uiLanguageIndex);

// Pictor's keys; the file, loading and saving are settings::StoredRecord's.
class PictorKeys : public settings::SharedRecord {
public:
    static const char kFileName[];  // "temkas899577630493"
    static const char kProgramFolder[];  // default save root name below home

    // Info21 from uiLanguage: 1 gives 4, 2 gives 5, anything else 12.
    void SetOcrLangByUiLang();
    // Nothing to fix after a load beyond the shared keys' fixes.
    void fixLoaded() {}

    // Picture formats by T2 (GetImageFormatName).
    enum Format : int {
        JpgFormat = 0,
        BmpFormat = 1,
        PngFormat = 2,
        TifFormat = 3,
        GifFormat = 4,
        TgaFormat = 5,
        PdfFormat = 6,
    };

    // Pictor's own keys; the shared ones are settings::SharedRecord's.
    int T1 = 0;               // video format of screen recordings: 0 avi, 1 wmv, 2 asf, 3 mp4 (others: avi)
    bool Info19 = false;      // after-capture processing on (the worker does nothing while off)
    int Info21 = 12;          // OCR language row: 4 chi_sim, 5 chi_tra, 12 eng (default from the interface language)
    int Info26 = 10;          // line width of new annotation items
    int Info33 = 100;         // eraser size
    bool Info34 = false;      // camera sizes: true high definition, false high speed
    int Info35 = -1;          // camera sharpness; -1 never set
    int Info36 = -1;          // camera gain; -1 never set
    bool Info37 = true;       // record the microphone with screen recordings
    QString Info38;           // Wi-Fi camera connection mode, "Access Point"; kept, nothing reads it
    QString Info39;           // Wi-Fi camera access point password; kept, nothing reads it
    QString Info40;           // Wi-Fi camera network name, "wifi"; kept, nothing reads it

    // Every persistent key: v(key, field, default, flags).
    template <class Visitor>
    void visitKeys(Visitor &v);
};

class AppConfig final : public settings::StoredRecord<PictorKeys> {
public:
    using StoredRecord::StoredRecord;
};

template <class Visitor>
void PictorKeys::visitKeys(Visitor &v)
{
    v("T1", T1, 0);
    visitSharedKeys(v, kProgramFolder);
    v("Info19", Info19, false);
    v("Info21", Info21, pictorOcrLanguage(uiLanguage));
    v("Info26", Info26, 10, settings::KeepsDefault);
    v("Info33", Info33, 100, settings::KeepsDefault);
    v("Info34", Info34, false);
    v("Info35", Info35, -1, settings::KeepsDefault);
    v("Info36", Info36, -1, settings::KeepsDefault);
    v("Info37", Info37, true);
    v("Info38", Info38, QStringLiteral("Access Point"));
    v("Info39", Info39, QStringLiteral("27364051"));
    v("Info40", Info40, QStringLiteral("wifi"));
}
