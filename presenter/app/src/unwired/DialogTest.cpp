/*
 * Places a child view, 80 by 100 pixels, at a fixed spot inside a dialog.
 */
#include "pictor/DialogTest.h"

DialogTest::DialogTest(QWidget *parent) : QDialog(parent), m_view(this)
{
    m_view.setContentsMargins(0, 0, 0, 0);
    m_view.setStyleSheet(QStringLiteral("QWidget{margin: 0px}"));
    m_view.setGeometry(20, 50, 80, 100);
}
