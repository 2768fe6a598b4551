/*
 * Lets the user pick a recognition engine and, for the default one, a language, then asks the host
 * to start the work. The dialog is either idle or busy. Only the default engine makes it busy,
 * with a progress picture and OK turned into Stop; the others close the dialog once started. The
 * Close button being disabled is what marks the busy state, and FinishOCR leads back to idle from
 * a stop or a close.
 */
#include "presenter/OcrDlg.h"

#include "presenter/OcrLanguages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace presenter {

// Fixes the dialog at the wanted size, or larger where the layout needs it: 300 x 150 with a
// layout minimum of 320 x 140 becomes 320 x 150.
void setFixedSizeHoldingLayout(QDialog *dialog, QSize wanted)
{
    if (!dialog)
        return;
    if (QLayout *layout = dialog->layout()) {
        // Drops cached sizes, so widgets hidden or shown just before are counted correctly.
        layout->invalidate();
        wanted = wanted.expandedTo(layout->totalMinimumSize());
    }
    dialog->setFixedSize(wanted);
}

// Code first, display name second; the constructor shows the second and DoOCR stores the first.
QList<QPair<QString, QString>> OcrDlg::pictorLanguages()
{
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < ocrLanguageCount(); ++i)
        rows.append({QString::fromLatin1(ocrLanguages()[i].code), QString::fromLatin1(ocrLanguages()[i].name)});
    return rows;
}

OcrDlg::OcrDlg(OcrDlgHost &host, const QList<QPair<QString, QString>> &languages, QWidget *parent,
               bool scannerLayout)
    : QDialog(parent), host_(host), languages_(languages)
{
    officeChoice = new QRadioButton(tr("Microsoft Office OCR"), this);
    abbyyChoice = new QRadioButton(tr("ABBYY OCR"), this);
    omniPageChoice = new QRadioButton(tr("OmniPage OCR"), this);
    defaultChoice = new QRadioButton(tr("Default OCR"), this);
    // checkOnly alone keeps one choice set. A click on the checked button switches it off for a
    // moment, and its slot then sets it again.
    for (QRadioButton *b : {officeChoice, abbyyChoice, omniPageChoice, defaultChoice})
        b->setAutoExclusive(false);
    closeButton = new QPushButton(tr("Close"), this);
    okButton = new QPushButton(tr("OK"), this);
    // Keeps the Return key from pressing either button as a default.
    closeButton->setAutoDefault(false);
    okButton->setAutoDefault(false);

    model_ = new QStandardItemModel(this);
    for (const auto &row : languages_) {
        auto *item = new QStandardItem(row.second);
        item->setEditable(false);
        model_->appendRow(item);
    }
    languageList = new QListView(this);
    languageList->setModel(model_);
    languageList->setFixedSize(280, 120);
    languageList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The host's row may lie outside this list; then no language is selected.
    const int row = host_.ocrLanguageRow();
    if (row >= 0 && row < model_->rowCount())
        languageList->setCurrentIndex(model_->index(row, 0));

    busyPicture = new QLabel(this);
    movie_ = new QMovie(QStringLiteral(":/images/progress.gif"), QByteArray(), this);
    busyPicture->setMovie(movie_);
    movie_->start();
    busyPicture->hide();
    busyText = new QLabel(tr("Recognizing ... Please wait!"), this);
    busyText->hide();

    auto *choices = new QVBoxLayout;
    choices->addWidget(officeChoice);
    choices->addWidget(abbyyChoice);
    choices->addWidget(omniPageChoice);
    choices->addWidget(defaultChoice);
    choices->addWidget(languageList);
    choices->addWidget(busyText, 1);
    choices->addWidget(busyPicture, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(closeButton);
    auto *main = new QVBoxLayout(this);
    main->addLayout(choices);
    main->addStretch(2);
    main->addSpacing(12);
    main->addLayout(buttons);

    setWindowTitle(tr("OCR"));
    // Hidden for good: FinishOCR does not show it again with the others.
    omniPageChoice->hide();

    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(okButton, &QPushButton::clicked, this, &OcrDlg::DoOCR);
    connect(officeChoice, &QRadioButton::clicked, this, &OcrDlg::OCR_msoffice);
    connect(abbyyChoice, &QRadioButton::clicked, this, &OcrDlg::OCR_abbyy);
    connect(omniPageChoice, &QRadioButton::clicked, this, &OcrDlg::OCR_omnipage);
    connect(defaultChoice, &QRadioButton::clicked, this, &OcrDlg::OCR_tess);
    connect(languageList, &QListView::clicked, this, &OcrDlg::ItemClicked);
    // Closing the dialog rejects it, which emits finished, so a plain close also goes through
    // FinishOCR.
    connect(this, &QDialog::finished, this, &OcrDlg::FinishOCR);

    // The default engine and its list are offered from the first opening.
    if (scannerLayout)
        OCR_abbyy();
    else
        OCR_msoffice();
    setFixedSizeHoldingLayout(this, QSize(300, 300));
}

OcrDlg::Engine OcrDlg::checkedEngine() const
{
    if (officeChoice->isChecked())
        return Engine::Office;
    if (abbyyChoice->isChecked())
        return Engine::Abbyy;
    if (omniPageChoice->isChecked())
        return Engine::OmniPage;
    if (defaultChoice->isChecked())
        return Engine::Default;
    return Engine::None;
}

// The button doubles as the state flag. Enabling or disabling it anywhere else would change what
// OK, closing and key presses do.
bool OcrDlg::isRecognising() const { return !closeButton->isEnabled(); }

void OcrDlg::DoOCR()
{
    // While busy the same button is labelled Stop, so a click ends the run and does not start
    // another.
    if (isRecognising()) {
        FinishOCR(0);
        return;
    }
    const Engine engine = checkedEngine();
    if (engine == Engine::Office || engine == Engine::Abbyy || engine == Engine::OmniPage) {
        host_.StartOCR_Thread();
        // The close is accepted because the Close button is still enabled for these engines.
        close();
        return;
    }
    if (engine != Engine::Default)
        return;
    for (QWidget *w : {static_cast<QWidget *>(officeChoice), static_cast<QWidget *>(abbyyChoice),
                       static_cast<QWidget *>(omniPageChoice), static_cast<QWidget *>(defaultChoice),
                       static_cast<QWidget *>(languageList)})
        w->hide();
    busyPicture->show();
    busyText->show();
    // Comes after the hiding and showing above, so the smaller layout decides the minimum.
    setFixedSizeHoldingLayout(this, QSize(300, 150));
    // From here on isRecognising() is true, before the host is asked to start.
    closeButton->setEnabled(false);
    okButton->setText(tr("Stop"));
    // Paints the busy state at once, without waiting for the event loop.
    repaint();
    // No valid selection gives an empty code. It is stored before the host starts.
    const int row = languageList->currentIndex().isValid() ? languageList->currentIndex().row() : -1;
    languageCode = row >= 0 && row < languages_.size() ? languages_.at(row).first : QString();
    host_.StartOCR_Thread();
}

// Serves both the Stop button and the finished signal, so it must also work when nothing is
// running; then it just restores the idle look.
void OcrDlg::FinishOCR(int)
{
    // Has to be asked before Close is enabled again below, or the host would not be told to stop.
    if (isRecognising())
        host_.Stop_OCR();
    defaultChoice->show();
    abbyyChoice->show();
    officeChoice->show();
    languageList->show();
    busyPicture->hide();
    busyText->hide();
    closeButton->setEnabled(true);
    okButton->setText(tr("OK"));
    setFixedSizeHoldingLayout(this, QSize(300, 250));
}

void OcrDlg::ItemClicked(const QModelIndex &)
{
    const QModelIndex current = languageList->currentIndex();
    if (current.isValid())
        host_.setOcrLanguageRow(current.row());
}

void OcrDlg::checkOnly(QRadioButton *choice)
{
    // Clears the other buttons and sets the given one, which also restores a button that its own
    // click had switched off.
    for (QRadioButton *b : {officeChoice, abbyyChoice, omniPageChoice, defaultChoice})
        b->setChecked(b == choice);
}

void OcrDlg::OCR_msoffice()
{
    checkOnly(officeChoice);
    // The language is used with the default engine only, so the list is locked for this one.
    languageList->setEnabled(false);
}

void OcrDlg::OCR_abbyy()
{
    checkOnly(abbyyChoice);
    languageList->setEnabled(false);
}

void OcrDlg::OCR_omnipage()
{
    checkOnly(omniPageChoice);
    languageList->setEnabled(false);
}

void OcrDlg::OCR_tess()
{
    checkOnly(defaultChoice);
    languageList->setEnabled(true);
}

void OcrDlg::closeEvent(QCloseEvent *event)
{
    // A running recognition has to be stopped first; until then closing is refused.
    if (isRecognising()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void OcrDlg::keyPressEvent(QKeyEvent *event)
{
    // While busy, keys go to the parent window.
    if (isRecognising() && parentWidget()) {
        QApplication::sendEvent(parentWidget(), event);
        return;
    }
    // Swallowed here, so Escape and Return do not reach QDialog and cannot close the dialog.
    event->accept();
}

}  // namespace presenter
