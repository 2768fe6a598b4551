#include "scanner/ScannerMain.h"

int main(int argc, char *argv[])
{
    return scanner::runScanner(argc, argv, scanner::Variant::fromName(QStringLiteral(SCANNER_VARIANT)));
}
