/*
 * Builds the style sheets and value tables that toolbar buttons and menus draw on. The tool button
 * styles all go through panelButtonStyleSheet and differ only in pictures, minimum size and
 * whether a checked rule is added. The value lists are built once and returned by reference, while
 * the colours are built anew for each call because their content depends on a flag. Nothing here
 * keeps any other state, so the functions can be called in any order.
 */
#include "presenter/ActionTables.h"

namespace presenter {

// minSize must carry its unit, as in "34px", because it is pasted as it stands into both
// min-height and min-width. Without checkedRule a checked button gets no look of its own here.
QString panelButtonStyleSheet(const QString &normal, const QString &hover, const QString &pressed,
                              const QString &minSize, bool checkedRule)
{
    // Both values go into one arg call, so a percent sign inside the picture path is not taken for
    // a placeholder.
    QString s = QStringLiteral("QToolButton{color:white;border-image:url(%1);border-width:0px;padding:0px 0px;"
                               "min-height:%2;min-width:%2;}")
                    .arg(normal, minSize);
    // The rules for the states are equally specific, so in Qt style sheets the later one wins.
    // Pressed has to follow hover, since a pressed button is normally hovered too.
    s += QStringLiteral("QToolButton:hover{color:lightgray;border-image:url(%1);padding-top:0px;padding-bottom:0px;}")
             .arg(hover);
    s += QStringLiteral("QToolButton:pressed{color:lightgray;border-image:url(%1);padding-top:0px;padding-bottom:0px;}")
             .arg(pressed);
    // Checked reuses the pressed picture, so a button that is switched on looks as if it were held
    // down.
    if (checkedRule)
        s += QStringLiteral(
                 "QToolButton:checked{color:lightgray;border-image:url(%1);padding-top:0px;padding-bottom:0px;}")
                 .arg(pressed);
    return s;
}

QString panelStyle()
{
    return panelButtonStyleSheet(QStringLiteral(":/images/btnbkg.png"), QStringLiteral(":/images/btnbkg_active.png"),
                                 QStringLiteral(":/images/btnbkg_pressed.png"), QStringLiteral("34px"));
}

// The pane count picks the picture: 4 gives comp4.png and comp4_pressed.png. Hover uses the normal
// picture, so only the text colour changes under the mouse.
QString compareStyle(int paneCount)
{
    switch (paneCount) {
    // The accepted counts must match the pictures that exist as resources; any other count gets an
    // empty style rather than a path to a missing picture.
    case 1: case 2: case 3: case 4: case 8: case 16:
        break;
    default:
        return QString();
    }
    const QString base = QStringLiteral(":/images/comp%1").arg(paneCount);
    return panelButtonStyleSheet(base + QStringLiteral(".png"), base + QStringLiteral(".png"),
                                 base + QStringLiteral("_pressed.png"), QStringLiteral("14px"));
}

QString secondCameraStyle()
{
    return panelButtonStyleSheet(QStringLiteral(":/images/2camera.png"), QStringLiteral(":/images/2camera_active.png"),
                                 QStringLiteral(":/images/2camera_pressed.png"), QStringLiteral("34px"));
}

QString switchCameraStyle()
{
    return panelButtonStyleSheet(QStringLiteral(":/images/2camera1.png"), QStringLiteral(":/images/2camera1.png"),
                                 QStringLiteral(":/images/2camera2.png"), QStringLiteral("34px"));
}

// Leaves out the checked rule, as focusButtonStyle does, so a checkable button with this style
// shows no lasting pressed picture.
QString defaultButtonStyle()
{
    return panelButtonStyleSheet(QStringLiteral(":/images/default.png"), QStringLiteral(":/images/default_active.png"),
                                 QStringLiteral(":/images/default_pressed.png"), QStringLiteral("34px"), false);
}

QString focusButtonStyle()
{
    return panelButtonStyleSheet(QStringLiteral(":/images/focus.png"), QStringLiteral(":/images/focus_active.png"),
                                 QStringLiteral(":/images/focus_pressed.png"), QStringLiteral("34px"), false);
}

// No background picture: there is none to ship, and a missing one costs a
// console warning at every repaint of the bar.
QString modeBarStyleSheet()
{
    // Pressed and checked share the same grey and inset border, so a chosen mode keeps the look it
    // had while it was being clicked.
    return QStringLiteral(
        "QPushButton{margin:0px 0px 0px 0px;border:1px solid silver;border-style: outset;border-radius: "
        "0px;padding:5px;background-color:rgb(54, 54, 54);background-position:top "
        "right;background-origin:content;background-repeat:none;}QPushButton:pressed {background-color: rgb(166, "
        "166, 166);border-style: inset;}QPushButton:checked {background-color: rgb(166, 166, 166);border-style: "
        "inset;}");
}

const std::vector<ValueEntry> &transparencyEntries()
{
    // The numbers do not follow from the labels by a formula: 45% stands for 110, while 45% of 255
    // is about 115. Change them by hand, not by calculation. Leading spaces pad the labels to five
    // characters.
    static const std::vector<ValueEntry> e = {{"   5%", 35}, {"  25%", 70},  {"  45%", 110},
                                              {"  65%", 140}, {"  85%", 180}, {" 100%", 255}};
    return e;
}

const std::vector<ValueEntry> &lineSizeEntries()
{
    // QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves it in English.
    // Whoever shows a label has to translate it in the "MainWindow" context.
    static const std::vector<ValueEntry> e = {
        {QT_TRANSLATE_NOOP("MainWindow", "1 pound"), 2},   {QT_TRANSLATE_NOOP("MainWindow", "3 pound"), 5},
        {QT_TRANSLATE_NOOP("MainWindow", "5 pound"), 10},  {QT_TRANSLATE_NOOP("MainWindow", "10 pound"), 20},
        {QT_TRANSLATE_NOOP("MainWindow", "20 pound"), 30}, {QT_TRANSLATE_NOOP("MainWindow", "30 pound"), 40}};
    return e;
}

const std::vector<ValueEntry> &eraserSizeEntries()
{
    static const std::vector<ValueEntry> e = {{"1", 10}, {"3", 25}, {"5", 40}, {"10", 60}, {"20", 80}, {"30", 100}};
    return e;
}

std::vector<ColourEntry> colourEntries(bool withTransparent)
{
    std::vector<ColourEntry> e;
    // Transparent goes in front, so it shifts the other positions by one: black is entry 0 without
    // it and entry 1 with it.
    if (withTransparent)
        e.push_back({QT_TRANSLATE_NOOP("MainWindow", "transparent"), QColor(Qt::transparent)});
    e.push_back({QT_TRANSLATE_NOOP("MainWindow", "black"), QColor(Qt::black)});
    e.push_back({QT_TRANSLATE_NOOP("MainWindow", "white"), QColor(Qt::white)});
    e.push_back({QT_TRANSLATE_NOOP("MainWindow", "red"), QColor(Qt::red)});
    e.push_back({QT_TRANSLATE_NOOP("MainWindow", "blue"), QColor(Qt::blue)});
    e.push_back({QT_TRANSLATE_NOOP("MainWindow", "yellow"), QColor(Qt::yellow)});
    return e;
}

// The match is exact, with no tolerance: a current value of 35.5 matches neither 35 nor 36, and
// then no entry counts as current.
bool isCurrentEntry(int entryValue, double current)
{
    return double(entryValue) == current;
}

// The size jumps at a single threshold: a screen 2999 pixels wide gets 36, one of 3000 gets 72.
int toolIconSide(int screenWidth)
{
    return screenWidth >= 3000 ? 72 : 36;
}

QStringList fontSizeItems()
{
    QStringList items;
    // Both ends are included, which gives 28 sizes from 8 to 62.
    for (int size = 8; size <= 62; size += 2)
        items << QString::number(size);
    return items;
}

}  // namespace presenter
