#pragma once
// The shared test support's pictures under Pictor's test namespace.

#include "pictor_testsupport/PictorTestSupport.h"
#include "suite_testsupport/Pictures.h"
