/*
 * Supplies the constant 1 that playerPart() returns to its caller.
 */
#include "platform/Platform.h"
int platformPart() { return 1; }
