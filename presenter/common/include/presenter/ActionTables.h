#pragma once
// The machinery of a window's action and button tables, generic over the
// window type (each program keeps its own tables as plain data and its
// builders only wire them), and the style-sheet rules and menu entries of the
// drawing tools shared by the programs.

#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include <vector>

namespace presenter {

// What a control runs on the window.
template <class Window>
using WindowCommandOf = void (*)(Window &window);

enum class ShortcutKind { None, Text, StandardQuit };

template <class Window>
struct ActionSpecOf {
    const char *member;    // member and object name
    const char *text;      // translated in the window's context
    const char *icon;      // resource path
    ShortcutKind shortcutKind;
    const char *shortcut;  // translated text, for ShortcutKind::Text
    bool checkable;
    bool checked;
    WindowCommandOf<Window> run;  // what triggered() runs; null: nothing yet
};

enum class ButtonKind { Tool, Push };
enum class ButtonLook { Plain, Panel, Compare };
enum class ButtonStyle { Default, IconOnly, TextUnderIcon };

template <class Window>
struct ButtonSpecOf {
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
    WindowCommandOf<Window> run;  // what clicked() runs; null: nothing yet
};

// A text of a table, translated in the window class's context.
template <class Window>
QString tableText(const char *text)
{
    return QCoreApplication::translate(Window::staticMetaObject.className(), text);
}

// The action of a table entry, owned by `window`; triggered() runs the entry's
// command on it (an entry without one is left unconnected).
template <class Window>
QAction *makeTableAction(Window &window, const ActionSpecOf<Window> &spec)
{
    auto *action = new QAction(QIcon(QString::fromLatin1(spec.icon)), tableText<Window>(spec.text), &window);
    action->setObjectName(QString::fromLatin1(spec.member));
    if (spec.shortcutKind == ShortcutKind::Text)
        action->setShortcut(QKeySequence(tableText<Window>(spec.shortcut)));
    else if (spec.shortcutKind == ShortcutKind::StandardQuit)
        action->setShortcuts(QKeySequence::Quit);
    action->setCheckable(spec.checkable);
    action->setChecked(spec.checked);
    Window *w = &window;
    if (spec.run)
        QObject::connect(action, &QAction::triggered, &window, [w, run = spec.run] { run(*w); });
    return action;
}

// The tool-button style of a spec (for ButtonKind::Tool).
inline void applyToolButtonStyle(QToolButton &tool, ButtonStyle style)
{
    if (style == ButtonStyle::IconOnly)
        tool.setToolButtonStyle(Qt::ToolButtonIconOnly);
    else if (style == ButtonStyle::TextUnderIcon)
        tool.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

QString panelStyle();
QString compareStyle(int paneCount);

// Name, picture, texts, shortcut, checkability and look of a table entry on
// `button`; clicked() runs the entry's command on `window` (when it has one).
template <class Window>
void applyButtonSpec(QAbstractButton &button, Window &window, const ButtonSpecOf<Window> &spec)
{
    button.setObjectName(QString::fromLatin1(spec.member));
    if (spec.icon)
        button.setIcon(QIcon(QString::fromLatin1(spec.icon)));
    if (spec.text)
        button.setText(tableText<Window>(spec.text));
    if (spec.tip)
        button.setToolTip(tableText<Window>(spec.tip));
    if (spec.shortcut)
        button.setShortcut(QKeySequence(tableText<Window>(spec.shortcut)));
    button.setCheckable(spec.checkable);
    if (spec.look == ButtonLook::Panel)
        button.setStyleSheet(panelStyle());
    else if (spec.look == ButtonLook::Compare)
        button.setStyleSheet(compareStyle(spec.compareCount));
    Window *w = &window;
    if (spec.run)
        QObject::connect(&button, &QAbstractButton::clicked, &window, [w, run = spec.run] { run(*w); });
}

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

}  // namespace presenter
