/*
 * Shows a tip with a picture and a check box for not showing it again. Every change of text or
 * picture must be followed by fitToWidth, because the height is fixed from the layout's needs at
 * that moment. The variant in the scanner namespace reuses the whole dialog with another picture
 * and width.
 */
#include "presenter/HelpTipDlg.h"

#include "presenter/SettingsTypes.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

HelpTipDlg::HelpTipDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    closeButton = new QPushButton(this);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    textLabel = new QLabel(this);
    textLabel->setWordWrap(true);
    knowCheck = new QCheckBox(this);
    knowCheck->setChecked(false);
    pictureLabel = new QLabel(this);
    pictureLabel->setPixmap(QPixmap(QStringLiteral(":/images/tip1.jpg")));

    auto *top = new QHBoxLayout;
    top->addWidget(textLabel, 1);
    top->addWidget(pictureLabel);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(knowCheck);
    bottom->addStretch(1);
    bottom->addWidget(closeButton);
    auto *box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addStretch(2);
    box->addSpacing(12);
    box->addLayout(bottom);

    retranslateUi();
    // Comes after the texts are set, since their wrapping decides the height.
    fitToWidth(250);
}

void HelpTipDlg::fitToWidth(int width)
{
    // The dialog's own size, 200 high, or taller when the tip needs it: the
    // whole tip shows, never cut mid-sentence.
    fixedWidth_ = width;
    const int needed = layout() ? layout()->totalHeightForWidth(width) : 0;
    // A tip needing 260 at width 250 gives 250 by 260; one needing 150 gives 250 by 200.
    setFixedSize(width, std::max(200, needed));
}

void HelpTipDlg::setTipsShown(bool shown)
{
    // The box means that the tip is known, so it holds the opposite of shown.
    knowCheck->setChecked(!shown);
}

bool HelpTipDlg::tipsShown() const
{
    return !knowCheck->isChecked();
}

void HelpTipDlg::retranslateUi()
{
    closeButton->setText(tr("Close"));
    textLabel->setText(tr("help text"));
    knowCheck->setText(tr("I Know"));
    setWindowTitle(tr("Tips"));
}

void HelpTipDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The translated text may wrap differently, so the height is worked out again at the
        // remembered width.
        fitToWidth(fixedWidth_);
    }
    QDialog::changeEvent(event);
}

namespace scanner {

HelpTipDlg::HelpTipDlg(QWidget *parent, Qt::WindowFlags flags) : ::HelpTipDlg(parent, flags)
{
    pictureLabel->setPixmap(QPixmap(pictureFor(uiLanguage)));
    // The base constructor has already fitted the other picture at 250, so the size is set again
    // and 300 is remembered for later language changes.
    fitToWidth(300);
}

QString HelpTipDlg::pictureFor(int language)
{
    // Language 1 has its own picture; all others share the PNG.
    return language == 1 ? QStringLiteral(":/images/tip1.jpg") : QStringLiteral(":/images/tip1.png");
}

}  // namespace scanner
