/*
 * Runs the scanner as the variant named by SCANNER_VARIANT at compile time.
 */
#include "scanner/ScannerMain.h"

#include <QString>

int main(int argc, char *argv[])
{
    return scanner::runScanner(argc, argv, scanner::Variant::fromName(QStringLiteral(SCANNER_VARIANT)));
}
