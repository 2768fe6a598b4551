#pragma once
// main() of Scrivo and ScrivoXP.

#include "scanner/Variant.h"

namespace scanner {

// Checks that Pictor runs (silently ends otherwise), prepares the process,
// runs the start-up pass with the real services and the main window.
// Returns 0 on every path.
int runScanner(int &argc, char **argv, const Variant &variant);

}  // namespace scanner
