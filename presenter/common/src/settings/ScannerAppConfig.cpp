/*
 * Holds the scanner's file and folder names, maps indices to format names and OCR languages, and
 * repairs loaded settings.
 */
#include "presenter/ScannerAppConfig.h"

namespace scanner {

const char ScannerKeys::kFileName[] = "ijkver300890585253";
const char ScannerKeys::kProgramFolder[] = "Scrivo";

QString GetImageFormatName(unsigned index)
{
    // The order fixes the meaning of the index: 4 is pdf here but gif in Pictor's list, where pdf
    // is 6.
    static const char *const names[] = {"jpg", "bmp", "png", "tif", "pdf"};
    if (index >= sizeof(names) / sizeof(names[0]))
        return QStringLiteral("jpg");
    return QString::fromLatin1(names[index]);
}

int scannerOcrLanguage(int uiLanguageIndex)
{
    return (uiLanguageIndex == 1 || uiLanguageIndex == 2) ? uiLanguageIndex : 0;
}

void ScannerKeys::fixLoaded()
{
    // A format index that names no format would leave the panel without one.
    if (T2 < JpgFormat || T2 > PdfFormat)
        T2 = JpgFormat;
    // These two are set after each load, whatever the file says.
    Info19 = true;
    Info39 = false;
}

void ScannerKeys::SetOcrLangByUiLang()
{
    Info21 = scannerOcrLanguage(uiLanguage);
}

}  // namespace scanner
