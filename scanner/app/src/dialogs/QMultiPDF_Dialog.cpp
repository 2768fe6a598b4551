/*
 * Lets the user gather pictures, order and tick them, preview one and write the ticked ones to a
 * single PDF. list_ is the model: buttons, header clicks and check marks change it, and showRows
 * rebuilds the table from it, with rendering_ muting the table's signals meanwhile. A change of
 * the current cell loads that row's picture into scene_ and fits it to view_. A conversion runs
 * page by page on the GUI thread and pumps events between pages, so converting_ bars conflicting
 * commands and cancelRequested_ carries the user's wish to stop into the loop.
 */
#include "scanner/QMultiPDF_Dialog.h"

#include "scanner_core/MultiPdfConversion.h"
#include "scanner_core/PageWriter.h"

#include "presenter/QImageView.h"
#include "presenter/QMutilPdfImageScene.h"
#include "presenter/Services.h"

#include "platform/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

// The widgets are created with the dialog as parent, so the dialog owns them. The texts set here
// are placeholders that the constructor replaces.
void Ui_QMultiPDF_Dialog::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("QMultiPDF_Dialog"));
    dialog->resize(800, 550);
    verticalLayout_3 = new QVBoxLayout(dialog);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // The object name matters: the automatic connection at the end of setupUi finds each button's
    // slot by it.
    auto button = [dialog](const char *name) {
        auto *b = new QPushButton(dialog);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("PushButton"));
        return b;
    };
    pushButton = button("pushButton");
    pushButton_2 = button("pushButton_2");
    pushButton_3 = button("pushButton_3");
    pushButton_4 = button("pushButton_4");
    horizontalLayout->addWidget(pushButton);
    horizontalLayout->addWidget(pushButton_2);
    horizontalLayout->addWidget(pushButton_3);
    horizontalLayout->addWidget(pushButton_4);
    horizontalLayout->addStretch();
    gridLayout->addLayout(horizontalLayout, 0, 0);
    horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    tableWidget = new QTableWidget(dialog);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    horizontalLayout_2->addWidget(tableWidget);
    gridLayout->addLayout(horizontalLayout_2, 1, 0);
    verticalLayout_3->addLayout(gridLayout);
    horizontalLayout_3 = new QHBoxLayout;
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    label->setText(QStringLiteral("TextLabel"));
    lineEdit = new QLineEdit(dialog);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setReadOnly(true);
    pushButton_7 = button("pushButton_7");
    pushButton_7->setFixedWidth(30);
    pushButton_5 = button("pushButton_5");
    pushButton_6 = button("pushButton_6");
    horizontalLayout_3->addWidget(label);
    horizontalLayout_3->addWidget(lineEdit);
    horizontalLayout_3->addWidget(pushButton_7);
    horizontalLayout_3->addWidget(pushButton_5);
    horizontalLayout_3->addWidget(pushButton_6);
    verticalLayout_3->addLayout(horizontalLayout_3);
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    // Connects slots named on_<object name>_<signal> to the children that exist now. It must run
    // after all names are set, and renaming a widget or slot breaks the link without a compile
    // error.
    QMetaObject::connectSlotsByName(dialog);
}

QMultiPDF_Dialog::QMultiPDF_Dialog(const QString &pdfPath, const QStringList &files, QWidget *parent,
                                   const MultiPdfContext &context)
    : QDialog(parent), ui(new Ui_QMultiPDF_Dialog), scene_(new QMutilPdfImageScene), context_(context)
{
    // First of all, since everything below reaches the widgets through ui.
    ui->setupUi(this);
    ui->pushButton->setText(tr("Add Picture"));
    ui->pushButton_2->setText(tr("Up"));
    ui->pushButton_3->setText(tr("Down"));
    ui->pushButton_4->setText(tr("ReMove"));
    ui->label->setText(tr("Convert to PDF"));
    ui->pushButton_7->setText(QStringLiteral("..."));
    ui->pushButton_5->setText(tr("Start"));
    ui->pushButton_6->setText(tr("Close"));

    QTableWidget *t = ui->tableWidget;
    t->setColumnCount(2);
    t->setHorizontalHeaderLabels({tr("File Name"), tr("File Path")});
    t->setFixedWidth(150);
    // This only stops text editing; the check boxes still work because showRows gives the name
    // items the user-checkable flag.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setWordWrap(false);
    t->setDropIndicatorShown(false);
    t->setDragEnabled(false);
    t->setDragDropOverwriteMode(false);
    t->setDragDropMode(QAbstractItemView::NoDragDrop);
    t->setDefaultDropAction(Qt::MoveAction);
    t->horizontalHeader()->setVisible(true);
    t->verticalHeader()->setVisible(false);

    // The preview is made by hand, not in setupUi, and goes in at index 1, to the right of the
    // table.
    view_ = new QImageView(scene_, this);
    view_->setObjectName(QStringLiteral("previewView"));
    ui->horizontalLayout_2->insertWidget(1, view_, 0);

    // The header click sorts list_ rather than the table's own items; otherwise row numbers in the
    // table and in the list would no longer match.
    connect(t->horizontalHeader(), &QHeaderView::sectionClicked, this, &QMultiPDF_Dialog::sortByColumn);
    connect(&fitTimer, &QTimer::timeout, this, &QMultiPDF_Dialog::FitToView);
    // The check marks the user sets go into the list.
    connect(t, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // While showRows fills the table, the values come from the list and must not be written
        // back. Only column 0 carries a check mark.
        if (!rendering_ && item->column() == 0)
            list_.setChecked(item->row(), item->checkState() == Qt::Checked);
    });
    ui->lineEdit->setText(pdfPath);
    cancelRequested_ = false;
    resize(800, 550);
    // Centres the dialog horizontally, 50 pixels from the top: on a screen 1920 wide, x is (1920 -
    // 800) / 2 = 560. Without a screen the dialog's own width stands in and x becomes 0.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int desktopWidth = screen ? screen->geometry().width() : width();
    move((desktopWidth - width()) / 2, 50);
    addFiles(files);
    // Fits the preview again once the layout has given the view its real size. The timer starts
    // after addFiles because that call may reach FitToView, which stops it.
    fitTimer.start(100);
}

QMultiPDF_Dialog::~QMultiPDF_Dialog()
{
    // This frees only the holder of the pointers; the widgets themselves belong to the dialog.
    delete ui;
    // The view is also a child of the dialog and would otherwise be deleted by the base class,
    // after the scene it shows. Deleting it here takes it off the child list and lets it go first.
    delete view_;
    view_ = nullptr;
    delete scene_;
}

// Rebuilds every row from list_ and then makes the given row current; -1 or a row out of range
// sets no current cell.
void QMultiPDF_Dialog::showRows(int current)
{
    QTableWidget *t = ui->tableWidget;
    // Filling and shrinking the table sends change signals. The flag keeps them from altering
    // check marks in the list or loading previews of half-built rows.
    rendering_ = true;
    t->setRowCount(list_.count());
    for (int r = 0; r < list_.count(); ++r) {
        const scanner::MultiPdfRow &row = list_.rows()[r];
        auto *name = new QTableWidgetItem(scanner::pictureFileName(row.path));
        name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
        name->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
        name->setToolTip(row.path);
        auto *path = new QTableWidgetItem(row.path);
        path->setToolTip(row.path);
        // The table takes ownership of the items and deletes the ones they replace.
        t->setItem(r, 0, name);
        t->setItem(r, 1, path);
    }
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
    // Cleared before the current cell is set, so that a change of cell reaches
    // on_tableWidget_currentCellChanged and loads the preview.
    rendering_ = false;
    if (current >= 0 && current < list_.count())
        t->setCurrentCell(current, 0);
}

void QMultiPDF_Dialog::addFiles(const QStringList &files)
{
    if (files.isEmpty())
        return;
    // Read before the refill, which can change the current row.
    const int current = ui->tableWidget->currentRow();
    list_.addFiles(files);
    showRows(current);
    // Called directly because setCurrentCell sends no signal when row 0 is already current, and
    // the preview would then keep its old picture.
    preview(0);
    ui->tableWidget->setCurrentCell(0, 0);
    ui->tableWidget->setFocus();
}

void QMultiPDF_Dialog::preview(int row)
{
    // Callers may pass -1 for no current row, and row 0 of an empty list is dropped here too.
    if (row < 0 || row >= list_.count())
        return;
    scene_->loadImage(list_.rows()[row].path);
    FitToView();
}

void QMultiPDF_Dialog::FitToView()
{
    // The timer repeats by default; stopping it here makes the delayed fit happen once.
    fitTimer.stop();
    const QRectF rect = scene_->sceneRect();
    const double sw = rect.width();
    const double sh = rect.height();
    const int w = view_->width();
    const int h = view_->height();
    // An empty picture (or a view without size) leaves the transformation.
    if (sw <= 0 || sh <= 0 || w <= 2 || h <= 2)
        return;
    // The tighter side decides, with 2 pixels left free. A view of 400 x 500 and a picture of 1000
    // x 1000 give 0.8 against 1, so the width counts: 398 / 1000 = 0.398.
    const double scale = double(w) / double(h) > sw / sh ? (h - 2) / sh : (w - 2) / sw;
    view_->setZoom(scale);
    view_->applyScale(scale);
}

void QMultiPDF_Dialog::on_pushButton_clicked()
{
    // An empty selection needs no test here, as addFiles ignores an empty list.
    const QStringList files = platform::prompter().getOpenFileNames(
        this, tr("Convert to PDF"), context_.currentFolder, tr("Images (*.png *.bmp *.jpg *.jpeg *.tif *.tiff)"));
    addFiles(files);
}

// One button with two roles, in step with its text from setConverting: it closes the idle dialog
// and asks to cancel during a run.
void QMultiPDF_Dialog::on_pushButton_6_clicked()
{
    if (!converting_) {
        close();
        return;
    }
    // The wish is already noted and the loop will see it after the current page, so the question
    // is not asked twice.
    if (cancelRequested_)
        return;
    if (platform::prompter().question(this, windowTitle(), tr("Do you want to cancel the convertion ?"),
                                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    platform::prompter().warning(this, QString(), tr("Convertion be canceled !"));
    // Only a flag is set. The loop in on_pushButton_5_clicked, whose processEvents delivered this
    // click, does the stopping itself.
    cancelRequested_ = true;
}

// Esc and the window's close button both arrive here. During a run they are treated like the
// Cancel button, since the dialog must not vanish under the running loop.
void QMultiPDF_Dialog::reject()
{
    if (converting_) {
        on_pushButton_6_clicked();
        return;
    }
    QDialog::reject();
}

void QMultiPDF_Dialog::on_tableWidget_clicked(QModelIndex) {}

void QMultiPDF_Dialog::on_tableWidget_entered(QModelIndex) {}

void QMultiPDF_Dialog::on_tableWidget_cellChanged(int, int) {}

void QMultiPDF_Dialog::on_pushButton_2_clicked()
{
    ui->tableWidget->setFocus();
    // A negative result means nothing moved, for instance without a usable current row. Otherwise
    // it is the row's new place, which showRows makes current so that repeated clicks carry the
    // same picture on.
    const int moved = list_.moveUp(ui->tableWidget->currentRow());
    if (moved < 0)
        return;
    showRows(moved);
}

void QMultiPDF_Dialog::on_pushButton_3_clicked()
{
    ui->tableWidget->setFocus();
    const int moved = list_.moveDown(ui->tableWidget->currentRow());
    if (moved < 0)
        return;
    showRows(moved);
}

void QMultiPDF_Dialog::on_tableWidget_currentCellChanged(int currentRow, int, int, int)
{
    // The item test covers a current row of -1 as well as a row that is not filled yet.
    if (rendering_ || list_.count() == 0 || !ui->tableWidget->item(currentRow, 1))
        return;
    preview(currentRow);
}

void QMultiPDF_Dialog::on_pushButton_4_clicked()
{
    QTableWidget *t = ui->tableWidget;
    QList<int> selected;
    // Counts from the bottom up, so the list receives the rows in descending order, such as 4, 2,
    // 1. Testing column 0 is enough because whole rows are selected.
    for (int r = t->rowCount() - 1; r >= 0; --r)
        if (t->item(r, 0) && t->item(r, 0)->isSelected())
            selected << r;
    if (selected.isEmpty())
        return;
    const int current = t->currentRow();
    list_.removeRows(selected);
    rendering_ = true;
    // Selection sticks to row numbers, so without this the pictures that move up would appear
    // selected.
    t->clearSelection();
    rendering_ = false;
    showRows(-1);
    if (list_.count() > 0) {
        // Stays near the old place but inside the list: with five rows, current row 4 and rows 3
        // and 4 removed, three remain and row 2 becomes current.
        const int row = std::min(std::max(current, 0), list_.count() - 1);
        t->setCurrentCell(row, 0);
        // The row number may stay the same while its picture changed.
        preview(row);
        t->setFocus();
    }
}

void QMultiPDF_Dialog::on_pushButton_7_clicked()
{
    const QString chosen = platform::prompter().getSaveFileName(this, tr("Convert to PDF"), context_.currentFolder,
                                                                tr("PDF files (*.pdf)"));
    if (chosen.isEmpty())
        return;
    // The field is read-only, so this button is how the user changes the target path.
    ui->lineEdit->setText(scanner::withPdfSuffix(chosen));
}

void QMultiPDF_Dialog::setConverting(bool on)
{
    // Commands that must not run during a conversion test this flag, so it changes together with
    // the widgets.
    converting_ = on;
    ui->pushButton_5->setVisible(!on);
    ui->pushButton_7->setVisible(!on);
    ui->lineEdit->setVisible(!on);
    ui->pushButton_6->setText(on ? tr("Cancel") : tr("Close"));
    // The list must stay as it is during a run, as events are still handled between pages. The
    // casts give the braces one common element type.
    for (QWidget *w : {static_cast<QWidget *>(ui->pushButton), static_cast<QWidget *>(ui->pushButton_2),
                       static_cast<QWidget *>(ui->pushButton_3), static_cast<QWidget *>(ui->pushButton_4),
                       static_cast<QWidget *>(ui->tableWidget), static_cast<QWidget *>(view_)})
        w->setEnabled(!on);
}

// Runs the whole conversion inside this one call and returns after the outcome has been reported.
// An empty path, an empty list or a run in progress makes it do nothing.
void QMultiPDF_Dialog::on_pushButton_5_clicked()
{
    const int n = list_.count();
    const QString pdfPath = ui->lineEdit->text();
    if (pdfPath.isEmpty() || n == 0 || converting_)
        return;
    // The label serves as progress display during the run; its text is put back on each way out.
    const QString keptLabel = ui->label->text();
    setConverting(true);
    // Clears the wish left over from an earlier cancelled run, which would otherwise stop this one
    // at once.
    cancelRequested_ = false;

    scanner::PdfExportSink ownWriter;
    // A sink given in the context takes the place of the dialog's own writer. Both outlive the
    // run, which holds on to the chosen one until finish().
    scanner::PdfPageSink &sink = context_.sink ? *context_.sink : ownWriter;
    const QString temp = context_.tempFolder.isEmpty() ? QDir::tempPath() : context_.tempFolder;
    // This run's own scratch picture: a page written meanwhile has its own.
    QTemporaryFile scratch(scanner::pdfScratchTemplate(temp));
    if (!scratch.open()) {
        setConverting(false);
        ui->label->setText(keptLabel);
        platform::prompter().warning(this, windowTitle(), tr("The PDF file could not be written:") +
                                                              QStringLiteral("\n") + scratch.errorString());
        return;
    }
    // Opening created the file under a unique name. Closing keeps it on disk for writing by name,
    // and it is removed when scratch goes out of scope, after the run is finished.
    scratch.close();
    scanner::MultiPdfConversion run(list_.rows(), pdfPath, scratch.fileName(), sink);
    while (!run.atEnd()) {
        if (cancelRequested_) {
            run.cancel();
            break;
        }
        ui->label->setText(tr("Converting ...   ") + QString::number(run.percent()) + QStringLiteral("%"));
        run.convertNext();
        // Repaints the progress text and lets a click on Cancel through; without it the window
        // would freeze until the last page.
        QCoreApplication::processEvents();
    }
    // Catches a cancel that came in during the last page's processEvents, when the loop ends
    // without testing the flag again. After a break this is a second call.
    if (cancelRequested_)
        run.cancel();
    const scanner::MultiPdfOutcome outcome = run.finish();

    ui->label->setText(keptLabel);
    // The dialog is usable again before any message about the outcome appears.
    setConverting(false);
    reportOutcome(int(outcome.kind), outcome.pages, outcome.skipped, pdfPath, outcome.error);
}

void QMultiPDF_Dialog::reportOutcome(int kind, int, const QStringList &skipped, const QString &pdfPath,
                                     const QString &error)
{
    using Kind = scanner::MultiPdfOutcome::Kind;
    platform::Prompter &p = platform::prompter();
    const QString skippedText = tr("These pictures could not be added:") + QStringLiteral("\n") +
                                skipped.join(QLatin1Char('\n'));
    switch (Kind(kind)) {
    // No message, as the user was told when the cancel was confirmed.
    case Kind::Cancelled:
        return;
    case Kind::NothingChecked:
        p.warning(this, windowTitle(), tr("No picture is checked: no PDF file was written."));
        return;
    case Kind::NoPages:
        p.warning(this, windowTitle(), tr("No picture could be added: no PDF file was written.") +
                                           QStringLiteral("\n") + skippedText +
                                           (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
        return;
    case Kind::WriteFailed:
        p.warning(this, windowTitle(), tr("The PDF file could not be written:") + QStringLiteral("\n") + pdfPath +
                                           (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
        return;
    // Only a written file goes on to the steps below the switch; the other listed outcomes have
    // returned.
    case Kind::Written:
        break;
    }
    if (!skipped.isEmpty())
        p.warning(this, windowTitle(), skippedText);
    // fromLocalFile builds a proper file URL, so a drive letter is not taken for a scheme and
    // special characters are escaped.
    if (context_.opener)
        context_.opener->openUrl(QUrl::fromLocalFile(pdfPath));
    p.warning(this, tr("Convertion finished !"), tr("Convertion finished !"));
}

void QMultiPDF_Dialog::sortByColumn(int column)
{
    if (converting_)
        return;
    const int current = ui->tableWidget->currentRow();
    // Sorting moves the rows, so the current picture is remembered by its path and looked up
    // afterwards.
    const QString currentPath = current >= 0 && current < list_.count() ? list_.rows()[current].path : QString();
    if (!list_.sortByColumn(column))
        return;
    int newCurrent = -1;
    for (int r = 0; r < list_.count(); ++r)
        if (list_.rows()[r].path == currentPath) {
            // If the same path is listed twice, the first of them becomes current.
            newCurrent = r;
            break;
        }
    showRows(newCurrent);
}
