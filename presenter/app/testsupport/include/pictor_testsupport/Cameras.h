#pragma once
// The shared test support's cameras under Pictor's test namespace.

#include "pictor_testsupport/PictorTestSupport.h"
#include "suite_testsupport/Cameras.h"
