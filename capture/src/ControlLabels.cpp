/*
 * Turns the driver's control and menu texts into dialog labels, pairs manual values with their
 * automatic switches and works out slider page steps. A control's id is looked up in a fixed table
 * first; only an id not found there has its driver name stripped of decorations and put into
 * sentence case. The functions share no changing state.
 */
#include "ControlLabels.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

namespace capture {

namespace {

std::string lowerCopy(std::string s)
{
    // The cast matters: std::tolower is undefined for negative values, which bytes of UTF-8 text
    // can be where char is signed.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool endsWithNoCase(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && lowerCopy(s.substr(s.size() - tail.size())) == lowerCopy(tail);
}

// Only plain capitalised words of three letters or more are lowered: acronyms
// (HDR, LED1, kHz) and units (Hz) keep their case.
std::string sentenceCase(const std::string& text)
{
    // Reading word by word also reduces runs of spaces to one, and blank text gives an empty
    // result.
    std::istringstream in(text);
    std::string word, out;
    while (in >> word) {
        const bool plain = word.size() >= 3 && std::isupper(static_cast<unsigned char>(word[0])) &&
                           std::all_of(word.begin() + 1, word.end(),
                                       [](char c) { return std::islower(static_cast<unsigned char>(c)); });
        if (plain) word = lowerCopy(word);
        out += (out.empty() ? "" : " ") + word;
    }
    if (!out.empty()) out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

}  // namespace

std::string readableControlName(uint32_t id, const std::string& driverName)
{
    static const std::map<uint32_t, const char*> known = {
        {V4L2_CID_BRIGHTNESS, "Brightness"},
        {V4L2_CID_CONTRAST, "Contrast"},
        {V4L2_CID_SATURATION, "Saturation"},
        {V4L2_CID_HUE, "Hue"},
        {V4L2_CID_HUE_AUTO, "Automatic hue"},
        {V4L2_CID_AUTOBRIGHTNESS, "Automatic brightness"},
        {V4L2_CID_AUTO_WHITE_BALANCE, "Automatic white balance"},
        {V4L2_CID_WHITE_BALANCE_TEMPERATURE, "White balance temperature"},
        {V4L2_CID_GAMMA, "Gamma"},
        {V4L2_CID_GAIN, "Gain"},
        {V4L2_CID_AUTOGAIN, "Automatic gain"},
        {V4L2_CID_POWER_LINE_FREQUENCY, "Power line frequency"},
        {V4L2_CID_SHARPNESS, "Sharpness"},
        {V4L2_CID_BACKLIGHT_COMPENSATION, "Backlight compensation"},
        {V4L2_CID_EXPOSURE_AUTO, "Automatic exposure"},
        {V4L2_CID_EXPOSURE_ABSOLUTE, "Exposure"},
        {V4L2_CID_EXPOSURE_AUTO_PRIORITY, "Dynamic frame rate"},
        {V4L2_CID_FOCUS_ABSOLUTE, "Focus"},
        {V4L2_CID_FOCUS_AUTO, "Automatic focus"},
        {V4L2_CID_ZOOM_ABSOLUTE, "Zoom"},
        {V4L2_CID_PAN_ABSOLUTE, "Pan"},
        {V4L2_CID_TILT_ABSOLUTE, "Tilt"},
    };
    if (const auto it = known.find(id); it != known.end()) return it->second;

    std::string name = driverName;
    bool automatic = false;
    static const std::pair<const char*, bool> tails[] = {
        {", Auto", true}, {" (Auto)", true}, {", Absolute", false}, {" (Absolute)", false}};
    // Repeats until no ending fits, since endings can be stacked in either order. "Gain (Auto),
    // Absolute" loses ", Absolute" in the first pass and " (Auto)" in the second, and ends as
    // "Automatic gain".
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [tail, isAuto] : tails)
            if (endsWithNoCase(name, tail)) {
                automatic = automatic || isAuto;
                name.resize(name.size() - std::string(tail).size());
                changed = true;
            }
    }
    // The space is part of the match: "Auto Focus" becomes "Automatic focus", while "Autofocus"
    // stays one word.
    if (lowerCopy(name).rfind("auto ", 0) == 0) {
        automatic = true;
        name = name.substr(5);
    }
    std::string out = sentenceCase(name);
    // A name that was blank or nothing but decorations falls back to the numeric id, so the label
    // is never empty.
    if (out.empty()) return "Control " + std::to_string(id);
    if (automatic) {
        out[0] = char(std::tolower(static_cast<unsigned char>(out[0])));
        // Keep an acronym's capital ("Automatic HDR").
        if (out.size() > 1 && std::isupper(static_cast<unsigned char>(out[1])))
            out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
        out = "Automatic " + out;
    }
    return out;
}

std::string readableMenuItem(const std::string& driverText)
{
    std::string text = driverText;
    // The length test keeps a text that is only " Mode" from being emptied. "Aperture Priority
    // Mode" becomes "Aperture priority".
    if (endsWithNoCase(text, " Mode") && text.size() > 5) text.resize(text.size() - 5);
    const std::string out = sentenceCase(text);
    return out.empty() ? driverText : out;
}

// V4L2_CID_EXPOSURE_AUTO is a menu in V4L2 while the other switches are booleans, so a caller
// can't treat every result as plain on or off.
uint32_t automaticSwitchFor(uint32_t manualId)
{
    switch (manualId) {
    case V4L2_CID_WHITE_BALANCE_TEMPERATURE: return V4L2_CID_AUTO_WHITE_BALANCE;
    case V4L2_CID_EXPOSURE_ABSOLUTE: return V4L2_CID_EXPOSURE_AUTO;
    case V4L2_CID_FOCUS_ABSOLUTE: return V4L2_CID_FOCUS_AUTO;
    case V4L2_CID_GAIN: return V4L2_CID_AUTOGAIN;
    case V4L2_CID_HUE: return V4L2_CID_HUE_AUTO;
    case V4L2_CID_BRIGHTNESS: return V4L2_CID_AUTOBRIGHTNESS;
    default: return 0;
    }
}

long sliderPageStep(long minimum, long maximum, long step)
{
    // A zero or negative step counts as 1, which also protects the division below.
    step = std::max(1L, step);
    if (maximum <= minimum) return step;
    const double steps = double(maximum - minimum) / 10.0 / double(step);
    // Rounds to whole steps, with one as the least. A range of 2800 to 6500 in steps of 10 gives
    // 37 steps, so 370; 0 to 3 in steps of 1 rounds to 0 and is raised to 1.
    return std::max(1L, std::lround(steps)) * step;
}

}  // namespace capture
