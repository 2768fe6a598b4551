/*
 * A frameless message box that stays on top and shows one line of text held by its label. The text
 * lives only in the label, so setText and text go straight to it.
 */
#include "presenter/QInfoBox.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace presenter {

QInfoBox::QInfoBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The dialog is the label's parent and deletes it.
    label_ = new QLabel(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(18);
    font.setWeight(50);
    label_->setFont(font);
    auto *layout = new QHBoxLayout;
    layout->addWidget(label_);
    setLayout(layout);
}

QInfoBox::~QInfoBox() = default;

void QInfoBox::setText(const QString &text)
{
    label_->setText(text);
}

QString QInfoBox::text() const
{
    return label_->text();
}

// The key never reaches QDialog's own handler, so Escape does not reject the dialog and Enter
// presses no default button.
void QInfoBox::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}

void QInfoBox::closeEvent(QCloseEvent *event)
{
    // The close goes through; only the dialog's reject step is skipped.
    event->accept();
}

}  // namespace presenter
