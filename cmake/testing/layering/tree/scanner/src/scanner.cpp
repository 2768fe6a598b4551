/*
 * Defines scannerWindow() from commonPart() alone, giving the same 2 as pictorWindow().
 */
#include "scanner/MainWindow.h"
#include "presenter/Common.h"
int scannerWindow() { return commonPart(); }
