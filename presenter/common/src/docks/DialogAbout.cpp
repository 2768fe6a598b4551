/*
 * Fills the about dialog with logo, title, version text and a clickable web address, replacing the
 * placeholders that the form sets.
 */
#include "presenter/DialogAbout.h"

#include "DialogAboutForm.h"

#include <QPixmap>

const char DialogAbout::kWebAddress[] = "https://www.kelvaro.example/";

DialogAbout::DialogAbout(QWidget *parent, const QString &programTitle) : QDialog(parent), ui(new Ui::DialogAbout)
{
    // Must run first: it creates the widgets used below and sets a placeholder window title.
    ui->setupUi(this);
    ui->label_icon->setPixmap(QPixmap(QStringLiteral(":/images/") + QStringLiteral("logo_KELVARO.png")));
    setWindowTitle(tr("About") + QStringLiteral(" ") + programTitle);
    const QString web = QString::fromLatin1(kWebAddress);
    ui->label_text->setText(programTitle + QStringLiteral("  ") + tr("V3.0") + QStringLiteral("       ")
                            + QStringLiteral("\n") + tr("Copyright (C) KELVARO. All rights reserved.")
                            + QStringLiteral("\n") + web);
    ui->label->setTextFormat(Qt::RichText);
    // The link in the palette's link colour: white would vanish on the light face.
    ui->label->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(web));
    // Hands a clicked link to the system's browser.
    ui->label->setOpenExternalLinks(true);
}

DialogAbout::~DialogAbout()
{
    // Frees only the form object; the widgets belong to the dialog.
    delete ui;
}

void DialogAbout::on_buttonBox_accepted() {}
