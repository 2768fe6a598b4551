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
    settings::setDrawingDefaults(*this);
}

void AppConfig::Load()
{
    if (!settings::readRecord(*this, path_))
        return;
    settings::applyLoadFixes(*this, kProgramFolder);
    // A format index that names no format would leave the panel without one.
    if (T2 < JpgFormat || T2 > PdfFormat)
        T2 = JpgFormat;
    Info19 = true;
    Info39 = false;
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
    return settings::afterCaptureOf(*this);
}

}  // namespace scanner
