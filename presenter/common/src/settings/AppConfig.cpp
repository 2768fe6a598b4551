#include "presenter/AppConfig.h"

#include "RecordIo.h"

#include "platform/UserFolders.h"

const char AppConfig::kFileName[] = "temkas899577630493";
const char AppConfig::kProgramFolder[] = "Pictor";

QString GetImageFormatName(unsigned index)
{
    static const char *const names[] = {"jpg", "bmp", "png", "tif", "gif", "tga", "pdf"};
    if (index >= sizeof(names) / sizeof(names[0]))
        return QStringLiteral("jpg");
    return QString::fromLatin1(names[index]);
}

int pictorOcrLanguage(int uiLanguageIndex)
{
    if (uiLanguageIndex == 1)
        return 4;
    if (uiLanguageIndex == 2)
        return 5;
    return 12;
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
}

bool AppConfig::Save()
{
    return settings::saveRecord(*this, path_);
}

void AppConfig::SetOcrLangByUiLang()
{
    Info21 = pictorOcrLanguage(uiLanguage);
}

AfterCaptureSettings AppConfig::afterCaptureSnapshot() const
{
    return settings::afterCaptureOf(*this);
}
