// The document dialogs offscreen: the multi-page PDF dialog with a recording
// PDF writer and with the real one, the colour dialog on a fake window, the
// identity-card register on a temporary database with the simulated reader,
// and the hidden invoice form of the main window.
#include "DialogTestSupport.h"
#include "WindowFixture.h"

#include "scanner/ColorDialog.h"
#include "scanner/DialogFaPiao.h"
#include "scanner/DiagramScene.h"
#include "scanner/DialogIDCard.h"
#include "scanner/ModeTables.h"
#include "scanner/QMultiPDF_Dialog.h"

#include "scanner_core/ColourAdjust.h"
#include "scanner_core/IdCardReader.h"
#include "scanner_core/MultiPdfConversion.h"
#include "scanner_core/PageWriter.h"

#include "presenter/QImageView.h"
#include "presenter/QMutilPdfImageScene.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using dialog_test::dragSlider;
using dialog_test::writeTestPicture;

namespace {

// Finds a descendant by its object name. A missing widget is noted with EXPECT, since the fatal
// ASSERT macros need a function that returns void; the null pointer then goes back to the caller,
// so a name must exist in the form before the result is used.
template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Presses and releases the left button at the widget's centre. The button's slot runs inside this
// call, so answers for the prompter have to be queued before the click, and a conversion started
// by it has ended when it returns. The ASSERT leaves this helper alone: the calling test goes on.
void click(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
}

// Reads the name column from top to bottom, so that one list compare checks both the order and the
// number of rows. Each row needs an item in column 0.
QStringList tableNames(QTableWidget *t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, 0)->text();
    return out;
}

// Records the writer calls and what the dialog's label read at each page.
struct RecordingSink : scanner::PdfPageSink {
    // May stay null; then the label texts are not collected and the calls alone are recorded.
    QLabel *label = nullptr;
    QStringList calls;
    QStringList labels;
    // Runs in the middle of a conversion, from inside the page call and after that call is
    // recorded. A hook that counts "add" therefore sees 1 on the first page, which is how the
    // tests act once and not again on later pages.
    std::function<void()> onAdd;
    // What the page and save calls report to the converter. Setting one to false plays a failing
    // writer without a damaged file or a full disk.
    bool addResult = true;
    bool saveResult = true;
    bool begin(float, float) override
    {
        calls << "begin";
        return true;
    }
    bool addJpegFile(const QString &) override
    {
        calls << "add";
        if (label)
            labels << label->text();
        if (onAdd)
            onAdd();
        return addResult;
    }
    bool save(const QString &path) override
    {
        // Keeps the file name without its folder, so that expected lists such as "save out.pdf" do
        // not depend on the temporary directory.
        calls << "save " + QFileInfo(path).fileName();
        return saveResult;
    }
    void discard() override { calls << "discard"; }
};

// Texts of the messages shown so far, in the order they were asked. A test can compare the whole
// conversation at once, which also catches a message too many.
QStringList messageTexts(const platform::ScriptedPrompter &p)
{
    QStringList out;
    for (const platform::MessageRequest &m : p.messages())
        out << m.text;
    return out;
}

// Common ground of the PDF dialog tests: messages and file choosers are answered by the scripted
// prompter, finished files go to a recording launcher and pages to the recording sink. The
// prompter is declared before the scope that refers to it, so it is destroyed after that scope.
struct PdfDialogTest : ::testing::Test {
    scanner_test::TempUserFolders folders;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
    scanner_test::RecordingLauncher opener;
    QTemporaryDir dir;
    RecordingSink sink;
    // The context holds plain pointers to the fixture's launcher and sink, so both must outlive
    // the dialog; dialogs are locals of the test bodies, which end first. Output and scratch files
    // share one temporary folder, where the tests can look for leftovers.
    MultiPdfContext context()
    {
        MultiPdfContext c;
        c.currentFolder = dir.path();
        c.tempFolder = dir.path();
        c.opener = &opener;
        c.sink = &sink;
        return c;
    }
    // Writes n pictures that differ in width: p0.png is 40x30, p1.png 50x30, p2.png 60x30. The
    // size of the preview scene thus tells which row is being shown.
    QStringList pictures(int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << writeTestPicture(dir.path(), QString("p%1.png").arg(i), QSize(40 + 10 * i, 30), Qt::white);
        return out;
    }
};

}  // namespace

// Pins the texts, size and position of the form and how the rows are filled: name, check mark and
// tool tip in column 0, full path in column 1. The preview goes from 40x30 to 60x30 when the
// current row changes from 0 to 2, because the third picture is 40 + 2 * 10 wide.
TEST_F(PdfDialogTest, FormTextsAndRows)
{
    QMultiPDF_Dialog dialog(dir.filePath("out.pdf"), pictures(3), nullptr, context());
    EXPECT_EQ(child<QPushButton>(&dialog, "pushButton")->text(), "Add Picture");
    EXPECT_EQ(child<QPushButton>(&dialog, "pushButton_4")->text(), "ReMove");
    EXPECT_EQ(child<QPushButton>(&dialog, "pushButton_7")->text(), "...");
    EXPECT_EQ(child<QPushButton>(&dialog, "pushButton_6")->text(), "Close");
    EXPECT_EQ(child<QLabel>(&dialog, "label")->text(), "Convert to PDF");
    EXPECT_EQ(child<QLineEdit>(&dialog, "lineEdit")->text(), dir.filePath("out.pdf"));
    EXPECT_EQ(dialog.size(), QSize(800, 550));
    EXPECT_EQ(dialog.y(), 50);
    QTableWidget *t = child<QTableWidget>(&dialog, "tableWidget");
    EXPECT_EQ(tableNames(t), QStringList({"p0.png", "p1.png", "p2.png"}));
    EXPECT_EQ(t->item(1, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(t->item(1, 0)->toolTip(), dir.filePath("p1.png"));
    EXPECT_EQ(t->item(1, 1)->text(), dir.filePath("p1.png"));
    EXPECT_EQ(t->currentRow(), 0);
    EXPECT_EQ(dialog.previewScene()->sceneRect().size(), QSizeF(40, 30));
    t->setCurrentCell(2, 0);
    EXPECT_EQ(dialog.previewScene()->sceneRect().size(), QSizeF(60, 30)) << "the current row is previewed";
}

// Moves and removals are checked in the table and, at the end, in the dialog's own picture list,
// because the two have to stay in step. Moving past either end, or with no current row, must leave
// the order as it is.
TEST_F(PdfDialogTest, UpDownRemoveByTheButtons)
{
    QMultiPDF_Dialog dialog(dir.filePath("out.pdf"), pictures(4), nullptr, context());
    QTableWidget *t = child<QTableWidget>(&dialog, "tableWidget");
    QPushButton *up = child<QPushButton>(&dialog, "pushButton_2");
    QPushButton *down = child<QPushButton>(&dialog, "pushButton_3");
    click(up);  // on the first row
    EXPECT_EQ(tableNames(t), QStringList({"p0.png", "p1.png", "p2.png", "p3.png"}));
    // The unticked p0 is the marker for the moves that follow: after one step down it sits in row
    // 1 and must still be unticked, so the check state belongs to the row's data and not to its
    // position.
    t->item(0, 0)->setCheckState(Qt::Unchecked);
    click(down);
    EXPECT_EQ(tableNames(t), QStringList({"p1.png", "p0.png", "p2.png", "p3.png"}));
    EXPECT_EQ(t->currentRow(), 1);
    EXPECT_EQ(t->item(1, 0)->checkState(), Qt::Unchecked) << "the check mark moves with the row";
    t->setCurrentCell(3, 0);
    click(down);  // on the last row
    EXPECT_EQ(tableNames(t), QStringList({"p1.png", "p0.png", "p2.png", "p3.png"}));
    click(up);
    EXPECT_EQ(tableNames(t), QStringList({"p1.png", "p0.png", "p3.png", "p2.png"}));
    EXPECT_EQ(t->currentRow(), 2);
    // Clears the current cell, so currentRow() is -1; the button must not take that as an index.
    t->setCurrentCell(-1, -1);
    click(down);  // no current row
    EXPECT_EQ(tableNames(t), QStringList({"p1.png", "p0.png", "p3.png", "p2.png"}));

    t->clearSelection();
    t->selectRow(0);
    // In this mode selectRow adds to the selection instead of replacing it. Rows 0 and 2 are then
    // selected together, and removing them from p1, p0, p3, p2 leaves p0, p2. Removing by indexes
    // taken before the first removal would hit the wrong second row.
    t->setSelectionMode(QAbstractItemView::MultiSelection);
    t->selectRow(2);
    click(child<QPushButton>(&dialog, "pushButton_4"));
    EXPECT_EQ(tableNames(t), QStringList({"p0.png", "p2.png"}));
    EXPECT_FALSE(dialog.pictureList().rows()[0].checked);
    ASSERT_GE(t->currentRow(), 0);
    // The expected size is taken from whichever row is current after the removal, so the test
    // demands that preview and current row agree without fixing which row that is.
    EXPECT_EQ(dialog.previewScene()->sceneRect().size(),
              QSizeF(QImageReader(dialog.pictureList().rows()[t->currentRow()].path).size()))
        << "the preview follows the current row after a removal";
    // Emptying the list in one go must leave neither table rows nor entries in the picture list.
    t->selectAll();
    click(child<QPushButton>(&dialog, "pushButton_4"));
    EXPECT_EQ(t->rowCount(), 0);
    EXPECT_EQ(dialog.pictureList().count(), 0);
}

TEST_F(PdfDialogTest, NameHeaderSortsBothWaysAcrossDialogs)
{
    const QStringList files = {writeTestPicture(dir.path(), "b.png", {10, 10}, Qt::red),
                               writeTestPicture(dir.path(), "c.png", {10, 10}, Qt::red),
                               writeTestPicture(dir.path(), "a.png", {10, 10}, Qt::red)};
    // The sort direction is kept outside the dialog and survives it, so earlier tests may have
    // left either value. It is read first and the expectations follow from it: starting at false,
    // the first dialog sorts to a, b, c and the second one to c, b, a.
    const bool descending = scanner::multiPdfSortDescending();
    const QStringList up = {"a.png", "b.png", "c.png"};
    const QStringList down = {"c.png", "b.png", "a.png"};
    {
        QMultiPDF_Dialog dialog(dir.filePath("out.pdf"), files, nullptr, context());
        QTableWidget *t = child<QTableWidget>(&dialog, "tableWidget");
        dialog.show();
        QHeaderView *h = t->horizontalHeader();
        // The click on the path header comes first: it must neither reorder the rows nor use up a
        // change of direction, or the following click on the name header would sort the other way.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(h->sectionViewportPosition(1) + 3, h->height() / 2));
        EXPECT_EQ(tableNames(t), QStringList({"b.png", "c.png", "a.png"})) << "the path column does not sort";
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(h->sectionViewportPosition(0) + 3, h->height() / 2));
        EXPECT_EQ(tableNames(t), descending ? down : up);
    }
    // A new dialog starts from the same unsorted files. Its first header click sorts opposite to
    // the last one in the closed dialog, which shows that the direction is shared between dialogs.
    QMultiPDF_Dialog second(dir.filePath("out.pdf"), files, nullptr, context());
    second.show();
    QHeaderView *h = child<QTableWidget>(&second, "tableWidget")->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(h->sectionViewportPosition(0) + 3, h->height() / 2));
    EXPECT_EQ(tableNames(child<QTableWidget>(&second, "tableWidget")), descending ? up : down);
}

// A chosen name that already ends in .pdf in any mix of cases is kept as typed, "/x/Report.PdF"
// for example, while "/x/report" becomes "/x/report.pdf". A cancelled chooser must keep the former
// path instead of clearing it.
TEST_F(PdfDialogTest, OutputChooserAppendsPdfWithoutRegardToCase)
{
    QMultiPDF_Dialog dialog(dir.filePath("out.pdf"), pictures(1), nullptr, context());
    QLineEdit *path = child<QLineEdit>(&dialog, "lineEdit");
    prompter.answerFiles({"/x/Report.PdF"});
    click(child<QPushButton>(&dialog, "pushButton_7"));
    EXPECT_EQ(path->text(), "/x/Report.PdF");
    prompter.answerFiles({"/x/report"});
    click(child<QPushButton>(&dialog, "pushButton_7"));
    EXPECT_EQ(path->text(), "/x/report.pdf");
    prompter.cancelFiles();
    click(child<QPushButton>(&dialog, "pushButton_7"));
    EXPECT_EQ(path->text(), "/x/report.pdf");
    ASSERT_EQ(prompter.fileRequests().size(), 3);
    EXPECT_EQ(prompter.fileRequests()[0].caption, "Convert to PDF");
    EXPECT_EQ(prompter.fileRequests()[0].filter, "PDF files (*.pdf)");
    EXPECT_EQ(prompter.fileRequests()[0].dir, dir.path());

    // One row is there from the start and the same file is given twice, hence 1 + 2 = 3 rows: the
    // list does not weed out duplicates.
    prompter.answerFiles({dir.filePath("p0.png"), dir.filePath("p0.png")});
    click(child<QPushButton>(&dialog, "pushButton"));
    EXPECT_EQ(dialog.pictureList().count(), 3) << "added pictures are appended, duplicates included";
    EXPECT_EQ(prompter.fileRequests().last().filter, "Images (*.png *.bmp *.jpg *.jpeg *.tif *.tiff)");
}

// Follows a whole conversion from inside the writer's page call, the one place where the busy
// state can be seen, and then checks that the dialog has gone back to its idle texts and an
// enabled table.
TEST_F(PdfDialogTest, ProgressAndCheckedRowsThroughTheWriter)
{
    QMultiPDF_Dialog dialog(dir.filePath("out.pdf"), pictures(4), nullptr, context());
    sink.label = child<QLabel>(&dialog, "label");
    QPushButton *start = child<QPushButton>(&dialog, "pushButton_5");
    sink.onAdd = [&] {
        EXPECT_TRUE(dialog.isConverting());
        EXPECT_FALSE(start->isVisible() && dialog.isVisible());
        EXPECT_EQ(child<QPushButton>(&dialog, "pushButton_6")->text(), "Cancel");
        EXPECT_FALSE(child<QTableWidget>(&dialog, "tableWidget")->isEnabled());
    };
    click(start);
    // The label is read while a page is being handed over, before that page counts as done. With
    // four pages it shows 0/4, 1/4, 2/4 and 3/4, so 100% does not turn up in this list.
    EXPECT_EQ(sink.labels, QStringList({"Converting ...   0%", "Converting ...   25%", "Converting ...   50%",
                                        "Converting ...   75%"}));
    EXPECT_EQ(sink.calls, QStringList({"begin", "add", "add", "add", "add", "save out.pdf"}));
    EXPECT_EQ(child<QLabel>(&dialog, "label")->text(), "Convert to PDF");
    EXPECT_EQ(child<QPushButton>(&dialog, "pushButton_6")->text(), "Close");
    EXPECT_TRUE(child<QTableWidget>(&dialog, "tableWidget")->isEnabled());
    EXPECT_EQ(messageTexts(prompter), QStringList({"Convertion finished !"}));
    EXPECT_EQ(prompter.messages()[0].title, "Convertion finished !");
    EXPECT_EQ(opener.opened, QList<QUrl>({QUrl::fromLocalFile(dir.filePath("out.pdf"))}));

    // Unchecked rows give no page; none checked gives no writer call and no "finished".
    QTableWidget *t = child<QTableWidget>(&dialog, "tableWidget");
    for (int r = 0; r < 4; ++r)
        t->item(r, 0)->setCheckState(Qt::Unchecked);
    // Forgets the calls of the first run, so that the empty list below speaks for the second run
    // alone. The launcher is not cleared: its size staying at 1 shows that nothing more was
    // opened.
    sink.calls.clear();
    click(start);
    EXPECT_TRUE(sink.calls.isEmpty());
    EXPECT_EQ(messageTexts(prompter).last(), "No picture is checked: no PDF file was written.");
    EXPECT_EQ(opener.opened.size(), 1);
}

// The two conditions are tried one at a time: no rows with a valid path, then one row with an
// empty path. In both cases Start returns in silence, without a writer call and without a message.
TEST_F(PdfDialogTest, StartDoesNothingWithoutRowsOrPath)
{
    QMultiPDF_Dialog empty(dir.filePath("out.pdf"), {}, nullptr, context());
    click(child<QPushButton>(&empty, "pushButton_5"));
    QMultiPDF_Dialog noPath(QString(), pictures(1), nullptr, context());
    click(child<QPushButton>(&noPath, "pushButton_5"));
    EXPECT_TRUE(sink.calls.isEmpty());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(PdfDialogTest, CancelAfterAPageWritesNothing)
{
    QMultiPDF_Dialog dialog(dir.filePath("out.pdf"), pictures(3), nullptr, context());
    dialog.setWindowTitle("Convert to Multil pages PDF");
    // The answers are used in the order they are queued: Yes for the question whether to cancel,
    // Ok for the notice that follows.
    prompter.answerMessage(QMessageBox::Yes);
    prompter.answerMessage(QMessageBox::Ok);
    // During the conversion this button reads "Cancel" and not "Close". It is clicked from inside
    // the first page call, so the question is asked and answered before that call returns. The
    // converter then stops before page two and discards the document, which gives begin, add,
    // discard and no save.
    sink.onAdd = [&] {
        if (sink.calls.count("add") == 1)
            click(child<QPushButton>(&dialog, "pushButton_6"));
    };
    click(child<QPushButton>(&dialog, "pushButton_5"));
    EXPECT_EQ(sink.calls, QStringList({"begin", "add", "discard"}));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0].text, "Do you want to cancel the convertion ?");
    EXPECT_EQ(prompter.messages()[0].title, "Convert to Multil pages PDF");
    EXPECT_EQ(prompter.messages()[1].text, "Convertion be canceled !");
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(dialog.isConverting());
}

// Escape would normally reject a dialog. While pages are being written it has to take the same
// road as the Cancel button, and the answer No must let both pages and the save go through.
TEST_F(PdfDialogTest, EscapeWhileConvertingAsksToCancel)
{
    QMultiPDF_Dialog dialog(dir.filePath("out.pdf"), pictures(2), nullptr, context());
    dialog.show();
    prompter.answerMessage(QMessageBox::No);
    // The key is sent on the first page alone, so that the single queued No is enough for the
    // whole run.
    sink.onAdd = [&] {
        if (sink.calls.count("add") == 1)
            QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    click(child<QPushButton>(&dialog, "pushButton_5"));
    EXPECT_TRUE(dialog.isVisible()) << "Escape during the conversion does not close the dialog";
    EXPECT_EQ(sink.calls, QStringList({"begin", "add", "add", "save out.pdf"})) << "No: the conversion goes on";
    EXPECT_EQ(prompter.messages()[0].text, "Do you want to cancel the convertion ?");
}

// A picture that cannot be decoded must not end the conversion. It is placed first, so the
// readable page after it proves that the run goes on: one "add" for two rows. The report naming
// the bad file comes before the "finished" message.
TEST_F(PdfDialogTest, UnreadablePictureIsReported)
{
    QFile bad(dir.filePath("bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("garbage");
    bad.close();
    QStringList files = pictures(1);
    files.prepend(bad.fileName());
    QMultiPDF_Dialog dialog(dir.filePath("out.pdf"), files, nullptr, context());
    click(child<QPushButton>(&dialog, "pushButton_5"));
    EXPECT_EQ(sink.calls, QStringList({"begin", "add", "save out.pdf"}));
    const QStringList texts = messageTexts(prompter);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(bad.fileName()));
    EXPECT_EQ(texts[1], "Convertion finished !");
}

TEST_F(PdfDialogTest, FinishedOnlyWhenAFileWasWritten)
{
    // Each case converts the same two pictures with other writer results. When both pages are
    // refused nothing is worth saving, so the third case ends in "discard" even though its save
    // would succeed, and the message names both pictures.
    const struct {
        bool addResult;
        bool saveResult;
        const char *calls;
        const char *message;
    } cases[] = {
        {true, true, "begin add add save out.pdf", "Convertion finished !"},
        {true, false, "begin add add save out.pdf", "The PDF file could not be written:\n%1/out.pdf"},
        {false, true, "begin add add discard", "No picture could be added: no PDF file was written.\n"
                                               "These pictures could not be added:\n%1/p0.png\n%1/p1.png"},
    };
    const QStringList files = pictures(2);
    for (const auto &c : cases) {
        // Sink and prompter are made anew for each case, and the inner scope takes the place of
        // the fixture's prompter until the end of the loop body. Calls and messages of one case
        // cannot leak into the next.
        RecordingSink fresh;
        fresh.addResult = c.addResult;
        fresh.saveResult = c.saveResult;
        MultiPdfContext ctx = context();
        ctx.sink = &fresh;
        platform::ScriptedPrompter own;
        platform::ScopedPrompter ownScope(own);
        opener.opened.clear();
        QMultiPDF_Dialog dialog(dir.filePath("out.pdf"), files, nullptr, ctx);
        click(child<QPushButton>(&dialog, "pushButton_5"));
        EXPECT_EQ(fresh.calls.join(' '), QString(c.calls));
        // The %1 marks stand for the temporary folder; arg() replaces every one of them, so the
        // third text gets its two paths from a single argument. A text without a mark stays as it
        // is.
        EXPECT_EQ(messageTexts(own), QStringList({QString(c.message).arg(dir.path())}));
        const bool written = c.addResult && c.saveResult;
        EXPECT_EQ(opener.opened.size(), written ? 1 : 0) << "only a written file is opened";
    }
}

// Runs the dialog through the real writer and reads the result back with a separate program. The
// three pictures come in three formats and three shapes, so a lost, repeated or swapped page shows
// in the sizes.
TEST_F(PdfDialogTest, RealPdfFromTheDialog)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    MultiPdfContext c = context();
    c.sink = nullptr;  // the process's writer
    const QStringList files = {writeTestPicture(dir.path(), "one.png", {200, 100}, Qt::red),
                               writeTestPicture(dir.path(), "two.jpg", {80, 160}, Qt::green),
                               writeTestPicture(dir.path(), "three.bmp", {50, 50}, Qt::blue)};
    QMultiPDF_Dialog dialog(dir.filePath("book.pdf"), files, nullptr, c);
    click(child<QPushButton>(&dialog, "pushButton_5"));
    QProcess p;
    // With a page range given, pdfinfo prints a size line for each page. The sizes are in points
    // and equal the pictures' pixels: 200x100 pixels give a page of 200 x 100 pts.
    p.start("pdfinfo", {"-f", "1", "-l", "3", dir.filePath("book.pdf")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\b"))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+1 size:\\s+200 x 100 pts"))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+2 size:\\s+80 x 160 pts"))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+3 size:\\s+50 x 50 pts"))) << qPrintable(info);
    // The temporary folder of the context is this same directory, so a scratch picture left behind
    // would be found here.
    EXPECT_FALSE(QFile::exists(dir.filePath("tt.jpg")));
}

// The dialog lets events through between pages: a page job's PDF written
// meanwhile (as the after-capture jobs do on this thread) has a document of
// its own and leaves the dialog's pages alone.
TEST_F(PdfDialogTest, PageWrittenMidConversionKeepsBothDocuments)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    MultiPdfContext c = context();
    c.sink = nullptr;  // the dialog's own writer
    const QStringList files = {writeTestPicture(dir.path(), "one.png", {200, 100}, Qt::red),
                               writeTestPicture(dir.path(), "two.jpg", {80, 160}, Qt::green),
                               writeTestPicture(dir.path(), "three.bmp", {50, 50}, Qt::blue)};
    QMultiPDF_Dialog dialog(dir.filePath("book.pdf"), files, nullptr, c);
    int jobs = 0;
    QString jobError;
    QTimer job;
    // An interval of 0 makes the timer fire whenever events are processed, so the job gets its
    // turn in the gaps between the dialog's pages.
    job.setInterval(0);
    QPushButton *close = child<QPushButton>(&dialog, "pushButton_6");
    // The button's text is the sign that a conversion is under way. Passes before it starts are
    // ignored, so that each job really falls between the first and the last page of the book.
    QObject::connect(&job, &QTimer::timeout, [&] {
        // One page job per pass of the dialog's loop while it converts, each
        // its own file.
        if (close->text() != "Cancel")
            return;
        // This size is shared with none of the dialog's pages, so a page that ended up in the
        // wrong document could be told by its size.
        QImage page(120, 90, QImage::Format_RGB32);
        page.fill(Qt::darkCyan);
        const QString name = dir.filePath(QString("job%1.pdf").arg(++jobs));
        if (!scanner::SaveImageToPDF(page, name, dir.path(), 80, &jobError))
            job.stop();
        // Two jobs are enough, and a failed one ends the series early; the checks on the count and
        // on the error text below then report it.
        if (jobs == 2)
            job.stop();
    });
    job.start();
    click(child<QPushButton>(&dialog, "pushButton_5"));
    // The click above returned when the conversion was over; the timer must not fire again during
    // the waits for pdfinfo.
    job.stop();
    ASSERT_EQ(jobs, 2) << "the jobs ran while the dialog converted";
    EXPECT_EQ(close->text(), "Close");
    EXPECT_TRUE(jobError.isEmpty()) << qPrintable(jobError);
    const auto info = [](const QString &pdf) {
        QProcess p;
        p.start("pdfinfo", {"-f", "1", "-l", "3", pdf});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString book = info(dir.filePath("book.pdf"));
    EXPECT_TRUE(book.contains(QRegularExpression("Pages:\\s+3\\b"))) << qPrintable(book);
    EXPECT_TRUE(book.contains(QRegularExpression("Page\\s+2 size:\\s+80 x 160 pts"))) << qPrintable(book);
    for (const QString name : {"job1.pdf", "job2.pdf"}) {
        const QString single = info(dir.filePath(name));
        EXPECT_TRUE(single.contains(QRegularExpression("Pages:\\s+1\\b"))) << qPrintable(name + single);
        EXPECT_TRUE(single.contains(QRegularExpression("Page\\s+1 size:\\s+120 x 90 pts"))) << qPrintable(single);
    }
    EXPECT_EQ(messageTexts(prompter), QStringList({"Convertion finished !"}));
    // Hidden files are listed too, because entryList leaves out names with a leading dot unless it
    // is asked for them.
    EXPECT_TRUE(QDir(dir.path()).entryList({"tt*"}, QDir::Files | QDir::Hidden).isEmpty())
        << "no scratch picture is left";
}

// Without a picture there is no size to divide by, so the view must keep its identity transform
// and a zoom of exactly 1.
TEST_F(PdfDialogTest, FitToViewLeavesTheTransformWithoutAPicture)
{
    QMultiPDF_Dialog empty(dir.filePath("out.pdf"), {}, nullptr, context());
    empty.show();
    empty.FitToView();
    EXPECT_TRUE(empty.previewView()->transform().isIdentity());
    EXPECT_DOUBLE_EQ(empty.previewView()->zoom(), 1.0);

    QMultiPDF_Dialog one(dir.filePath("out.pdf"), {writeTestPicture(dir.path(), "big.png", {2000, 1000}, Qt::red)},
                         nullptr, context());
    one.show();
    one.FitToView();
    const QImageView *v = one.previewView();
    const double w = v->width(), h = v->height();
    // The picture is 2000x1000, so its sides are as 2 to 1. A view wider than that is limited by
    // its height, any other by its width, each less 2 pixels. A view of 402x302 has the ratio
    // 1.33, so the zoom is 400 / 2000 = 0.2.
    const double want = w / h > 2.0 ? (h - 2) / 1000.0 : (w - 2) / 2000.0;
    EXPECT_NEAR(v->zoom(), want, 1e-9);
    EXPECT_NEAR(v->transform().m11(), want, 1e-9);
}

// --- colour dialog ---------------------------------------------------------

namespace {

// Takes the place of the main window for the colour dialog. The dialog works on this host by
// reference, so what it shows can be read at once from the picture, and the counter tells how many
// steps were recorded for undoing.
struct FakeColourHost : ColorDialogHost {
    QPixmap picture;
    int editSteps = 0;
    QPixmap shownPicture() const override { return picture; }
    void showPicture(const QPixmap &p) override { picture = p; }
    void addEditStep() override { ++editSteps; }
};

// Red rises by 15 per column up to 225 and green by 20 per row up to 220, so no channel passes
// 255. The colours are unlike each other and not gray, which lets every adjustment leave a visible
// difference.
QImage colourSample()
{
    QImage img(16, 12, QImage::Format_RGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            img.setPixel(x, y, qRgb(x * 15, y * 20, 100));
    return img;
}

// A pixmap may hand back its image in another pixel format than the one it was made from. Bringing
// both sides to RGB32 makes the compare one of colours and not of storage.
QImage rgbOf(const QPixmap &p)
{
    return p.toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// Follows one dialog from its neutral start to Cancel. Neutral is 0 for brightness and saturation
// but 10 for contrast. A key press moves a slider and its label without touching the picture; the
// picture changes when the mouse lets the slider go.
TEST(ColorDialogTest, OpensNeutralAndAppliesOnRelease)
{
    FakeColourHost host;
    host.picture = QPixmap::fromImage(colourSample());
    ColorDialog dialog(host);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
    EXPECT_EQ(dialog.windowTitle(), "Color Setting");
    EXPECT_EQ(dialog.size(), QSize(574, 231));
    Ui_ColorDialog *ui = dialog.form();
    EXPECT_EQ(ui->label_Light->text(), "0");
    EXPECT_EQ(ui->label_Con->text(), "10");
    EXPECT_EQ(ui->label_Sat->text(), "0");
    EXPECT_EQ(rgbOf(host.picture), colourSample()) << "opening changes nothing";

    // The keyboard changes the value and its label only.
    ui->SliderLight->setFocus();
    QTest::keyClick(ui->SliderLight, Qt::Key_Right);
    EXPECT_EQ(ui->label_Light->text(), "1");
    EXPECT_EQ(rgbOf(host.picture), colourSample());

    const int light = dragSlider(ui->SliderLight, 20);
    // The key press has already set the slider to 1, so a value above 1 is needed to show that the
    // drag itself moved it.
    ASSERT_GT(light, 1);
    EXPECT_EQ(ui->label_Light->text(), QString::number(light));
    // The expected pictures come from an adjuster built on the untouched sample. Passing the
    // slider value that the drag returned keeps the test independent of the slider's width in the
    // current style.
    scanner::ColourAdjuster reference(colourSample());
    EXPECT_EQ(rgbOf(host.picture), reference.brightness(light)->convertToFormat(QImage::Format_RGB32));

    const int contrast = dragSlider(ui->SliderContrast, 15);
    // At 10 the contrast is neutral, and the compare below would say nothing about the slider.
    ASSERT_NE(contrast, 10);
    EXPECT_EQ(rgbOf(host.picture), reference.contrast(contrast)->convertToFormat(QImage::Format_RGB32))
        << "only the last released slider shows";

    click(ui->pushButtonGray);
    EXPECT_TRUE(host.picture.toImage().isGrayscale());
    click(ui->pushButtonReverse);
    // Taken after the first of three clicks. Two more must lead back to it, so the compare is
    // between the first and the third click and does not depend on how the gray step before it
    // looked.
    const QImage reversedOnce = rgbOf(host.picture);
    click(ui->pushButtonReverse);
    click(ui->pushButtonReverse);
    EXPECT_EQ(rgbOf(host.picture), reversedOnce) << "reverse twice is the identity";

    click(ui->pushButton_Cancel);
    EXPECT_EQ(rgbOf(host.picture), colourSample()) << "Cancel shows the starting picture";
    EXPECT_EQ(host.editSteps, 0);
    EXPECT_FALSE(dialog.isVisible());
}

// Three dialogs run in turn on one host. The first two are cancelled and so leave the sample in
// place as the start of the next; that is why the step counter is still 0 before the third and
// exactly 1 after its OK.
TEST(ColorDialogTest, CloseAndEscapeAreCancelOkRecordsTheStep)
{
    FakeColourHost host;
    host.picture = QPixmap::fromImage(colourSample());
    {
        ColorDialog dialog(host);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
        click(dialog.form()->pushButtonRilievo);
        EXPECT_NE(rgbOf(host.picture), colourSample());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(rgbOf(host.picture), colourSample());
    }
    {
        ColorDialog dialog(host);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
        click(dialog.form()->pushButtonSharpening);
        dialog.close();
        EXPECT_EQ(rgbOf(host.picture), colourSample()) << "the close button is Cancel";
        EXPECT_EQ(host.editSteps, 0);
    }
    ColorDialog dialog(host);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
    click(dialog.form()->pushButtonBW);
    // Kept before OK is clicked, because accepting must neither restore the old picture nor apply
    // the effect a second time.
    const QImage bw = rgbOf(host.picture);
    click(dialog.form()->pushButton);
    EXPECT_EQ(host.editSteps, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rgbOf(host.picture), bw) << "OK keeps what is shown";
}

// A host that was given no picture holds a null pixmap, which must be refused before a dialog is
// built on it.
TEST(ColorDialogTest, EmptyPictureIsRefused)
{
    FakeColourHost host;
    EXPECT_FALSE(ColorDialog::canAdjust(host));
    host.picture = QPixmap::fromImage(colourSample());
    EXPECT_TRUE(ColorDialog::canAdjust(host));
}

TEST(ColorDialogTest, WindowWithoutAPictureDoesNotOpenIt)
{
    WindowFixture fx;
    auto w = fx.makeWindow();
    w->show();
    qobject_cast<QPushButton *>(w->barWidget("editModeButton"))->click();
    ASSERT_EQ(w->currentWorkMode(), scanner::EditMode);
    // Emptied after the change to edit mode, so that the command is reached in the right mode and
    // the missing picture is the one reason left to refuse it.
    w->cameraScene()->picture = QPixmap();
    // Should a dialog open, it is closed again and noted.
    bool opened = false;
    QTimer guard;
    // A modal dialog would hold trigger() in its own event loop and the test would wait without
    // end. The timer fires inside that loop as well, rejects the dialog and lets the test fail by
    // its flag.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            d->reject();
        }
    });
    guard.start(50);
    QAction *colour = w->action("colorSettingAct");
    ASSERT_NE(colour, nullptr);
    colour->trigger();
    EXPECT_FALSE(opened);
    ASSERT_FALSE(fx.prompter.messages().isEmpty());
    EXPECT_EQ(fx.prompter.messages().last().text, "There is no picture to adjust.");
    EXPECT_TRUE(w->cameraScene()->picture.isNull());
}

// --- identity-card register -------------------------------------------------

namespace {

// Common ground of the register tests. The reader is simulated by a text file in the temporary
// folder, and the context leaves the database path unset, so the dialog uses its default one,
// which the tests look up through idCardDatabasePath(). The reader is made in SetUp because it
// needs the card file's path.
struct IdCardDialogTest : ::testing::Test {
    scanner_test::TempUserFolders folders;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped{prompter};
    QTemporaryDir dir;
    QString cardFile;
    std::unique_ptr<scanner::SimulatedIdCardReader> reader;
    void SetUp() override
    {
        cardFile = dir.filePath("card.txt");
        reader = std::make_unique<scanner::SimulatedIdCardReader>(cardFile);
    }
    // Lays a card on the simulated reader, one key=value line per field. The file is truncated, so
    // a second call replaces the card. Both arguments go into arg() together, which keeps a
    // percent sign in the number from being taken as a place mark for the name.
    void putCard(const QString &id, const QString &name)
    {
        QFile f(cardFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QString("CardNo=%1\nNameL=%2\nSexL=F\nNationL=N\nBornL=19900101\nAddress=Street 1\n"
                        "Police=Office\nActivityL=2020-2040\nGetImage=x\n")
                    .arg(id, name)
                    .toUtf8());
    }
    // The reader stays owned by the fixture and the dialog gets a plain pointer, so dialogs must
    // end before the test does. The photo folder is created here, ready for a card that brings a
    // picture.
    IdCardContext context()
    {
        IdCardContext c;
        c.reader = reader.get();
        c.photoFolder = dir.filePath("photos");
        QDir().mkpath(c.photoFolder);
        return c;
    }
    // The full round of a typed-in record: new row, fields, save. Saving asks for confirmation, so
    // the Yes is queued before the last click; each call thus adds its own question to the
    // prompter's list.
    void addByHand(DialogIDCard &d, const QString &id, const QString &name)
    {
        click(d.form()->pushButton_2);
        d.form()->lineEdit_ID->setText(id);
        d.form()->lineEdit_Name->setText(name);
        prompter.answerMessage(QMessageBox::Yes);
        click(d.form()->pushButton_5);
    }
    // Aims at the name column, the one column of the table that is not hidden; a hidden cell has
    // no area to click on. The click goes to the viewport, because that is the widget which
    // receives the mouse events of a table.
    void clickRow(DialogIDCard &d, int row)
    {
        QTableView *v = d.form()->tableView;
        const QRect r = v->visualRect(v->model()->index(row, scanner::kIdCardNameColumn));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
};

}  // namespace

TEST_F(IdCardDialogTest, FormAndFreshDatabase)
{
    DialogIDCard d(nullptr, context());
    EXPECT_EQ(d.windowTitle(), "ID Manager");
    EXPECT_TRUE(QFile::exists(scanner::idCardDatabasePath()));
    EXPECT_EQ(d.form()->pushButton->text(), QString::fromUtf8("读身份证添加"));
    EXPECT_EQ(d.form()->tableView->model()->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("    姓名    "));
    // Of the columns 0 to 14 just column 2, the names, is to be seen. The remaining fields are
    // shown in the form beside the list.
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(d.form()->tableView->isColumnHidden(c), c != 2) << c;
    EXPECT_EQ(d.form()->tableView->width(), 100);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// Reads one card twice and then none. The second reading finds the number 4401 already taken, so
// the row count stays at 1 and the warning appears; an empty reader must not add a message of its
// own.
TEST_F(IdCardDialogTest, SameCardTwiceGivesTheDuplicateWarning)
{
    DialogIDCard d(nullptr, context());
    d.show();
    putCard("4401", "Chen");
    click(d.form()->pushButton);
    EXPECT_EQ(d.cardRegister().rowCount(), 1);
    EXPECT_EQ(d.form()->lineEdit_Name->text(), "Chen");
    EXPECT_EQ(d.form()->lineEdit_Date2->text(), "2020-2040");
    EXPECT_EQ(d.form()->tableView->currentIndex().row(), 0);
    EXPECT_EQ(reader->portNum(), 0);
    click(d.form()->pushButton);
    EXPECT_EQ(d.cardRegister().rowCount(), 1);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].title, QString::fromUtf8("错误"));
    EXPECT_EQ(prompter.messages()[0].text, QString::fromUtf8("不能添加相同身份证号的记录！"));
    QFile::remove(cardFile);
    click(d.form()->pushButton);
    EXPECT_EQ(prompter.messages().size(), 1) << "no card: nothing is said";
}

// No reader and no card are different cases: a missing card is passed over in silence, a missing
// reader is told to the user. Declaring the reader before the dialog makes it outlive the dialog
// that points to it.
TEST_F(IdCardDialogTest, ReadingWithoutAReaderSaysSo)
{
    scanner::NoIdCardReader none;
    IdCardContext c = context();
    c.reader = &none;
    DialogIDCard d(nullptr, c);
    d.show();
    click(d.form()->pushButton);
    EXPECT_EQ(d.cardRegister().rowCount(), 0);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].text, "No ID card reader is connected.");
    // A plug-in that does not load is no reader either.
    scanner::PluginIdCardReader missing(dir.filePath("no-such-reader.so"));
    EXPECT_FALSE(missing.attached());
    EXPECT_TRUE(reader->attached());
}

TEST_F(IdCardDialogTest, UnsavedHandAdditionHoldsTheSelection)
{
    DialogIDCard d(nullptr, context());
    d.show();
    addByHand(d, "1", "Ann");
    addByHand(d, "2", "Bob");
    ASSERT_EQ(d.cardRegister().rowCount(), 2);
    click(d.form()->pushButton_2);
    EXPECT_TRUE(d.hasUnsavedAddition());
    // Two saved records fill rows 0 and 1, so the new one is row 2 and starts with an empty form.
    EXPECT_EQ(d.form()->tableView->currentIndex().row(), 2);
    EXPECT_TRUE(d.form()->lineEdit_Name->text().isEmpty());
    // The two saves have already left their questions in the list, so the messages are counted
    // from here.
    const int before = prompter.messages().size();
    clickRow(d, 0);
    ASSERT_EQ(prompter.messages().size(), before + 1);
    EXPECT_EQ(prompter.messages().last().text, QString::fromUtf8("添加记录未保存，请先保存或还原！"));
    EXPECT_EQ(prompter.messages().last().title, QString::fromUtf8("提示"));
    EXPECT_EQ(d.form()->tableView->currentIndex().row(), 2) << "the selection snaps back";
    // A second addition is held back in the same way: one more message, and still 2 saved rows
    // plus 1 new one.
    click(d.form()->pushButton_2);
    EXPECT_EQ(prompter.messages().size(), before + 2);
    EXPECT_EQ(d.cardRegister().rowCount(), 3);

    // Revert: the new row goes, the first record is selected and shown.
    prompter.answerMessage(QMessageBox::Yes);
    click(d.form()->pushButton_6);
    EXPECT_FALSE(d.hasUnsavedAddition());
    EXPECT_EQ(d.cardRegister().rowCount(), 2);
    EXPECT_EQ(d.form()->tableView->currentIndex().row(), 0);
    EXPECT_EQ(d.form()->lineEdit_Name->text(), "Ann");
    // With the addition gone the selection is free again, and the form follows the clicked row.
    clickRow(d, 1);
    EXPECT_EQ(d.form()->lineEdit_Name->text(), "Bob");
}

TEST_F(IdCardDialogTest, HandAddedDuplicateFailsToSave)
{
    DialogIDCard d(nullptr, context());
    d.show();
    addByHand(d, "9", "First");
    addByHand(d, "9", "Second");
    EXPECT_EQ(prompter.messages().last().text, QString::fromUtf8("不能添加相同身份证号的记录！"));
    // The failed save ends the holding state even though the record is still listed. The row count
    // of 2 is that of the dialog's model; the database itself has taken just the first of the two.
    EXPECT_FALSE(d.hasUnsavedAddition());
    EXPECT_EQ(d.cardRegister().rowCount(), 2) << "the record stays in the cache until reverted";
}

// A database that takes no writes (read-only) gives its own reason, for a
// record typed in and for a card read; never the taken-number warning.
TEST_F(IdCardDialogTest, ReadOnlyDatabaseGivesTheRealReason)
{
    DialogIDCard d(nullptr, context());
    d.show();
    addByHand(d, "1", "Ann");
    ASSERT_EQ(d.cardRegister().rowCount(), 1);
    const int before = prompter.messages().size();
    QSqlQuery q(QSqlDatabase::database());
    // This SQLite setting makes every write on the connection fail while reading goes on, so the
    // dialog stays open and usable and the failure comes from the save itself.
    ASSERT_TRUE(q.exec("PRAGMA query_only = ON"));
    addByHand(d, "2", "Bob");
    putCard("4401", "Chen");
    click(d.form()->pushButton);
    // Switched back before the checks, so that an ASSERT leaving the test early cannot leave the
    // connection without writes.
    ASSERT_TRUE(q.exec("PRAGMA query_only = OFF"));
    QList<platform::MessageRequest> said;
    // The save question is among the new messages as well. Filtering by the error title leaves
    // two: one for the typed-in record and one for the card.
    for (const auto &m : prompter.messages().mid(before))
        if (m.title == QString::fromUtf8("错误"))
            said << m;
    ASSERT_EQ(said.size(), 2);
    for (const auto &m : said) {
        EXPECT_NE(m.text, QString::fromUtf8("不能添加相同身份证号的记录！"));
        EXPECT_TRUE(m.text.contains("readonly")) << qPrintable(m.text);
    }
}

// Row 2 of three is deleted, so the old index no longer exists and the selection must fall back to
// row 1, with the form showing "B". Answering No must leave both remaining rows.
TEST_F(IdCardDialogTest, DeletingTheLastRowSelectsTheNewLast)
{
    DialogIDCard d(nullptr, context());
    d.show();
    addByHand(d, "1", "A");
    addByHand(d, "2", "B");
    addByHand(d, "3", "C");
    clickRow(d, 2);
    prompter.answerMessage(QMessageBox::Yes);
    click(d.form()->pushButton_4);
    EXPECT_EQ(prompter.messages().last().text, QString::fromUtf8("你确定删除当前行吗？"));
    EXPECT_EQ(d.cardRegister().rowCount(), 2);
    EXPECT_EQ(d.form()->tableView->currentIndex().row(), 1);
    EXPECT_EQ(d.form()->lineEdit_Name->text(), "B");
    prompter.answerMessage(QMessageBox::No);
    click(d.form()->pushButton_4);
    EXPECT_EQ(d.cardRegister().rowCount(), 2);

    // A delete the database refuses is told, and the rows stay.
    QSqlQuery q(QSqlDatabase::database());
    // A temporary trigger belongs to this connection and is not written to the register file. It
    // aborts each delete with the text 'kept', which must reach the user as the second line of the
    // message.
    ASSERT_TRUE(q.exec("CREATE TEMP TRIGGER keep_rows BEFORE DELETE ON idmanager2 BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    prompter.answerMessage(QMessageBox::Yes);
    click(d.form()->pushButton_4);
    EXPECT_EQ(prompter.messages().last().text, "The record could not be deleted.\nkept");
    EXPECT_EQ(d.cardRegister().rowCount(), 2);
    ASSERT_TRUE(q.exec("DROP TRIGGER temp.keep_rows"));
}

// The search text must be treated as a value and not as part of the SQL statement. A name with an
// apostrophe finds its one record, and a text that contains a statement simply matches nothing;
// showing all records afterwards still gives both rows.
TEST_F(IdCardDialogTest, FindIsAValueSearch)
{
    DialogIDCard d(nullptr, context());
    d.show();
    addByHand(d, "1", "O'Brien");
    addByHand(d, "2", "Smith");
    d.form()->lineEdit_FindKey->setText("O'Brien");
    click(d.form()->pushButton_7);
    ASSERT_EQ(d.cardRegister().rowCount(), 1);
    EXPECT_EQ(d.cardRegister().fields(0)[2], "O'Brien");
    d.form()->lineEdit_FindKey->setText("'; DROP TABLE idmanager2; --");
    click(d.form()->pushButton_7);
    EXPECT_EQ(d.cardRegister().rowCount(), 0);
    click(d.form()->pushButton_8);
    EXPECT_EQ(d.cardRegister().rowCount(), 2) << "the table is unharmed";
    // Searching and showing all load the table anew, and the column title must still be there
    // afterwards.
    EXPECT_EQ(d.form()->tableView->model()->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("    姓名    "));
}

TEST_F(IdCardDialogTest, PhotoShownFromThePrivateFolder)
{
    IdCardContext c = context();
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    ASSERT_TRUE(photo.save(dir.filePath("face.png")));
    putCard("5500", "Photo");
    QFile f(cardFile);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(QString("Photo=%1\n").arg(dir.filePath("face.png")).toUtf8());
    // Closing writes out the buffered line, so the reader finds the picture's path when the button
    // is clicked.
    f.close();
    DialogIDCard d(nullptr, c);
    d.show();
    click(d.form()->pushButton);
    EXPECT_TRUE(QFile::exists(c.photoFolder + "/5500.bmp"));
    EXPECT_FALSE(d.form()->label_Image->pixmap(Qt::ReturnByValue).isNull());
    // A hand-added record without a photo file shows none.
    click(d.form()->pushButton_2);
    EXPECT_TRUE(d.form()->label_Image->pixmap(Qt::ReturnByValue).isNull());
}

// A damaged register says so when the dialog opens; nothing is shown as an
// empty list to be saved into.
TEST_F(IdCardDialogTest, ADamagedRegisterSaysSoOnOpening)
{
    {
        DialogIDCard first(nullptr, context());
        // So many long names are needed to make the file larger than three blocks of 4096 bytes;
        // the block overwritten below then lies inside the stored data.
        for (int i = 0; i < 150; ++i)
            addByHand(first, QString::number(7000 + i), QStringLiteral("Person %1 with a longer name").arg(i));
        ASSERT_EQ(first.cardRegister().rowCount(), 150);
    }
    // The connection is closed before the file is changed, so the next dialog has to read the
    // damaged bytes from disk and not from pages the engine still holds.
    QSqlDatabase::database().close();
    const int before = prompter.messages().size();
    QFile file(scanner::idCardDatabasePath());
    // Opened for reading and writing, because QFile empties a file that is opened for writing
    // alone.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 3 * 4096);
    // Overwrites the bytes from 8192 to 12287. The start of the file with SQLite's header stays as
    // it was, so the file still looks like a database and the damage has to be found by checking
    // its contents.
    ASSERT_TRUE(file.seek(2 * 4096));
    file.write(QByteArray(4096, char(0x5A)));
    file.close();

    DialogIDCard d(nullptr, context());
    // An ASSERT, since the lines below index the list at this position.
    ASSERT_GT(prompter.messages().size(), before);
    EXPECT_TRUE(prompter.messages()[before].text.contains("is damaged")) << qPrintable(prompter.messages()[before].text);
    EXPECT_FALSE(d.cardRegister().isOpen());
    EXPECT_FALSE(d.form()->pushButton_5->isEnabled());
    // One message in one sentence under the program's own title: not the
    // database engine's lines, not a second "Create database error".
    ASSERT_EQ(prompter.messages().size(), before + 1);
    const platform::MessageRequest &said = prompter.messages()[before];
    EXPECT_EQ(said.title, DialogIDCard::programTitle());
    EXPECT_FALSE(said.title.isEmpty());
    EXPECT_EQ(said.text, QStringLiteral("The ID register %1 is damaged and is left untouched.")
                             .arg(QDir::toNativeSeparators(scanner::idCardDatabasePath())));
}

// A register the user made read-only stays read-only: the dialog lists and
// finds its records, says that saving is not possible, and offers no command
// that writes.
TEST_F(IdCardDialogTest, AReadOnlyRegisterStaysReadOnlyAndSaysSo)
{
    {
        DialogIDCard first(nullptr, context());
        addByHand(first, "9001", "Ann");
        addByHand(first, "9002", "Bob");
        ASSERT_EQ(first.cardRegister().rowCount(), 2);
    }
    // Ends the connection that was opened while the file could be written, so that the next dialog
    // opens the register under its new permissions.
    QSqlDatabase::database().close();
    const QString path = scanner::idCardDatabasePath();
    // Takes the write bits from owner, group and others; encodeName turns the path into the bytes
    // the system call expects.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const int before = prompter.messages().size();

    DialogIDCard d(nullptr, context());
    d.show();
    ASSERT_TRUE(d.cardRegister().isOpen());
    EXPECT_EQ(d.cardRegister().rowCount(), 2);
    ASSERT_EQ(prompter.messages().size(), before + 1);
    EXPECT_EQ(prompter.messages()[before].title, DialogIDCard::programTitle());
    EXPECT_TRUE(prompter.messages()[before].text.contains("saving is not possible")) << qPrintable(prompter.messages()[before].text);
    // These four write to the register: reading a card in, adding, deleting and saving. Searching
    // and showing all read from it and stay enabled.
    for (QPushButton *b : {d.form()->pushButton, d.form()->pushButton_2, d.form()->pushButton_4, d.form()->pushButton_5})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(d.form()->lineEdit_Name->isReadOnly());
    EXPECT_TRUE(d.form()->pushButton_7->isEnabled());
    EXPECT_TRUE(d.form()->pushButton_8->isEnabled());
    clickRow(d, 1);
    EXPECT_EQ(d.form()->lineEdit_Name->text(), "Bob");
    EXPECT_FALSE(scanner_test::saveGrab(d.grab().toImage(), "scanner_idcard_read_only").isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mode is read again after the dialog has worked with the file: none of the three write
    // bits may have come back. A failure prints the permissions in octal.
    EXPECT_EQ(st.st_mode & 0222, 0u) << std::oct << (st.st_mode & 0777);
}

// The database path leads through a plain file as if it were a folder, so neither a folder nor a
// database can be created there, whatever rights the user has.
TEST_F(IdCardDialogTest, DatabaseErrorDisablesTheDialog)
{
    QFile blocker(dir.filePath("notafolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IdCardContext c = context();
    c.databasePath = dir.filePath("notafolder/idmanagers43.dat");
    DialogIDCard d(nullptr, c);
    ASSERT_GE(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages().last().text, "Create database error");
    EXPECT_FALSE(d.cardRegister().isOpen());
    EXPECT_FALSE(d.form()->pushButton->isEnabled());
    EXPECT_FALSE(d.form()->pushButton_4->isEnabled());
    // A disabled button passes no click on, so the slots are called directly. Each has to return
    // without touching the register that is not open; coming through all four calls is the check.
    d.on_pushButton_clicked();
    d.on_pushButton_4_clicked();
    d.on_pushButton_5_clicked();
    d.on_pushButton_2_clicked();
}

// --- invoice form -----------------------------------------------------------

TEST(InvoiceFormTest, BuiltHiddenWithTheWindowAndGoneWithIt)
{
    // The form is built together with the window but has no Qt parent, so it is not deleted
    // through the object tree; its end is tied to the window all the same.
    WindowFixture fx;
    // Turns null by itself when the form is deleted, which makes it possible to ask about the form
    // after the window has gone.
    QPointer<DialogFaPiao> form;
    {
        auto w = fx.makeWindow();
        form = w->invoiceForm();
        ASSERT_FALSE(form.isNull());
        EXPECT_EQ(form->parent(), nullptr);
        w->show();
        // Lets pending events run first, so that a form shown with a delay would be noticed.
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->size(), QSize(800, 550));
        EXPECT_EQ(form->y(), 50);
        // Looked up by the general Qt class and then cast, which shows that the one graphics view
        // in the form is the program's own view class.
        auto *view = qobject_cast<QImageView *>(form->findChild<QGraphicsView *>("graphicsView"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->scene(), form->previewScene());
        EXPECT_EQ(view->dragMode(), QGraphicsView::ScrollHandDrag);
        EXPECT_EQ(form->form()->label->text(), "TextLabel");
        EXPECT_EQ(form->windowTitle(), "Dialog");
        EXPECT_NE(form->findChild<QLineEdit *>("lineEdit__Total2"), nullptr);
        EXPECT_EQ(form->findChildren<QGraphicsView *>().size(), 1);
    }
    // The window was destroyed at the closing brace above, and the form must have gone with it.
    EXPECT_TRUE(form.isNull());
}
