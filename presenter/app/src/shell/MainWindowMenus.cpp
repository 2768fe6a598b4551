// MainWindow: the menus, the six value menus and their entry and apply slots.
#include "pictor/MainWindow.h"

#include "pictor/ActionTables.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

// Builds the menu bar and the checkable value menus behind the drawing controls. The menu bar
// takes its actions by pointer, so they must exist before it is built. Each value menu is filled
// through addEntry, which stores the value in the action, connects it to the caller's slot and
// marks the entry that equals the current setting. The tool bar code reads that mark back as the
// menu's default action.
void MainWindow::buildMenus()
{
    fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    fileMenu->addAction(startRecordAct);
    fileMenu->addAction(stopRecordAct);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAct);

    itemMenu = menuBar()->addMenu(tr("&Item"));
    itemMenu->setObjectName(QStringLiteral("itemMenu"));
    itemMenu->addAction(deleteItemAct);
    itemMenu->addSeparator();
    itemMenu->addAction(bringToFrontAct);
    itemMenu->addAction(sendToBackAct);

    helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    helpMenu->addAction(aboutAct);
}

namespace {

// The window, not the menu, is the parent of the action, so the action lives as long as the slot's
// receiver does.
QAction *addEntry(QMenu *menu, MainWindow *owner, const QString &text, const QVariant &data, const QIcon &icon,
                  bool current, MainWindow::EntrySlot slot)
{
    auto *action = new QAction(text, owner);
    action->setData(data);
    action->setIcon(icon);
    action->setCheckable(true);
    QObject::connect(action, &QAction::triggered, owner, slot);
    menu->addAction(action);
    // No action group joins the entries, so a later choice does not uncheck this one by itself.
    // When no entry is current, the menu's defaultAction() stays null.
    if (current) {
        action->setChecked(true);
        menu->setDefaultAction(action);
    }
    return action;
}

}  // namespace

// QColor's comparison includes alpha, so a saved colour with the same red, green and blue but
// another alpha marks no entry.
QMenu *MainWindow::buildColourMenu(EntrySlot slot, const QColor &current, bool withTransparent)
{
    auto *menu = new QMenu(this);
    for (const presenter::ColourEntry &entry : presenter::colourEntries(withTransparent))
        addEntry(menu, this, tr(entry.text), entry.colour, paintColourSwatch(entry.colour), entry.colour == current,
                 slot);
    return menu;
}

QMenu *MainWindow::buildTransparencyMenu(EntrySlot slot, double current)
{
    auto *menu = new QMenu(this);
    for (const presenter::ValueEntry &entry : presenter::transparencyEntries())
        addEntry(menu, this, QString::fromLatin1(entry.text), entry.value, paintTransparencyIcon(entry.value),
                 presenter::isCurrentEntry(entry.value, current), slot);
    return menu;
}

QMenu *MainWindow::buildLineSizeMenu(EntrySlot slot, double current)
{
    auto *menu = new QMenu(this);
    for (const presenter::ValueEntry &entry : presenter::lineSizeEntries())
        addEntry(menu, this, tr(entry.text), entry.value, paintLineSizeIcon(entry.value),
                 presenter::isCurrentEntry(entry.value, current), slot);
    return menu;
}

QMenu *MainWindow::buildEraserSizeMenu(EntrySlot slot, double current)
{
    auto *menu = new QMenu(this);
    for (const presenter::ValueEntry &entry : presenter::eraserSizeEntries())
        addEntry(menu, this, QString::fromLatin1(entry.text), entry.value, paintEraserSizeIcon(entry.value),
                 presenter::isCurrentEntry(entry.value, current), slot);
    return menu;
}
