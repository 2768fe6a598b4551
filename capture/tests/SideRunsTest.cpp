#include "SideRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A side's edge runs on along it but for its ends: a gap within the side is
// a hand across it, a fading end a lifted or curled corner.
TEST(SideRuns, AnEdgeFadesOnlyAtItsEnds)
{
    const auto range = [](int from, int to) {
        std::vector<int> out;
        for (int i = from; i < to; ++i)
            out.push_back(i);
        return out;
    };
    const auto join = [](std::vector<int> a, const std::vector<int> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Row {
        std::string name;
        std::vector<int> seen;
        bool runs;
    } rows[] = {
        {"seen all along", range(0, 100), true},
        {"a gap of 15 % within", join(range(0, 40), range(55, 100)), true},
        {"a gap of 25 % within", join(range(0, 40), range(65, 100)), false},
        {"faded over the last 30 %", range(0, 70), true},
        {"faded over the first 25 %", range(25, 100), true},
        {"faded over 20 % at both ends", range(20, 80), false},
        {"faded over 40 % at one end", range(0, 60), false},
        {"not seen", {}, false},
    };
    for (const Row &r : rows)
        EXPECT_EQ(capture::edgeRunsAlong(r.seen, 100), r.runs) << r.name;
}
