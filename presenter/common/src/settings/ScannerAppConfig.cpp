#include "presenter/ScannerAppConfig.h"

#include "RecordIo.h"

#include "platform/UserFolders.h"

namespace scanner {

const char AppConfig::kFileName[] = "ijkver300890585253";
const char AppConfig::kProgramFolder[] = "Scrivo";

QString GetImageFormatName(unsigned index)
{
    static const char *const names[] = {"jpg", "bmp", "png", "tif", "pdf"};
    if (index >= sizeof(names) / sizeof(names[0]))
        return QStringLiteral("jpg");
    return QString::fromLatin1(names[index]);
}

int scannerOcrLanguage(int uiLanguageIndex)
{
    return (uiLanguageIndex == 1 || uiLanguageIndex == 2) ? uiLanguageIndex : 0;
}

AppConfig::AppConfig() : AppConfig(defaultFilePath()) {}

AppConfig::AppConfig(const QString &filePath) : path_(filePath)
{
    SetDefaults();
    Load();
}

AppConfig::~AppConfig()
{
    Save();
}

QString AppConfig::defaultFilePath()
{
    return platform::configFile(QString::fromLatin1(kFileName));
}

void AppConfig::SetDefaults()
{
    settings::DefaultsVisitor v;
    visitKeys(v);
    SetOcrLangByUiLang();
    lineColor = QColor(Qt::red);
    fillColor = QColor(Qt::transparent);
    textColor = QColor(Qt::blue);
    textPointSize = 28;
}

void AppConfig::Load()
{
    if (path_.isEmpty())
        return;
    if (!QFileInfo(path_).isFile()) {
        SetDefaults();
        // Read back what was written; an unwritable file leaves the defaults.
        if (!Save() || !QFileInfo(path_).isFile())
            return;
    }
    {
        QSettings file(path_, QSettings::IniFormat);
        settings::LoadVisitor v{file};
        visitKeys(v);
    }
    settings::ensureSaveRoot(Path1, settings::defaultSaveRoot(kProgramFolder));
    settings::fixJpegQuality(Info4);
    settings::fixLoadedText(Info3, QStringLiteral("Video"));
    settings::fixLoadedText(Info11, settings::defaultFaxAddress());
    settings::fixLoadedText(Info1, settings::defaultMailAddress());
    settings::fixLoadedText(Info2, QStringLiteral("Image"));
    Info19 = true;
    Info22 = false;
    Info39 = false;
    for (PageRect &rect : ps)
        settings::fixPageRect(rect);
}

bool AppConfig::Save()
{
    return settings::saveRecord(*this, path_);
}

void AppConfig::SetOcrLangByUiLang()
{
    Info21 = scannerOcrLanguage(uiLanguage);
}

AfterCaptureSettings AppConfig::afterCaptureSnapshot() const
{
    AfterCaptureSettings s;
    s.rotate = Info16;
    s.deskew = Info17;
    s.removeFrame = Info18;
    s.enabled = Info19;
    s.angle = Info20;
    s.removeBackground = Info31;
    return s;
}

}  // namespace scanner
