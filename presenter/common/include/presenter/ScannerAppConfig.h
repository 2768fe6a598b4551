#pragma once
// The scanner's own settings record: file "ijkver300890585253" in the per-user
// config folder (mode 0600), its own format index, keys and defaults.

#include "presenter/SettingsTypes.h"

#include <QColor>
#include <QString>

namespace scanner {

// Picture format index of the scanner: 0 jpg, 1 bmp, 2 png, 3 tif, 4 pdf;
// anything else jpg.
QString GetImageFormatName(unsigned index);

// Info21 default of the scanner: 1 gives 1, 2 gives 2, else 0.
int scannerOcrLanguage(int uiLanguageIndex);

class AppConfig {
public:
    static const char kFileName[];  // "ijkver300890585253"
    static const char kProgramFolder[];

    AppConfig();
    explicit AppConfig(const QString &filePath);
    // Saves (the main window and the options dialog may save earlier too).
    ~AppConfig();
    AppConfig(const AppConfig &) = delete;
    AppConfig &operator=(const AppConfig &) = delete;

    void SetDefaults();
    // A missing file is first written with the defaults; a missing key gives
    // its default; Info19 is on and Info22, Info39 off after every load.
    void Load();
    bool Save();
    // Info21 from uiLanguage: 1 gives 1, 2 gives 2, anything else 0.
    void SetOcrLangByUiLang();
    AfterCaptureSettings afterCaptureSnapshot() const;

    QString filePath() const { return path_; }
    static QString defaultFilePath();

    int T1 = 1;
    int T2 = 0;
    QString Info1;
    QString Info2;
    QString Info3;
    int Info4 = 80;
    bool Info5 = true;
    QString Path1;
    QString Info11;
    int Info7 = 0;
    int Info10 = 0;
    int Cinfo1[6] = {1, 1, 1, 1, 1, 1};
    int Cinfo2[6] = {1, 1, 1, 1, 1, 1};
    int Cinfo3[6] = {1, 1, 1, 1, 1, 1};
    bool Info12 = true;
    int Info13 = 3;
    int Info14 = 50;
    int Info15 = 0;
    bool Info16 = false;
    bool Info17 = false;
    bool Info18 = false;
    bool Info19 = true;
    int Info20 = 0;
    int Info21 = 0;
    bool Info22 = false;
    int Info23 = 0;
    bool Info24 = true;
    int Info25 = 0;
    int Info26 = 15;
    int Info27 = -1;
    int Info28 = -1;
    int Info29 = -1;
    QString Info30;
    bool Info31 = false;
    int Info32 = 255;
    int Info33 = 10;
    int Info35 = 0;        // file naming rule
    int Info36 = 0;        // file counter
    QString Info37;        // watermark text
    bool Info38 = true;    // add the watermark
    bool Info39 = true;    // automatic scanning (off after every load)
    PageRect ps[5];

    QColor lineColor;
    QColor fillColor;
    QColor textColor;
    int textPointSize = 28;

    template <class Visitor>
    void visitKeys(Visitor &v);

private:
    QString path_;
};

}  // namespace scanner

namespace scanner {

template <class Visitor>
void AppConfig::visitKeys(Visitor &v)
{
    v("T1", T1, 1);
    v("T2", T2, 0);
    v("Info1", Info1, settings::defaultMailAddress());
    v("Info2", Info2, QStringLiteral("Image"));
    v("Info3", Info3, QStringLiteral("Video"));
    v("Info4", Info4, 80);
    v("Info5", Info5, true);
    v("Path1", Path1, settings::defaultSaveRoot(kProgramFolder));
    v("Info11", Info11, settings::defaultFaxAddress());
    v("Info7", Info7, 0);
    v("Info10", Info10, 0);
    for (int i = 0; i < 6; ++i)
        v(settings::cinfoKey(1, i), Cinfo1[i], 1);
    for (int i = 0; i < 6; ++i)
        v(settings::cinfoKey(2, i), Cinfo2[i], 1);
    for (int i = 0; i < 6; ++i)
        v(settings::cinfoKey(3, i), Cinfo3[i], 1);
    v("Info12", Info12, true);
    v("Info13", Info13, 3, settings::KeepsDefault);
    v("Info14", Info14, 50, settings::MissingGivesFour);
    v("Info15", Info15, 0);
    v("Info16", Info16, false);
    v("Info17", Info17, false);
    v("Info18", Info18, false);
    v("Info19", Info19, true, settings::WrittenOnly);
    v("Info20", Info20, 0);
    v("Info21", Info21, scannerOcrLanguage(uiLanguage));
    v("Info22", Info22, false);
    v("Info23", Info23, 0);
    v("Info24", Info24, true);
    v("Info25", Info25, 0);
    v("Info26", Info26, 15, settings::KeepsDefault);
    v("Info27", Info27, -1, settings::KeepsDefault);
    v("Info28", Info28, -1, settings::KeepsDefault);
    v("Info29", Info29, -1, settings::KeepsDefault);
    v("Info30", Info30, QStringLiteral(" "));
    v("Info31", Info31, false);
    v("Info32", Info32, 255, settings::KeepsDefault);
    v("Info33", Info33, 10, settings::KeepsDefault);
    v("Info35", Info35, 0);
    v("Info36", Info36, 0);
    v("Info37", Info37, QStringLiteral("Watermark String"));
    v("Info38", Info38, true);
    v("Info39", Info39, true, settings::WrittenOnly);
    for (int i = 0; i < 5; ++i) {
        v(settings::pageRectKey(i, 'l'), ps[i].l, 0.0);
        v(settings::pageRectKey(i, 't'), ps[i].t, 0.0);
        v(settings::pageRectKey(i, 'w'), ps[i].w, 1.0, settings::KeepsDefault);
        v(settings::pageRectKey(i, 'h'), ps[i].h, 1.0, settings::KeepsDefault);
    }
}

}  // namespace scanner
