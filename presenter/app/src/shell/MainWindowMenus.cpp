// MainWindow: the menus, the six value menus and their entry and apply slots.
#include "pictor/MainWindow.h"

#include "pictor/ActionTables.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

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

QAction *addEntry(QMenu *menu, QObject *owner, const QString &text, const QVariant &data, const QIcon &icon,
                  bool current, const char *slot)
{
    auto *action = new QAction(text, owner);
    action->setData(data);
    action->setIcon(icon);
    action->setCheckable(true);
    QObject::connect(action, SIGNAL(triggered()), owner, slot);
    menu->addAction(action);
    if (current) {
        action->setChecked(true);
        menu->setDefaultAction(action);
    }
    return action;
}

}  // namespace

QMenu *MainWindow::buildColourMenu(const char *slot, const QColor &current, bool withTransparent)
{
    auto *menu = new QMenu(this);
    for (const pictor::ColourEntry &entry : pictor::colourEntries(withTransparent))
        addEntry(menu, this, tr(entry.text), entry.colour, paintColourSwatch(entry.colour), entry.colour == current,
                 slot);
    return menu;
}

QMenu *MainWindow::buildTransparencyMenu(const char *slot, double current)
{
    auto *menu = new QMenu(this);
    for (const pictor::ValueEntry &entry : pictor::transparencyEntries())
        addEntry(menu, this, QString::fromLatin1(entry.text), entry.value, paintTransparencyIcon(entry.value),
                 pictor::isCurrentEntry(entry.value, current), slot);
    return menu;
}

QMenu *MainWindow::buildLineSizeMenu(const char *slot, double current)
{
    auto *menu = new QMenu(this);
    for (const pictor::ValueEntry &entry : pictor::lineSizeEntries())
        addEntry(menu, this, tr(entry.text), entry.value, paintLineSizeIcon(entry.value),
                 pictor::isCurrentEntry(entry.value, current), slot);
    return menu;
}

QMenu *MainWindow::buildEraserSizeMenu(const char *slot, double current)
{
    auto *menu = new QMenu(this);
    for (const pictor::ValueEntry &entry : pictor::eraserSizeEntries())
        addEntry(menu, this, QString::fromLatin1(entry.text), entry.value, paintEraserSizeIcon(entry.value),
                 pictor::isCurrentEntry(entry.value, current), slot);
    return menu;
}

// Entry slots: the sending entry becomes the button's current entry.
void MainWindow::takeSenderAsCurrent(QAction *&current, QToolButton *button)
{
    auto *entry = qobject_cast<QAction *>(sender());
    if (!entry || !button || !button->menu())
        return;
    QMenu *menu = button->menu();
    if (QAction *previous = menu->defaultAction())
        previous->setChecked(false);
    entry->setChecked(true);
    menu->setDefaultAction(entry);
    current = entry;
}

void MainWindow::textColorChanged()
{
    takeSenderAsCurrent(textColorAct, textColorBtn);
    if (!textColorAct)
        return;
    textColorBtn->setIcon(paintColourButtonIcon(QStringLiteral(":/images/textpointer3.png"),
                                                textColorAct->data().value<QColor>()));
    textButtonTriggered();
}

void MainWindow::itemColorChanged()
{
    takeSenderAsCurrent(fillColorAct, fillColorBtn);
    if (!fillColorAct)
        return;
    fillColorBtn->setIcon(paintColourButtonIcon(QStringLiteral(":/images/floodfill.png"),
                                                fillColorAct->data().value<QColor>()));
    fillButtonTriggered();
}

void MainWindow::lineColorChanged()
{
    takeSenderAsCurrent(lineColorAct, lineColorBtn);
    if (!lineColorAct)
        return;
    lineColorBtn->setIcon(paintColourButtonIcon(QStringLiteral(":/images/linecolor.png"),
                                                lineColorAct->data().value<QColor>()));
    lineButtonTriggered();
}

void MainWindow::transparentChanged()
{
    takeSenderAsCurrent(transparencyAct, transparencyBtn);
    transparentTriggered();
}

void MainWindow::lineSizeChanged()
{
    takeSenderAsCurrent(lineSizeAct, lineSizeBtn);
    lineSizeTriggered();
}

void MainWindow::eraseSizeChanged()
{
    takeSenderAsCurrent(eraseSizeAct, eraseSizeBtn);
    eraseSizeTriggered();
}

// Apply slots: hand the current entry's value on. A menu whose stored value
// matched no entry has no current entry; then nothing changes.
void MainWindow::textButtonTriggered()
{
    if (!textColorAct)
        return;
    config.textColor = textColorAct->data().value<QColor>();
}

void MainWindow::fillButtonTriggered()
{
    if (!fillColorAct)
        return;
    config.fillColor = fillColorAct->data().value<QColor>();
}

void MainWindow::lineButtonTriggered()
{
    if (!lineColorAct)
        return;
    config.lineColor = lineColorAct->data().value<QColor>();
}

void MainWindow::transparentTriggered()
{
    if (!transparencyAct)
        return;
    config.Info32 = transparencyAct->data().toInt();
}

void MainWindow::lineSizeTriggered()
{
    if (!lineSizeAct)
        return;
    config.Info26 = lineSizeAct->data().toInt();
}

void MainWindow::eraseSizeTriggered()
{
    if (!eraseSizeAct)
        return;
    config.Info33 = eraseSizeAct->data().toInt();
}
