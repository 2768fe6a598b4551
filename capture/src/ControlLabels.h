#pragma once
// How the property dialog names and groups camera controls.

#include <cstdint>
#include <string>

namespace capture {

// A readable label in sentence case, without the driver's ", Auto",
// "(Absolute)" and ", Absolute" decorations; automatic switches read
// "Automatic ...". Known controls have fixed labels.
std::string readableControlName(uint32_t id, const std::string& driverName);

// A menu item without the driver's trailing " Mode", in sentence case.
std::string readableMenuItem(const std::string& driverText);

// The automatic switch that governs a manual value (0 when none does).
uint32_t automaticSwitchFor(uint32_t manualId);

// A slider's page step: about a tenth of the range, a whole number of steps.
long sliderPageStep(long minimum, long maximum, long step);

}  // namespace capture
