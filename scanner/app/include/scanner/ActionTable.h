#pragma once
// The main window's actions, menus and the entries of its bars as plain data:
// the window's builders only wire them, tests read them.

#include "scanner/Variant.h"

#include "presenter/ActionTables.h"

#include <QStringList>

#include <vector>

namespace scanner {

using presenter::ShortcutKind;

// Where an action can be reached (bit flags).
enum Placement : unsigned {
    InNone = 0,
    OnScanBar = 1u << 0,       // S: main bar in scan mode
    OnEditBar = 1u << 1,       // E: main bar in edit mode
    OnManageBar = 1u << 2,     // M: main bar in manage mode
    OnScanSide = 1u << 3,      // SS: side bar in scan mode
    OnEditSide = 1u << 4,      // ES: side bar in edit mode
    OnProjection = 1u << 5,    // P: projection bars
    OnFullScreen = 1u << 6,    // F: full-screen bar
    OnExportMenu = 1u << 7,    // X: the pop-up menu of "Export"
    OnScanRunBar = 1u << 8,    // R: the scanning-run bar
    InFileMenu = 1u << 9,
    InItemMenu = 1u << 10,
    InHelpMenu = 1u << 11,
};

struct ActionRow {
    const char *member;      // member and object name
    const char *text;        // source text, context "MainWindow"
    const char *icon;        // resource path
    ShortcutKind shortcutKind;
    const char *shortcut;    // source text for ShortcutKind::Text
    bool checkable;
    bool checked;
    const char *slot;        // the window slot triggered() runs; empty: none
    unsigned placement;
    bool hidden;             // made invisible right after creation
};

// The 61 actions in creation order, with the variant's texts.
std::vector<ActionRow> actionTable(const Variant &variant);
// The window's actions beyond those 61, made after them: "Save to Picture"
// (the screen into a picture file) on the projection bars.
std::vector<ActionRow> extraActionTable();
// The row of an object name; null when there is none.
const ActionRow *findAction(const std::vector<ActionRow> &table, const char *member);

// Menus of the hidden menu bar: source title and the object names of their
// entries in order ("|" is a separator).
struct MenuRow {
    const char *member;
    const char *title;
    QStringList entries;
};
std::vector<MenuRow> menuTable();

// The whiteboard's background buttons (a button group): the button's text
// chooses the picture (pictor::backgroundPicture); the tip is translated.
struct BackgroundButtonRow {
    const char *member;
    const char *text;
    const char *icon;
};
std::vector<BackgroundButtonRow> backgroundButtonTable();

// The three text-style buttons made with the actions.
struct StyleButtonRow {
    const char *member;
    const char *icon;
    const char *tip;
    const char *shortcut;
};
std::vector<StyleButtonRow> styleButtonTable();

}  // namespace scanner
