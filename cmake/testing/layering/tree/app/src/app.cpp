/*
 * Defines pictorWindow() by passing on commonPart(), so it returns 2.
 */
#include "pictor/MainWindow.h"
#include "presenter/Common.h"
int pictorWindow() { return commonPart(); }
