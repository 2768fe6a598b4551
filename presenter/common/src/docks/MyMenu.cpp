/*
 * A menu that keeps all its separators visible, where QMenu would by default merge neighbouring
 * ones and hide those at the ends.
 */
#include "presenter/MyMenu.h"

MyMenu::MyMenu(QWidget *parent) : QMenu(parent)
{
    setSeparatorsCollapsible(false);
}

MyMenu::MyMenu(const QString &title, QWidget *parent) : QMenu(title, parent)
{
    setSeparatorsCollapsible(false);
}

MyMenu::~MyMenu() = default;

void MyMenu::mouseMoveEvent(QMouseEvent *event)
{
    QMenu::mouseMoveEvent(event);
}

void MyMenu::paintEvent(QPaintEvent *event)
{
    QMenu::paintEvent(event);
}
