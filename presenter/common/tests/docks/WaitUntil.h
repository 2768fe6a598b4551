#pragma once
// Bounded wait for a condition while the event loop runs: the shared helper.

#include "suite_testsupport/TestSupport.h"

template <class Predicate>
bool waitUntil(Predicate done, int limitMs = 30000)
{
    return suite_test::waitFor(done, limitMs);
}
