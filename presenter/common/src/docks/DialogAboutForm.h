/*
 * Builds the about dialog's widgets in a grid and connects its button box. setupUi has to run once
 * before anything else touches the widget pointers, and the dialog then replaces the placeholder
 * texts with its own.
 */
#pragma once
// The about dialog's form, laid out as its form file describes.

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>

namespace Ui {

class DialogAbout {
public:
    // Every pointer is null until setupUi runs. The objects are children of the dialog, which
    // deletes them.
    QGridLayout *gridLayout = nullptr;
    QLabel *label_text = nullptr;
    QLabel *label_icon = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    QLabel *label = nullptr;

    void setupUi(QDialog *dialog)
    {
        // A name the caller has already given is kept.
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("DialogAbout"));
        dialog->resize(326, 126);
        gridLayout = new QGridLayout(dialog);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        label_text = new QLabel(dialog);
        label_text->setObjectName(QStringLiteral("label_text"));
        gridLayout->addWidget(label_text, 0, 1, 1, 1);
        label_icon = new QLabel(dialog);
        label_icon->setObjectName(QStringLiteral("label_icon"));
        // The icon sits left of the text in row 0; the link label and the buttons follow in rows 1
        // and 2.
        gridLayout->addWidget(label_icon, 0, 0, 1, 1);
        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Close);
        gridLayout->addWidget(buttonBox, 2, 1, 1, 1);
        label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("label"));
        gridLayout->addWidget(label, 1, 0, 1, 1);

        retranslateUi(dialog);
        QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(accept()));
        // Close has the reject role, so the dialog's only button ends it through this connection.
        QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
        // Matches slots by object name, so it must follow the naming of the widgets.
        QMetaObject::connectSlotsByName(dialog);
    }

    // Writes placeholders only; calling it again would overwrite the texts the dialog has set
    // since.
    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("DialogAbout", "Dialog"));
        label_text->setText(QCoreApplication::translate("DialogAbout", "TextLabel"));
        label_icon->setText(QCoreApplication::translate("DialogAbout", "TextLabel"));
        label->setText(QCoreApplication::translate("DialogAbout", "TextLabel"));
    }
};

}  // namespace Ui
