/*
 * Builds a small dialog with a logo, the program title with its version, and a Close button.
 */
#include "scanner/DialogAbout.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

namespace scanner {

DialogAbout::DialogAbout(QWidget *parent, const QString &programTitle) : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DialogAbout"));
    resize(326, 126);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("label_icon"));
    grid->addWidget(icon_, 0, 0);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("label_text"));
    grid->addWidget(text_, 0, 1);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    buttons_->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(buttons_, 2, 1);
    // The Close button has the reject role, so a click arrives through rejected and ends the
    // dialog with that result.
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    icon_->setPixmap(QPixmap(QStringLiteral(":/images/") + QStringLiteral("logo_no_brand.png")));
    // The title comes from the caller and is not translated here; just the word before it and the
    // version text go through tr.
    setWindowTitle(tr("About") + QStringLiteral(" ") + programTitle);
    text_->setText(programTitle + QStringLiteral("  ") + tr("V4.0"));
}

}  // namespace scanner
