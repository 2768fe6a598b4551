/*
 * Exits with pictorWindow() minus playerPart(), here 2 - 1 = 1.
 */
#include "pictor/MainWindow.h"
// Declared by hand, so its signature must match player.cpp.
int playerPart();
int main() { return pictorWindow() - playerPart(); }
