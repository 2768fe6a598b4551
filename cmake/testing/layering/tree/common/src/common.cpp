/*
 * Supplies the constant 2 that both window functions pass on.
 */
#include "presenter/Common.h"
int commonPart() { return 2; }
