/*
 * Judges from sample indices alone whether a side's edge is continuous enough, by its longest
 * inner gap and its missing ends.
 */
#include "SideRuns.h"

#include <algorithm>

namespace capture {

bool edgeRunsAlong(const std::vector<int> &seen, int samples)
{
    if (samples <= 0 || seen.empty())
        return false;
    int inner = 0;
    for (size_t i = 1; i < seen.size(); ++i)
        inner = std::max(inner, seen[i] - seen[i - 1] - 1);
    const int ends = seen.front() + (samples - 1 - seen.back());
    // Of 20 samples, 4 in a row may be missing inside and 6 at the ends together.
    return inner <= 0.2 * samples && ends <= samples / 3.0;
}

}  // namespace capture
