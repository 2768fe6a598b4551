#pragma once
// The tables of the main window's actions and buttons. Plain data: the
// builders of MainWindow only wire them through the shared table machinery.

#include "presenter/ActionTables.h"

#include <vector>

class MainWindow;

namespace pictor {

using WindowCommand = presenter::WindowCommandOf<MainWindow>;
using ActionSpec = presenter::ActionSpecOf<MainWindow>;
using ButtonSpec = presenter::ButtonSpecOf<MainWindow>;

// The 47 actions in the order of creation.
const std::vector<ActionSpec> &actionTable();

// The 28 free-standing buttons in the order of creation.
const std::vector<ButtonSpec> &buttonTable();

}  // namespace pictor
