#pragma once
// The shared test support's screens under Pictor's test namespace.

#include "pictor_testsupport/PictorTestSupport.h"
#include "suite_testsupport/Screens.h"
