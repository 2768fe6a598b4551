/*
 * Forwards platformPart(), giving main.cpp the 1 that it subtracts.
 */
#include "platform/Platform.h"
int playerPart() { return platformPart(); }
