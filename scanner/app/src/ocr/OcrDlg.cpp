/*
 * A dialog that offers output formats and languages and switches between an idle and a busy layout
 * around a recognition run. It does no recognition itself: DoOCR fetches the language code and
 * asks the host to start, and FinishOCR asks the host to stop if a run is active and restores the
 * idle layout. The enabled state of closeButton is the only record of whether a run is active. The
 * host therefore enables that button before calling FinishOCR when a run has ended by itself. A
 * clicked language is handed to the host for storing.
 */
#include "scanner/OcrDlg.h"

#include "presenter/OcrDlg.h"
#include "scanner_ocrdoc/OcrHandOffRules.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace scanner {

OcrDlg::OcrDlg(presenter::OcrDlgHost &host, QWidget *parent, Qt::WindowFlags f) : QDialog(parent, f), host_(host)
{
    setObjectName(QStringLiteral("ocrDialog"));
    languageModel = new QStandardItemModel(this);
    wordButton = new QRadioButton(QStringLiteral("Word"), this);
    wordButton->setObjectName(QStringLiteral("ocrWordButton"));
    excelButton = new QRadioButton(QStringLiteral("Excel"), this);
    excelButton->setObjectName(QStringLiteral("ocrExcelButton"));
    omniPageButton = new QRadioButton(tr("OmniPage OCR"), this);
    omniPageButton->setObjectName(QStringLiteral("ocrOmniPageButton"));
    // Hidden for good in this dialog: FinishOCR leaves this button out when it shows the other
    // controls again.
    omniPageButton->hide();
    txtButton = new QRadioButton(tr("txt"), this);
    txtButton->setObjectName(QStringLiteral("ocrTxtButton"));
    closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("ocrCloseButton"));
    startButton = new QPushButton(tr("OK"), this);
    startButton->setObjectName(QStringLiteral("ocrStartButton"));
    languageList = new QListView(this);
    languageList->setObjectName(QStringLiteral("ocrLanguageList"));
    languageList->setFixedSize(280, 180);
    languageLabel = new QLabel(tr("Select OCR language:"), this);
    formatLabel = new QLabel(tr("Export file format:"), this);
    busyText = new QLabel(tr("Recognizing ... Please wait!"), this);
    busyText->setObjectName(QStringLiteral("ocrBusyText"));
    busyText->hide();
    busyAnimation = new QLabel(this);
    busyAnimation->setObjectName(QStringLiteral("ocrBusyAnimation"));
    movie_ = new QMovie(QStringLiteral(":/images/progress.gif"), QByteArray(), this);
    busyAnimation->setMovie(movie_);
    // The animation runs from the start; only its label is shown and hidden with the run.
    movie_->start();
    busyAnimation->hide();

    for (int row = 0; row < scannerOcrLanguageCount(); ++row) {
        // The name is translated at run time in this class's context. handOffLanguageRows uses the
        // same context, so both dialogs can share the translations.
        auto *item = new QStandardItem(tr(scannerOcrLanguageName(row).toLatin1().constData()));
        item->setEditable(false);
        languageModel->appendRow(item);
    }
    languageList->setModel(languageModel);
    // Only possible once the model is filled, because setLanguageRow checks the row against the
    // model's row count.
    setLanguageRow(host_.ocrLanguageRow());

    // The list's fixed 280x180 leaves little room in 300x300: tight margins,
    // and the dialog grows where its controls need more.
    auto *inner = new QVBoxLayout;
    inner->setSpacing(4);
    inner->addWidget(formatLabel);
    auto *formats = new QHBoxLayout;
    formats->addWidget(wordButton);
    formats->addWidget(excelButton);
    formats->addWidget(omniPageButton);
    formats->addWidget(txtButton);
    inner->addLayout(formats);
    inner->addWidget(languageLabel);
    inner->addWidget(languageList, 1);
    inner->addWidget(busyText, 1, Qt::AlignCenter);
    inner->addWidget(busyAnimation, 1, Qt::AlignCenter);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 6, 10, 8);
    outer->addLayout(inner);
    outer->addStretch(2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(startButton);
    buttons->addWidget(closeButton);
    outer->addLayout(buttons);

    wordButton->setChecked(true);
    excelButton->setChecked(false);
    txtButton->setChecked(false);
    setWindowTitle(tr("OCR"));
    setStyleSheet(QStringLiteral("background-color:white"));
    presenter::setFixedSizeHoldingLayout(this, QSize(300, 300));

    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(startButton, &QPushButton::clicked, this, &OcrDlg::DoOCR);
    connect(wordButton, &QRadioButton::clicked, this, &OcrDlg::OCR_msoffice);
    connect(excelButton, &QRadioButton::clicked, this, &OcrDlg::OCR_abbyy);
    connect(omniPageButton, &QRadioButton::clicked, this, &OcrDlg::OCR_omnipage);
    connect(txtButton, &QRadioButton::clicked, this, &OcrDlg::OCR_tess);
    connect(languageList, &QListView::clicked, this, &OcrDlg::ItemClicked);
    connect(this, &QDialog::finished, this, &OcrDlg::FinishOCR);
}

// The close button is enabled exactly while idle, so any code that toggles it also changes what
// DoOCR, FinishOCR and the event handlers do.
bool OcrDlg::isRunning() const { return !closeButton->isEnabled(); }

// 0 is Word, 1 Excel and 2 text. With none of these three checked the result is Word's 0. The
// value goes both to the run and into the choice of the output path.
int OcrDlg::outputType() const
{
    if (wordButton->isChecked()) return 0;
    if (excelButton->isChecked()) return 1;
    if (txtButton->isChecked()) return 2;
    return 0;
}

void OcrDlg::setLanguageRow(int row)
{
    // A row outside the list falls back to the first: with 10 languages, -1 and 10 both select row
    // 0.
    const int clamped = row >= 0 && row < languageModel->rowCount() ? row : 0;
    languageList->setCurrentIndex(languageModel->index(clamped, 0));
}

void OcrDlg::checkOnly(QRadioButton *button)
{
    for (QRadioButton *b : {wordButton, excelButton, omniPageButton, txtButton}) {
        // Qt does not let the checked button of an exclusive group be unchecked directly, so
        // exclusiveness is lifted while the state is set.
        b->setAutoExclusive(false);
        b->setChecked(b == button);
        b->setAutoExclusive(true);
    }
}

void OcrDlg::DoOCR()
{
    // The start button reads "Stop" during a run, so a second click arrives here and ends the run
    // through FinishOCR.
    if (isRunning()) {
        FinishOCR(0);
        return;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{txtButton, wordButton, excelButton, omniPageButton,
                                                        languageList, languageLabel, formatLabel})
        w->hide();
    busyAnimation->show();
    busyText->show();
    presenter::setFixedSizeHoldingLayout(this, QSize(300, 150));
    // From here on isRunning() is true. This has to precede StartOCR_Thread, because the host can
    // report a failure within that call and close the dialog; disabling the button afterwards
    // would leave it marked as running.
    closeButton->setEnabled(false);
    startButton->setText(tr("Stop"));
    // Paints the busy layout at once, since the host's start does work, such as saving the page,
    // before control returns to the event loop.
    repaint();
    // Must be set before the host is called, which reads languageCode while it prepares the run.
    languageCode = scannerOcrLanguageCode(languageList->currentIndex().row());
    host_.StartOCR_Thread();
}

void OcrDlg::FinishOCR(int)
{
    // Has to come before closeButton is enabled below, as that ends the running state. A host that
    // enabled the button first gets no Stop_OCR call.
    if (isRunning()) host_.Stop_OCR();
    for (QWidget *w : std::initializer_list<QWidget *>{txtButton, excelButton, wordButton, languageLabel, formatLabel,
                                                        languageList})
        w->show();
    busyAnimation->hide();
    busyText->hide();
    closeButton->setEnabled(true);
    startButton->setText(tr("OK"));
    // The list alone is 180 high: at 250 the buttons would fall out of the
    // dialog, so it grows to hold them.
    presenter::setFixedSizeHoldingLayout(this, QSize(300, 250));
}

void OcrDlg::ItemClicked(const QModelIndex &)
{
    // Only a click leads here; setLanguageRow changes the selection without one, so a row set from
    // outside is not sent back to the host.
    host_.setOcrLanguageRow(languageList->currentIndex().row());
}

void OcrDlg::OCR_msoffice() { checkOnly(wordButton); }
void OcrDlg::OCR_abbyy() { checkOnly(excelButton); }
void OcrDlg::OCR_omnipage()
{
    checkOnly(omniPageButton);
    languageList->setEnabled(false);
}
void OcrDlg::OCR_tess() { checkOnly(txtButton); }

void OcrDlg::closeEvent(QCloseEvent *event)
{
    // A running dialog refuses to close. When idle, the event keeps its accepted default and the
    // dialog is hidden.
    if (isRunning()) event->ignore();
}

void OcrDlg::keyPressEvent(QKeyEvent *event)
{
    // No Escape or Enter handling of the dialog's own; while a run is active
    // the keys go to the parent.
    if (isRunning()) event->ignore();
}

}  // namespace scanner
