#pragma once
// The tables of the main window's actions, buttons, menus and bars, and the
// style-sheet rules of its buttons. Plain data: the builders of MainWindow
// only wire them.

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

class MainWindow;

namespace pictor {

// What a control runs on the main window.
using WindowCommand = void (*)(MainWindow &window);

enum class ShortcutKind { None, Text, StandardQuit };

struct ActionSpec {
    const char *member;    // member and object name
    const char *text;      // translated in MainWindow's context
    const char *icon;      // resource path
    ShortcutKind shortcutKind;
    const char *shortcut;  // translated text, for ShortcutKind::Text
    bool checkable;
    bool checked;
    WindowCommand run;     // what triggered() runs
};

// The 47 actions in the order of creation.
const std::vector<ActionSpec> &actionTable();

enum class ButtonKind { Tool, Push };
enum class ButtonLook { Plain, Panel, Compare };
enum class ButtonStyle { Default, IconOnly, TextUnderIcon };

struct ButtonSpec {
    const char *member;
    ButtonKind kind;
    const char *icon;      // nullptr: none
    const char *text;      // button text, nullptr: none
    const char *tip;       // tool tip, nullptr: none
    const char *shortcut;  // nullptr: none
    bool checkable;
    ButtonLook look;
    int compareCount;      // for ButtonLook::Compare: 1, 2, 3, 4, 8 or 16
    ButtonStyle style;
    WindowCommand run;     // what clicked() runs
};

// The 28 free-standing buttons in the order of creation.
const std::vector<ButtonSpec> &buttonTable();

// The panel-button style sheet: normal, hover and pressed pictures and the
// minimum size; the :checked rule uses the pressed picture.
QString panelButtonStyleSheet(const QString &normal, const QString &hover, const QString &pressed,
                              const QString &minSize, bool checkedRule = true);
// The instances of the style sheet.
QString panelStyle();                 // btnbkg, 34px
QString compareStyle(int paneCount);  // comp<N>, 14px; empty for another count
QString secondCameraStyle();          // 2camera, with :checked
QString switchCameraStyle();          // 2camera1 / 2camera2, with :checked
QString defaultButtonStyle();         // default, no :checked
QString focusButtonStyle();           // focus, no :checked

// The mode bar's push-button style sheet.
QString modeBarStyleSheet();

// Menu entries of the five menu builders: text and value, in order.
struct ValueEntry {
    const char *text;
    int value;
};
const std::vector<ValueEntry> &transparencyEntries();
const std::vector<ValueEntry> &lineSizeEntries();
const std::vector<ValueEntry> &eraserSizeEntries();

struct ColourEntry {
    const char *text;
    QColor colour;
};
std::vector<ColourEntry> colourEntries(bool withTransparent);

// An entry is current when its value, as a double, equals the current value.
bool isCurrentEntry(int entryValue, double current);

// Icon side of the drawing and tools bars for a primary screen width.
int toolIconSide(int screenWidth);

// Text-size items "8", "10", ..., "62".
QStringList fontSizeItems();

}  // namespace pictor
