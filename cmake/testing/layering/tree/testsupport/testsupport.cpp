/*
 * Wraps commonPart() for test code without touching either window function.
 */
#include "presenter/Common.h"
int testSupportPart() { return commonPart(); }
