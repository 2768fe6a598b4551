/*
 * Sets up a dialog passed in by the caller: its size, a grey look given through both palette and
 * style sheet, and its title. setupUi calls retranslateUi itself, which can also run alone to set
 * the title again.
 */
#include "pictor/Ui_dlgIPSelect.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMetaObject>
#include <QPalette>

void Ui_dlgIPSelect::setupUi(QDialog *dlgIPSelect)
{
    // A name the caller has already set is kept.
    if (dlgIPSelect->objectName().isEmpty())
        dlgIPSelect->setObjectName(QStringLiteral("dlgIPSelect"));
    dlgIPSelect->resize(686, 280);
    QPalette palette;
    const QBrush grey(QColor(188, 188, 188), Qt::SolidPattern);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
            palette.setBrush(group, role, grey);
    dlgIPSelect->setPalette(palette);
    dlgIPSelect->setStyleSheet(QStringLiteral("background-color: rgb(188, 188, 188);"));
    dlgIPSelect->setSizeGripEnabled(false);
    retranslateUi(dlgIPSelect);
    // Matches slots to objects by object name, so it has to run after the names are set.
    QMetaObject::connectSlotsByName(dlgIPSelect);
}

void Ui_dlgIPSelect::retranslateUi(QDialog *dlgIPSelect)
{
    dlgIPSelect->setWindowTitle(QCoreApplication::translate("dlgIPSelect", "选择视频源"));
}
