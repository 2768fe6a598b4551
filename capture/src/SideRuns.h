#pragma once
// Where along a page's side its edge is seen, and whether that is enough.

#include <vector>

namespace capture {

// Whether a side's edge, seen at the given samples (increasing indices out
// of `samples` evenly spread along the side), runs on along it. A stretch
// without it inside the side longer than a fifth of it is a hand or an
// object lying across the sheet's edge. At the side's ends the edge may
// fade: a lifted or curled corner turns the paper from the light, and its
// shaded paper meets the desk at no step; the straight part seen still
// gives the side, and the corner lies where the next side meets it. Those
// ends together may take up to a third of the side.
bool edgeRunsAlong(const std::vector<int> &seen, int samples);

}  // namespace capture
