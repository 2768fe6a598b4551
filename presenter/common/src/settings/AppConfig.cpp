/*
 * Holds Pictor's file and folder names and maps indices to image format names and to OCR
 * languages.
 */
#include "presenter/AppConfig.h"

const char PictorKeys::kFileName[] = "temkas899577630493";
const char PictorKeys::kProgramFolder[] = "Pictor";

QString GetImageFormatName(unsigned index)
{
    static const char *const names[] = {"jpg", "bmp", "png", "tif", "gif", "tga", "pdf"};
    // An index past the last name, 7 or more, falls back to jpg.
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

void PictorKeys::SetOcrLangByUiLang()
{
    Info21 = pictorOcrLanguage(uiLanguage);
}
