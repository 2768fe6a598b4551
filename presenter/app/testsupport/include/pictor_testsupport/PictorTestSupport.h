#pragma once
// Pictor's tests reach the shared test support under their own namespace.

#include "suite_testsupport/TestSupport.h"

namespace pictor_test {
using namespace suite_test;
}  // namespace pictor_test
