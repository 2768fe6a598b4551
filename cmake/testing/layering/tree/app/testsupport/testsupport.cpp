/*
 * Wraps pictorWindow() for test code, so it too yields 2.
 */
#include "pictor/MainWindow.h"
int pictorTestSupport() { return pictorWindow(); }
