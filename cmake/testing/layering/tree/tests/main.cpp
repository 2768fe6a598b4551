// A test program may reach both programs.
#include "pictor/MainWindow.h"
#include "scanner/MainWindow.h"
int main() { return pictorWindow() - scannerWindow(); }
