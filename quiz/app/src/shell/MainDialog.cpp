// MainDialog: construction, subjects, the test tree, results and card views.
#include "quizapp/MainDialog.h"

#include "quizapp/CaptureAnswerCardDialog.h"
#include "quizapp/DoTestDialog.h"
#include "quizapp/ErrorAnalysisDialog.h"
#include "quizapp/LoadingDialog.h"
#include "quizapp/MyGraphicsScene.h"
#include "quizapp/QuizAbout.h"

#include "presenter/DialogAbout.h"
#include "presenter/QImageScene.h"
#include "presenter/QImageView.h"

#include "quiz/AnswerCardReader.h"
#include "quiz/CardFiles.h"
#include "quiz/ListLoaders.h"
#include "quiz/ResultsTable.h"

#include "platform/Prompter.h"
#include "platform/SoundPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Not owned: the pointer is whatever setMainDialog last stored, and null before the first call.
MainDialog *g_mainDialog = nullptr;
}  // namespace

MainDialog *getMainDialog()
{
    return g_mainDialog;
}

void setMainDialog(MainDialog *dialog)
{
    g_mainDialog = dialog;
}

QString MainDialog::programTitle()
{
    return tr("OMR(Optical Mark Reader) System");
}

QString quizProgramTitle()
{
    return MainDialog::programTitle();
}

MainDialog::MainDialog(const quiz::QuizServices &services, QWidget *parent)
    : QDialog(parent),
      services_(services),
      folders_(services.dataRoot.isEmpty() ? quiz::defaultDataRoot() : services.dataRoot)
{
    // Created first because the camera scene and the card check are both wired to it further down.
    checkingDialog_ = std::make_unique<CaptureAnswerCardDialog>();
    setupUi();
    setWindowTitle(programTitle());
    redoTest->hide();
    loadingIcon->hide();
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    imageScene_ = new QImageScene;
    imageScene_->setParent(this);
    imageView_ = new QImageView(imageScene_, this);
    imageView_->setObjectName(QStringLiteral("imageView"));
    verticalLayout_3->insertWidget(4, imageView_);
    cameraScene_ = std::make_unique<MyGraphicsScene>();
    checkingDialog_->setScene(cameraScene_.get());
    cardCheck_ = std::make_unique<quiz::CardCheck>(*checkingDialog_, &quiz::readAnswerCard, services_.sound);
    // Runs on the capture thread, not on the window's thread, as MyGraphicsScene calls the handler
    // from its worker loop.
    cameraScene_->setFrameHandler([this](const QImage &frame) { checkAnswerCard(frame); });
    // endThread calls this before it waits for the worker, so the card check learns of the stop
    // while a frame may still be in its hands.
    cameraScene_->setStopRequest([this] { cardCheck_->requestStop(); });
    checkingDialog_->setOnFinished([this] { cameraScene_->stopCapture(); });
    loading_ = new LoadingDialog(this);

    if (!folders_.ensureRoot())
        qWarning("Quizmark: cannot create the data folder %s", qPrintable(folders_.root()));
    // A card being stored when the program was ended leaves hidden files
    // beside the results and its picture: finished or removed, so that every
    // card in the tree has its row.
    folders_.finishInterruptedWrites();
    // The order is part of the logic: indexes 0 to 8 are the built-in subjects, 9 to 14 are slots
    // for the user's own. loadCustomSubjects and addSubject count on the nine, and so does
    // EditSubjectDialog when it skips them.
    subjectButtons_ = {btnChinese, btnMathematics, btnEnglish, btnPhysics, btnChemistry, btnHistory, btnGeography,
                       btnBiology, btnPolitics, pushButton, pushButton_2, pushButton_3, pushButton_4, pushButton_5,
                       pushButton_6};
    for (QPushButton *b : subjectButtons_)
        connect(b, &QPushButton::clicked, this, &MainDialog::subjectClicked);
    loadCustomSubjects();
    // When the current subject, date and test don't lead to an existing folder, the window falls
    // back to the first built-in subject with no test chosen.
    if (!QFileInfo(folders_.testFolder(subject_, date_, testName_)).isDir()) {
        subject_ = btnChinese->text();
        date_.clear();
        testName_.clear();
        selectedCard_.clear();
        showNoData();
    }
    updateSubjectButtons(subject_);
    connect(this, &MainDialog::playSound, this, &MainDialog::playsound);
    QMetaObject::connectSlotsByName(this);
}

// Taken down in order of use. Stopping the capture ends the thread that calls the card check; the
// dialog then lets go of the scene; the card check goes before the dialog, because it was built on
// a reference to it.
MainDialog::~MainDialog()
{
    cameraScene_->stopCapture();
    checkingDialog_->setScene(nullptr);
    cardCheck_.reset();
    checkingDialog_.reset();
}

QString MainDialog::programDir() const
{
    // A folder given in the services wins over the one the executable lies in.
    return services_.programDir.isEmpty() ? QCoreApplication::applicationDirPath() : services_.programDir;
}

QStringList MainDialog::subjects() const
{
    QStringList list;
    // Buttons past subjectButtonCount_ are hidden slots with empty text and are left out.
    for (int i = 0; i < subjectButtonCount_; ++i)
        list << subjectButtons_[i]->text();
    return list;
}

QImage MainDialog::cardPicture() const
{
    return cardCheck_->cardPicture();
}

void MainDialog::playsound()
{
    if (services_.sound)
        services_.sound->play();
}

// Spreads the user's subjects over the six spare buttons and recounts. With two of them, buttons 9
// and 10 get names and show, 11 to 14 are emptied and hidden, and the count becomes 11. A seventh
// subject would find no button.
void MainDialog::loadCustomSubjects()
{
    QStringList builtIn;
    for (int i = 0; i < 9; ++i)
        builtIn << subjectButtons_[i]->text();
    const QStringList own = folders_.ownSubjects(builtIn);
    subjectButtonCount_ = 9;
    for (int i = 9; i < subjectButtons_.size(); ++i) {
        const int k = i - 9;
        subjectButtons_[i]->setText(k < own.size() ? own[k] : QString());
        subjectButtons_[i]->setVisible(k < own.size());
        if (k < own.size())
            ++subjectButtonCount_;
    }
    fitSubjectColumn();
}

void MainDialog::subjectClicked()
{
    auto *b = qobject_cast<QPushButton *>(sender());
    if (!b)
        return;
    // The click has already toggled the button, so the check mark is put back; the tree is left
    // alone.
    if (b->text() == subject_) {
        b->setChecked(true);
        return;
    }
    // Cleared before the tree is refilled, so that a test with the same date and name under the
    // new subject is not selected by accident.
    date_.clear();
    testName_.clear();
    updateSubjectButtons(b->text());
}

void MainDialog::updateSubjectButtons(const QString &subject)
{
    for (int i = 0; i < subjectButtons_.size(); ++i) {
        QPushButton *b = subjectButtons_[i];
        // The index test keeps the empty text of unused slots from matching an empty subject. If
        // nothing matches, subject_ and the tree stay as they were.
        const bool match = i < subjectButtonCount_ && b->text() == subject;
        b->setChecked(match);
        if (match) {
            subject_ = subject;
            fillTestTree();
        }
    }
    showNoData();
}

// Rebuilds the tree from the folders as dates, then tests, then cards. on_treeWidget_itemClicked
// tells these levels apart by counting parents, so the nesting must not change without it.
void MainDialog::fillTestTree()
{
    treeWidget->clear();
    redoTest->setEnabled(false);
    QTreeWidgetItem *select = nullptr;
    for (const quiz::DateEntry &date : folders_.tree(subject_)) {
        auto *dateItem = new QTreeWidgetItem(treeWidget, QStringList{date.name});
        dateItem->setForeground(0, Qt::black);
        for (const quiz::TestEntry &test : date.tests) {
            auto *testItem = new QTreeWidgetItem(dateItem, QStringList{test.name});
            testItem->setForeground(0, Qt::darkMagenta);
            // Both parts are compared because the same test name can occur under several dates.
            if (date.name == date_ && test.name == testName_)
                select = testItem;
            for (const QString &card : test.cards) {
                auto *cardItem = new QTreeWidgetItem(testItem, QStringList{card});
                cardItem->setForeground(0, Qt::blue);
            }
        }
    }
    if (select) {
        treeWidget->setCurrentItem(select);
        // Selecting an item in code does not emit itemClicked, so the steps of a click are done
        // here. The forced load rereads results.xls even if its path is the one loaded last.
        openTest();
        loadResults(true);
    }
}

void MainDialog::on_treeWidget_itemClicked(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    QTreeWidgetItem *parent = item->parent();
    if (!parent) {
        date_ = item->text(0);
        showNoData();
        return;
    }
    loading_->show();
    // Gives the loading window a chance to paint before the file work below blocks the event loop.
    QApplication::processEvents();
    // The key first: the score table is coloured against this test's key.
    if (!parent->parent()) {
        testName_ = item->text(0);
        date_ = parent->text(0);
        openTest();
        loadResults(false);
        // If results.xls can't be loaded, loadResults leaves "No data!" in the info line. Opening
        // the test again, when both lists are there, restores its name and student count with a
        // checked count of 0.
        openTest();
    } else {
        selectedCard_ = item->text(0);
        testName_ = parent->text(0);
        date_ = parent->parent()->text(0);
        openTest();
        loadResults(false);
        // Comes after both loads: it takes the key from answers_ and the student's answers from
        // the cells of tableScore.
        showStudentAnswers();
        openTest();
    }
    redoTest->setEnabled(true);
    loading_->hide();
}

// Loads the test's own copies of the two lists into students_ and answers_, and needs both files.
// File names are appended directly, so testFolder has to end with a separator.
void MainDialog::openTest()
{
    const QString folder = testFolder();
    const QString studentsPath = folder + QStringLiteral("students.xls");
    const QString answersPath = folder + QStringLiteral("answers.xls");
    if (QFileInfo(studentsPath).isFile() && QFileInfo(answersPath).isFile()) {
        showListLoadMessage(loadStudentsList(students_, studentsPath));
        showListLoadMessage(loadAnswersList(answers_, answersPath));
        refreshTestInfo();
    } else {
        showNoData();
    }
}

// Fills the score table from results.xls and switches from the card view back to the table. The
// answers key must already be loaded, because cells are coloured while they are created.
void MainDialog::loadResults(bool forced)
{
    const QString path = testFolder() + QStringLiteral("results.xls");
    tableScore->show();
    tableScoreTitle->show();
    for (QWidget *w : {static_cast<QWidget *>(tableRightAnwsers), static_cast<QWidget *>(tableRightAnwsersTitle),
                       static_cast<QWidget *>(tableFilledAnswers), static_cast<QWidget *>(tableFilledAnswersTitile),
                       static_cast<QWidget *>(imageView_)})
        w->hide();
    // The table still holds this workbook, so showing it again is enough; forced is for callers
    // that need the file reread.
    if (path == lastResultsPath_ && !forced)
        return;
    lastResultsPath_ = path;
    resultsRowCount_ = 0;
    tableScore->clear();
    tableScore->setRowCount(0);
    tableScore->setColumnCount(0);
    if (!QFileInfo(path).isFile()) {
        showNoData();
        return;
    }
    const quiz::LoadedResults loaded = quiz::loadResultsWorkbook(path);
    if (!loaded.ok) {
        showNoData();
        return;
    }
    resultsRowCount_ = loaded.rows.size();
    QStringList headers{tr("Student ID"), tr("Name"), tr("Score"), tr("Mistakes")};
    // The first four columns are fixed and questions start at index 4, so c - 3 numbers them from
    // one. A workbook with 24 columns gets Q1 to Q20.
    for (int c = 4; c < loaded.columns; ++c)
        headers << tr("Q") + QString::number(c - 3);
    // Keeps room for the four fixed headers even if the workbook reports fewer columns.
    tableScore->setColumnCount(qMax(loaded.columns, 4));
    tableScore->setHorizontalHeaderLabels(headers);
    tableScore->setRowCount(loaded.rows.size());
    for (int r = 0; r < loaded.rows.size(); ++r) {
        for (int c = 0; c < loaded.rows[r].size(); ++c) {
            auto *item = new QTableWidgetItem(loaded.rows[r][c]);
            // matchesKey counts questions from zero, so column 4 is checked against entry 0 of the
            // key. A mismatch turns red, and showStudentAnswers later carries that colour over.
            if (c >= 4)
                item->setBackground(quiz::matchesKey(loaded.rows[r][c], answers_, c - 4) ? Qt::white : Qt::red);
            tableScore->setItem(r, c, item);
        }
    }
    fitScoreColumns();
    refreshTestInfo();
}

// Hides the widgets without emptying them, which lets loadResults show the same table again
// without reading the file.
void MainDialog::showNoData()
{
    testInfo->setText(tr("No data!"));
    for (QWidget *w : {static_cast<QWidget *>(tableRightAnwsers), static_cast<QWidget *>(tableRightAnwsersTitle),
                       static_cast<QWidget *>(tableFilledAnswers), static_cast<QWidget *>(tableFilledAnswersTitile),
                       static_cast<QWidget *>(tableScore), static_cast<QWidget *>(tableScoreTitle),
                       static_cast<QWidget *>(imageView_)})
        w->hide();
}

void MainDialog::refreshTestInfo()
{
    testInfo->setText(tr("Test Name:") + testName_ + QStringLiteral(", ") + tr("Students count:") +
                      QString::number(students_.count) + QStringLiteral(", ") + tr("Checked count:") +
                      QString::number(resultsRowCount_));
}

// Replaces the score table with one card: the key, the picture and the student's answers. The
// score table is only hidden, since its cells are the source for the answers below.
void MainDialog::showStudentAnswers()
{
    tableScore->hide();
    tableScoreTitle->hide();
    for (QWidget *w : {static_cast<QWidget *>(tableRightAnwsers), static_cast<QWidget *>(tableRightAnwsersTitle),
                       static_cast<QWidget *>(tableFilledAnswers), static_cast<QWidget *>(tableFilledAnswersTitile),
                       static_cast<QWidget *>(imageView_)})
        w->show();
    tableRightAnwsers->clear();
    tableRightAnwsers->setColumnCount(answers_.count);
    tableRightAnwsers->setRowCount(1);
    QStringList headers;
    for (int i = 0; i < answers_.count; ++i) {
        headers << tr("Q") + QString::number(i + 1);
        tableRightAnwsers->setColumnWidth(i, 45);
        tableRightAnwsers->setItem(0, i, new QTableWidgetItem(answers_.answers[size_t(i)]));
    }
    tableRightAnwsers->setHorizontalHeaderLabels(headers);

    imageScene_->loadImage(testFolder() + selectedCard_ + QStringLiteral(".jpg"));
    fitCardView();

    // Subtracts the four fixed columns, so 24 columns give 20 questions. An empty table would give
    // -4, which qMax turns into 0.
    const int questions = qMax(0, tableScore->columnCount() - 4);
    tableFilledAnswers->clear();
    tableFilledAnswers->setColumnCount(questions);
    tableFilledAnswers->setRowCount(1);
    headers.clear();
    for (int i = 0; i < questions; ++i) {
        headers << tr("Q") + QString::number(i + 1);
        tableFilledAnswers->setColumnWidth(i, 45);
    }
    tableFilledAnswers->setHorizontalHeaderLabels(headers);
    // The card file names the row: "<name>.jpg", or "<name>_<number>.jpg"
    // for a shared name or a number outside the list.
    QVector<QStringList> rows;
    for (int r = 0; r < tableScore->rowCount(); ++r) {
        // A cell that was not filled has no item; an empty string stands in, so that rows keeps
        // the same indexes as the table.
        const QTableWidgetItem *id = tableScore->item(r, 0);
        const QTableWidgetItem *name = tableScore->item(r, 1);
        rows << QStringList{id ? id->text() : QString(), name ? name->text() : QString()};
    }
    const int row = quiz::rowOfCardFile(students_, rows, selectedCard_);
    // With a negative row the answers stay blank under their headers. The cells are copied because
    // an item can belong to only one table, and the copy keeps its red or white background.
    if (row >= 0)
        for (int i = 0; i < questions; ++i)
            if (const QTableWidgetItem *cell = tableScore->item(row, 4 + i))
                tableFilledAnswers->setItem(0, i, new QTableWidgetItem(*cell));
}

void MainDialog::fitCardView()
{
    const double w = imageView_->width(), h = imageView_->height();
    const double sw = imageScene_->width(), sh = imageScene_->height();
    // A card that did not load has no size to fit.
    if (w <= 2 || h <= 2 || sw <= 0 || sh <= 0)
        return;
    // Fits the whole card, limited by the tighter side, with two pixels to spare. A 1002x602 view
    // is relatively wider than a 1600x1200 card, so height decides: 600 / 1200 = 0.5, and the card
    // takes 800 of the 1000 pixels in width.
    const double scale = (w / h > sw / sh) ? (h - 2) / sh : (w - 2) / sw;
    imageView_->applyScale(scale);
    imageView_->setZoom(scale);
}

// Turns a folder error into a warning box; a result without error shows nothing. existsText is
// used for Exists alone, so callers that can't meet it may pass an empty string. A new FolderError
// value needs its own case, or the box would have no text.
void MainDialog::warnFolder(const quiz::FolderResult &result, const QString &existsText)
{
    QString text;
    switch (result.error) {
    case quiz::FolderError::None:
        return;
    case quiz::FolderError::Exists:
        text = existsText;
        break;
    case quiz::FolderError::InvalidName:
        text = tr("The name can't be used as a folder name: '") + result.detail +
               tr("'! Please don't use \\ / or .. in it.");
        break;
    case quiz::FolderError::NotFound:
        text = tr("Can't find the file or folder '") + result.detail + QStringLiteral("'!");
        break;
    case quiz::FolderError::CreateFailed:
        text = tr("Can't create the folder '") + result.detail + QStringLiteral("'!");
        break;
    case quiz::FolderError::CopyFailed:
        text = tr("Can't copy the file '") + result.detail + QStringLiteral("'!");
        break;
    case quiz::FolderError::RemoveFailed:
        text = tr("Can't remove the folder '") + result.detail + QStringLiteral("'!");
        break;
    }
    platform::prompter().warning(this, tr("Warning"), text);
}

bool MainDialog::addSubject(const QString &name)
{
    QStringList builtIn;
    for (int i = 0; i < 9; ++i)
        builtIn << subjectButtons_[i]->text();
    const quiz::FolderResult result = folders_.addSubject(name, builtIn);
    if (!result.ok()) {
        warnFolder(result, tr("This subject already exists!"));
        return false;
    }
    // Rereads the subjects from the folders instead of filling one button, so order and count come
    // from one place.
    loadCustomSubjects();
    return true;
}

bool MainDialog::deleteSubject(const QString &name)
{
    const QMessageBox::StandardButton answer = platform::prompter().question(
        this, tr("Warning"),
        tr("The all tests and data in subject '") + folders_.root() + name + tr("' will delete! Are you sure?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    const quiz::FolderResult result = folders_.removeSubject(name);
    // A folder that is already gone counts as deleted, since the subject is to disappear either
    // way.
    if (!result.ok() && result.error != quiz::FolderError::NotFound) {
        warnFolder(result, QString());
        // A removal may fail partway, so the buttons are matched again with what the folders now
        // hold.
        loadCustomSubjects();
        return false;
    }
    loadCustomSubjects();
    // The deleted subject was the open one, so the window moves to a built-in subject that can't
    // be deleted from the list.
    if (name == subject_)
        updateSubjectButtons(btnChinese->text());
    return true;
}

void MainDialog::runTestDialog(bool redo)
{
    DoTestDialog dialog(*this);
    dialog.setFixedSize(549, 238);
    dialog.setWindowTitle(redo ? redoTest->text() : newTest->text());
    if (redo)
        dialog.presetForRedo();
    // Blocks until the dialog ends, so the local object outlives its use. Checking started from
    // the dialog also runs inside this call.
    dialog.exec();
}

void MainDialog::on_newTest_clicked()
{
    runTestDialog(false);
}

void MainDialog::on_redoTest_clicked()
{
    runTestDialog(true);
}

void MainDialog::on_printAnswerCards_clicked()
{
    const QString folder = QDir(programDir()).filePath(QStringLiteral("answercard"));
    // Without a file manager nothing opens: the teacher is told where the
    // cards are, once the desktop's handler has given up (it may take many
    // seconds; the window goes on meanwhile).
    QPointer<MainDialog> self(this);
    auto tell = [self, folder](bool opened) {
        if (opened || !self)
            return;
        platform::prompter().information(self, self->printAnswerCards->text(),
                                         tr("No file manager opened the folder of the answer cards. The cards to "
                                            "print are in:") +
                                             QLatin1Char('\n') + QDir::toNativeSeparators(folder));
    };
    // Without an opener nothing will report back, so the failure message is shown at once.
    if (services_.openUrl)
        services_.openUrl(QUrl::fromLocalFile(folder), tell);
    else
        tell(false);
}

void MainDialog::on_resultsAnalysis_clicked()
{
    // Counts the rows in the table, whether or not it is visible at the moment.
    if (tableScore->rowCount() < 1) {
        platform::prompter().warning(this, tr("Warning"), tr("No test results"));
        return;
    }
    ErrorAnalysisDialog dialog(tableScore, this);
    dialog.setWindowTitle(testName_);
    dialog.exec();
}

void MainDialog::on_pushButton_7_clicked()
{
    // The dialog has a parent and is also held by a unique_ptr. Deleting it here detaches it from
    // the parent, so it is freed once, when the slot ends.
    auto about = makeQuizAbout(this);
    about->exec();
}
