/*
 * Reads a virtual camera's scene from key=value text, given directly or in a file, and works out
 * where its page and hand stand in a given frame. Text goes line by line and item by item through
 * one table of setters, which parse a value, check its range and store it. Faults are gathered
 * instead of stopping at the first, and the caller's scene is replaced only when there are none.
 * The placement is a pure function of scene, size and frame number: its scatter and shake come
 * from a hash of the seed, so frames can be asked for in any order and come out the same.
 */
#include "capture/VirtualScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace capture {

namespace {

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string lower(std::string s)
{
    // Changes ASCII letters alone, so the result does not depend on the locale and UTF-8 bytes
    // pass through as they are.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Locale-independent number reading: the whole text must be the number.
bool readDouble(const std::string& text, double& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars refuses a leading plus, so one is skipped here. readInteger has no such step and
    // refuses "+5".
    if (begin != end && *begin == '+') ++begin;
    const auto r = std::from_chars(begin, end, out);
    // from_chars stops quietly at the first character it cannot use, so "1.5x" is caught by
    // comparing the end pointer. It also accepts "inf" and "nan", which isfinite turns away.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

bool readInteger(const std::string& text, long long& out)
{
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool readBool(const std::string& text, bool& out)
{
    const std::string t = lower(text);
    // The comma expression stores the value first and then returns true for "understood"; the
    // answer itself is in out.
    if (t == "1" || t == "on" || t == "true" || t == "yes") return out = true, true;
    if (t == "0" || t == "off" || t == "false" || t == "no") return out = false, true;
    return false;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readColour(const std::string& text, std::array<uint8_t, 3>& out)
{
    if (text.size() != 7 || text[0] != '#') return false;
    for (int i = 0; i < 3; ++i) {
        // Digit pairs start at 1, 3 and 5, after the '#': "#4A423A" gives 74, 66, 58, in the order
        // red, green, blue.
        const int hi = hexDigit(text[size_t(1 + 2 * i)]), lo = hexDigit(text[size_t(2 + 2 * i)]);
        if (hi < 0 || lo < 0) return false;
        out[size_t(i)] = uint8_t(hi * 16 + lo);
    }
    return true;
}

// One key: reads its value into the scene, or answers what is wrong with it.
using Setter = std::function<std::string(const std::string&, VirtualScene&)>;

// Makes a setter for one double member with inclusive limits. On any fault the member keeps its
// old value and the reason is returned; an empty string means success.
Setter number(double VirtualScene::*field, double lo, double hi)
{
    // Captured by value, because the setter lives on in the table long after field, lo and hi have
    // gone out of scope.
    return [=](const std::string& v, VirtualScene& s) -> std::string {
        double d = 0;
        if (!readDouble(v, d)) return "not a number";
        if (d < lo || d > hi) {
            std::ostringstream why;
            why << "outside " << lo << " to " << hi;
            return why.str();
        }
        s.*field = d;
        return {};
    };
}

Setter integer(int VirtualScene::*field, int lo, int hi)
{
    return [=](const std::string& v, VirtualScene& s) -> std::string {
        long long n = 0;
        if (!readInteger(v, n)) return "not a whole number";
        // The range is checked while n is still a long long, so the narrowing to int below cannot
        // lose anything.
        if (n < lo || n > hi) return "outside " + std::to_string(lo) + " to " + std::to_string(hi);
        s.*field = int(n);
        return {};
    };
}

// The table is built on the first call and shared from then on. Its keys must be lower case, since
// the parser lowers a key before looking it up.
const std::map<std::string, Setter>& setters()
{
    static const std::map<std::string, Setter> table = {
        {"page_height", number(&VirtualScene::pageHeight, 0.05, 1.5)},
        {"page_aspect", number(&VirtualScene::pageAspect, 0.2, 5.0)},
        {"page_x", number(&VirtualScene::pageX, -1.0, 2.0)},
        {"page_y", number(&VirtualScene::pageY, -1.0, 2.0)},
        {"angle",
         [](const std::string& v, VirtualScene& s) -> std::string {
             // Handled apart from number() because the angle is optional: once set, even to 0, it
             // replaces the default angle passed to virtualScenePage.
             double d = 0;
             if (!readDouble(v, d)) return "not a number";
             if (d < -180 || d > 180) return "outside -180 to 180";
             s.angle = d;
             return {};
         }},
        {"perspective", number(&VirtualScene::perspective, -0.5, 0.5)},
        {"perspective_side", number(&VirtualScene::perspectiveSide, -0.5, 0.5)},
        {"drift_x", number(&VirtualScene::driftX, -0.1, 0.1)},
        {"drift_y", number(&VirtualScene::driftY, -0.1, 0.1)},
        {"spin", number(&VirtualScene::spin, -45.0, 45.0)},
        {"shake", number(&VirtualScene::shake, 0.0, 0.2)},
        {"pile", integer(&VirtualScene::pile, 0, 100000)},
        {"page_frames", integer(&VirtualScene::pageFrames, 1, 1000000)},
        {"away_frames", integer(&VirtualScene::awayFrames, 0, 1000000)},
        {"settle_frames", integer(&VirtualScene::settleFrames, 0, 1000000)},
        {"pile_offset", number(&VirtualScene::pileOffset, 0.0, 0.5)},
        {"pile_turn", number(&VirtualScene::pileTurn, 0.0, 45.0)},
        {"pause_frames", integer(&VirtualScene::pauseFrames, 0, 1000000)},
        {"hand_frames", integer(&VirtualScene::handFrames, 0, 1000000)},
        {"hand",
         [](const std::string& v, VirtualScene& s) -> std::string {
             bool on = false;
             if (!readBool(v, on)) return "not on or off";
             s.hand = on;
             return {};
         }},
        {"desk",
         [](const std::string& v, VirtualScene& s) -> std::string {
             static const std::map<std::string, DeskKind> kinds = {{"plain", DeskKind::Plain},
                                                                   {"wood", DeskKind::Wood},
                                                                   {"pattern", DeskKind::Pattern},
                                                                   {"white", DeskKind::White}};
             const auto it = kinds.find(lower(v));
             if (it == kinds.end()) return "not one of plain, wood, pattern, white";
             s.desk = it->second;
             return {};
         }},
        {"desk_colour",
         [](const std::string& v, VirtualScene& s) -> std::string {
             std::array<uint8_t, 3> rgb{};
             if (!readColour(v, rgb)) return "not a colour of the form #RRGGBB";
             s.deskColour = rgb;
             return {};
         }},
        {"lighting", number(&VirtualScene::lighting, 0.0, 0.9)},
        {"light_x", number(&VirtualScene::lightX, -1.0, 2.0)},
        {"light_y", number(&VirtualScene::lightY, -1.0, 2.0)},
        {"noise", number(&VirtualScene::noise, 0.0, 64.0)},
        {"frame_counter",
         [](const std::string& v, VirtualScene& s) -> std::string {
             bool on = true;
             if (!readBool(v, on)) return "not on or off";
             s.frameCounter = on;
             return {};
         }},
        {"seed",
         [](const std::string& v, VirtualScene& s) -> std::string {
             // Read as unsigned 64-bit, so the upper half of the range, which readInteger would
             // refuse, is accepted and a minus sign is not.
             uint64_t n = 0;
             const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
             if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return "not a whole number";
             s.seed = n;
             return {};
         }},
    };
    return table;
}

// A repeatable number in [-1, 1] for (seed, which, salt).
double spread(uint64_t seed, long which, int salt)
{
    // Unsigned arithmetic, so overflow wraps by definition. The salt gives independent numbers for
    // the same seed and index: 1 to 3 are used per page, 4 and 5 per frame.
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + uint64_t(which) * 0xBF58476D1CE4E5B9ull + uint64_t(salt) * 0x94D049BB133111EBull;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    // The top 53 bits fit a double exactly. Divided by 2^52 they run from 0 to just under 2, so
    // the result reaches -1 but stays below 1.
    return double(x >> 11) / double(1ull << 52) - 1.0;
}

}  // namespace

// A pile counts as movement whatever its size, because its pages come and go with the frame
// number. Noise and the frame counter are not considered here.
bool VirtualScene::isStatic() const { return driftX == 0 && driftY == 0 && spin == 0 && shake == 0 && pile == 0; }

std::array<uint8_t, 3> virtualDeskColour(const VirtualScene& scene)
{
    // An explicit colour wins over the desk kind, which then still decides the texture.
    if (scene.deskColour) return *scene.deskColour;
    switch (scene.desk) {
    case DeskKind::Plain: return {74, 66, 58};
    case DeskKind::Wood: return {150, 104, 62};
    case DeskKind::Pattern: return {112, 96, 84};
    case DeskKind::White: return {228, 228, 226};
    }
    return {74, 66, 58};
}

VirtualScenePage virtualScenePage(const VirtualScene& scene, double defaultAngle, int width, int height,
                                  long number)
{
    VirtualScenePage out;
    if (width <= 0 || height <= 0) return out;
    double handLeave = 0.0;
    double cx = scene.pageX * width, cy = scene.pageY * height;
    double degrees = scene.angle.value_or(defaultAngle);
    if (scene.pile > 0) {
        // The division below needs a cycle of at least 1, which the parser's lower limit of 1 for
        // page_frames ensures.
        const long cycle = long(scene.pageFrames) + scene.awayFrames;
        // With 30 page frames and 10 away frames, frame 85 is page 2 at t = 5, while frame 75 is
        // page 1 at t = 35, when the desk is bare.
        const long page = number / cycle, t = number % cycle;
        if (page >= scene.pile || t >= scene.pageFrames) return out;
        out.page = int(page);
        // Drawn from the page index, not the frame, so a page keeps its offset and turn for its
        // whole stay.
        cx += spread(scene.seed, page, 1) * scene.pileOffset * width;
        cy += spread(scene.seed, page, 2) * scene.pileOffset * height;
        degrees += spread(scene.seed, page, 3) * scene.pileTurn;
        // Held by the hand a little below its place and turned, then put down.
        const long held = scene.settleFrames + scene.pauseFrames;
        // Without pause frames the page is not lifted or turned and slides straight to its place.
        // Otherwise both offsets vanish together at t = held, which is the moment it is put down.
        if (t < held && scene.pauseFrames > 0) {
            cy += 0.07 * height;
            degrees += 4.0;
        }
        // Slides in from below, as y grows downwards: with 10 settle frames and height 480 the
        // page is 480 pixels low at t = 0 and 48 at t = 9. With no settle frames the condition
        // fails, so nothing is divided by zero.
        if (t < scene.settleFrames) cy += double(scene.settleFrames - t) / scene.settleFrames * height;
        if (scene.hand && t < held + scene.handFrames) {
            out.hand = true;
            out.handSize = 0.16 * height;
            // Stays 0 while the page is held, then rises to 1 over the hand frames: 0.25, 0.5,
            // 0.75, 1 for four of them.
            handLeave = t < held ? 0.0 : double(t - held + 1) / std::max(1, scene.handFrames);
        }
    }
    // Drift and spin count from frame 0 of the whole run, not from a page's arrival, so later
    // pages of a pile start already displaced.
    cx += scene.driftX * width * double(number);
    cy += scene.driftY * height * double(number);
    degrees += scene.spin * double(number);
    if (scene.shake > 0) {
        cx += spread(scene.seed, number, 4) * scene.shake * width;
        cy += spread(scene.seed, number, 5) * scene.shake * height;
    }
    out.present = true;

    // The width limits the page too: in 640x480 with page_height 0.8, aspect 1.4 gives a height of
    // 384, but aspect 0.5 gives 256, so that the page is 512 wide, 0.8 of the frame.
    const double pageH = std::min(height * scene.pageHeight, width * scene.pageHeight * scene.pageAspect);
    const double pageW = pageH / scene.pageAspect;
    // A positive perspective shortens the top edge, and a positive perspective_side the left one:
    // 0.2 leaves 80 percent of the opposite edge.
    const double topHalf = pageW / 2 * (1 - scene.perspective), bottomHalf = pageW / 2;
    const double leftHalf = pageH / 2 * (1 - scene.perspectiveSide), rightHalf = pageH / 2;
    const double flat[4][2] = {{cx - topHalf, cy - leftHalf},
                               {cx + topHalf, cy - rightHalf},
                               {cx + bottomHalf, cy + rightHalf},
                               {cx - bottomHalf, cy + leftHalf}};
    // The turn comes after the perspective, so the narrowed edge turns with the page. With y
    // downwards, positive degrees turn clockwise on the screen.
    const double rad = degrees * M_PI / 180.0;
    const double s = std::sin(rad), c = std::cos(rad);
    for (size_t i = 0; i < 4; ++i) {
        const double dx = flat[i][0] - cx, dy = flat[i][1] - cy;
        out.corners[i] = {cx + dx * c - dy * s, cy + dx * s + dy * c};
    }
    // Placed last because it needs the turned corners; 2 and 3 are the ends of the lower edge. A
    // fully withdrawn hand is 0.45 of the height lower, 216 pixels at 480.
    if (out.hand) {
        // At the middle of the lower edge, going down and out when it leaves.
        out.handAt = {(out.corners[2][0] + out.corners[3][0]) / 2,
                      (out.corners[2][1] + out.corners[3][1]) / 2 + handLeave * 0.45 * height};
    }
    return out;
}

bool parseVirtualScene(const std::string& text, VirtualScene& scene, std::string* error)
{
    // Work starts from the caller's scene, so keys the text leaves out keep their values. A key
    // given twice takes the later value.
    VirtualScene work = scene;
    std::vector<std::string> faults;
    std::string item;
    std::istringstream in(text);
    int line = 0;
    std::string raw;
    while (std::getline(in, raw)) {
        ++line;
        std::istringstream parts(raw);
        while (std::getline(parts, item, ';')) {
            const std::string t = trimmed(item);
            if (t.empty()) continue;
            // Looked for only at the start of an item, so "desk_colour=#FF0000" is still a value,
            // while "seed=3 # note" is refused as a number.
            if (t[0] == '#') break;  // a comment runs to the end of the line
            // Section headings in brackets are skipped and do not affect which keys may follow.
            if (t.front() == '[' && t.back() == ']') continue;
            const auto eq = t.find('=');
            const std::string where = "line " + std::to_string(line) + ": ";
            if (eq == std::string::npos) {
                faults.push_back(where + "\"" + t + "\" is not key=value");
                continue;
            }
            const std::string key = lower(trimmed(t.substr(0, eq)));
            const std::string value = trimmed(t.substr(eq + 1));
            const auto it = setters().find(key);
            if (it == setters().end()) {
                faults.push_back(where + "unknown key \"" + key + "\"");
                continue;
            }
            const std::string why = it->second(value, work);
            if (!why.empty()) faults.push_back(where + key + " \"" + value + "\": " + why);
        }
    }
    // Checked after all items are read, so the order of the keys does not matter and values kept
    // from the caller's scene count too. Equal lengths are allowed.
    if (work.settleFrames > work.pageFrames)
        faults.push_back("settle_frames is longer than page_frames");
    else if (work.settleFrames + work.pauseFrames > work.pageFrames)
        faults.push_back("settle_frames and pause_frames are longer than page_frames");
    if (!faults.empty()) {
        if (error) {
            std::string all;
            for (const auto& f : faults) all += (all.empty() ? "" : "; ") + f;
            *error = all;
        }
        return false;
    }
    scene = work;
    return true;
}

bool loadVirtualScene(const std::string& value, VirtualScene& scene, std::string* error)
{
    // An equals sign anywhere marks the value as scene text, so a path containing one is not
    // opened as a file.
    if (value.find('=') != std::string::npos) return parseVirtualScene(value, scene, error);
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(value, ec)) {
        if (error) *error = "the scene file \"" + value + "\" does not exist or is not a file";
        return false;
    }
    std::ifstream file(value);
    if (!file) {
        if (error) *error = "cannot read the scene file \"" + value + "\"";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Tests the file, not the text stream: inserting an empty file sets the fail state on text
    // alone, and such a file then parses as a scene with no changes.
    if (file.bad()) {
        if (error) *error = "cannot read the scene file \"" + value + "\"";
        return false;
    }
    // Collected locally so that the file's name can be put in front, and so that the caller may
    // pass no error string.
    std::string why;
    if (!parseVirtualScene(text.str(), scene, &why)) {
        if (error) *error = "scene file \"" + value + "\": " + why;
        return false;
    }
    return true;
}

}  // namespace capture
