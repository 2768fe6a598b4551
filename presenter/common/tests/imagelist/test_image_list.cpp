// The image list dock: loading and refreshing, layout in the dock, captures,
// deletion and renaming with scripted answers, and a refresh racing with
// additions, deletions and reloads.
#include "presenter/ImageListWin.h"

#include "presenter/AutoProcessThread.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/UpdateImageListThread.h"

#include "FakeHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMainWindow>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads the size of the pixmap on show, not of the file, so waiting tests can tell a placeholder
// from the picture the refresh installs.
QSize shownSize(const ImageThumbnail *t)
{
    return t->picture->pixmap().size();
}

// Names come in list order, which is the order the tests index thumbnails by.
QStringList namesOf(const ImageListWin &list)
{
    QStringList names;
    for (const ImageThumbnail *t : list.thumbnails)
        names << t->GetFileName();
    return names;
}

// Scales the resource the way a new thumbnail is expected to, so that the two can be compared
// pixel by pixel.
QImage placeholderShown(const char *resource)
{
    const QImage image(QString::fromLatin1(resource));
    // The fitted size already carries the picture's proportions, so the scaling itself may ignore
    // the ratio. Another transformation mode would blend pixels differently and break the
    // comparison.
    return image.scaled(imagelist::fittedThumbnailSize(image.size(), false), Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

// A folder of pictures, a host pointing at it and a list in a dock of 200 x 600.
struct ListFixture : ::testing::Test {
    QTemporaryDir dir;
    FakeHost host;
    // Declared last and so destroyed first: the list goes while its host and folder still exist.
    std::unique_ptr<ImageListWin> list;

    // The list is not made here. Tests first write their files and then choose the variant in
    // makeList().
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.folder = dir.path();
    }
    void makeList(imagelist::Variant variant = imagelist::Variant::Pictor)
    {
        // A second call builds the new list before the old one is destroyed, so for a moment two
        // lists share the host.
        list = std::make_unique<ImageListWin>(&host, variant);
        list->resize(200, 600);
    }
    QString file(const QString &name) const { return dir.path() + "/" + name; }
    // Also true when no refresh thread exists. A finished thread does not prove that its last
    // pictures are on show, so tests that look at sizes wait for those or process events as well.
    bool refreshed() const { return !list->refreshThread || list->refreshThread->isFinished(); }
};

}  // namespace

TEST_F(ListFixture, LoadsPlaceholdersThenTheRefreshBringsThePictures)
{
    // The two shapes hit different limits of the 70 x 64 cell: 700 x 350 becomes 70 x 35, held by
    // its width, and 100 x 400 becomes 16 x 64, held by its height.
    ASSERT_TRUE(writeTestPicture(file("a.jpg"), QSize(700, 350)));
    ASSERT_TRUE(writeTestPicture(file("b.png"), QSize(100, 400)));
    QFile pdf(file("C.PDF"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.3\n");
    pdf.close();
    // This text file, the folder named like a picture and the link to a.jpg must all stay out of
    // the list.
    QFile text(file("x.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub.jpg"));
    ASSERT_TRUE(QFile::link(file("a.jpg"), file("link.jpg")));
    makeList();

    list->LoadImages();
    // The names are there as soon as LoadImages() returns. The order is descending and ignores
    // case, so C.PDF comes before b.png.
    EXPECT_EQ(namesOf(*list), (QStringList{"C.PDF", "b.png", "a.jpg"}));
    EXPECT_EQ(list->thumbnails[2]->GetFilePath(), file("a.jpg"));
    // Checked before the test gives the event loop a turn, while b.png still shows its
    // placeholder.
    EXPECT_TRUE(samePixels(list->thumbnails[1]->picture->pixmap().toImage(), placeholderShown(":/images/pic.png")));
    EXPECT_EQ(host.editEnabled, 1);

    ASSERT_TRUE(waitUntil([&] { return refreshed() && shownSize(list->thumbnails[2]) == QSize(70, 35); }));
    // The result is dropped on purpose: on a timeout the next check fails and prints the size
    // actually shown.
    waitUntil([&] { return shownSize(list->thumbnails[1]) == QSize(16, 64); }, 2000);
    EXPECT_EQ(shownSize(list->thumbnails[1]), QSize(16, 64));
    // The 16 wide picture is centred in the 70 wide cell: (70 - 16) / 2 = 27.
    EXPECT_EQ(list->thumbnails[1]->picture->offset(), QPointF(27, 0));
    // The PDF keeps its symbol.
    EXPECT_TRUE(samePixels(list->thumbnails[0]->picture->pixmap().toImage(), placeholderShown(":/images/topdf.png")));
}

TEST_F(ListFixture, EmptyFolderClearsTheViewInScanAndEditModesOnly)
{
    // An empty folder clears the view in modes 0 and 2, while modes 1 and 6 leave the view as it
    // is.
    struct Case {
        int mode;
        bool cleared;
    };
    for (const Case c : {Case{0, true}, Case{2, true}, Case{1, false}, Case{6, false}}) {
        // The host outlives the rounds, so what the previous round displayed has to be dropped
        // first.
        host.displayed.clear();
        host.mode = c.mode;
        makeList();
        list->LoadImages();
        EXPECT_TRUE(list->thumbnails.isEmpty());
        // Clearing the view reaches the host as one display of an empty path. An empty list of
        // displays means the view was not touched.
        EXPECT_EQ(host.displayed, c.cleared ? QStringList{QString()} : QStringList{}) << "mode " << c.mode;
        // Selecting the first image of an empty list displays an empty path in each of these
        // modes, also where loading did not.
        list->SelectFirstImage();
        EXPECT_EQ(host.displayed.last(), QString());
    }
    // The host was not asked to enable editing in any round, unlike after loading a folder with
    // pictures.
    EXPECT_EQ(host.editEnabled, 0);
}

TEST_F(ListFixture, EachListKeepsItsOwnRefresh)
{
    QTemporaryDir other;
    for (int i = 0; i < 20; ++i) {
        // The folders hold opposite shapes, so a picture that reached the wrong list would show.
        // 140 x 35 gives 70 x 17 (17.5 cut down) and 35 x 140 gives 16 x 64.
        ASSERT_TRUE(writeTestPicture(file(QStringLiteral("%1.png").arg(i, 2, 10, QChar('0'))), QSize(140, 35)));
        ASSERT_TRUE(writeTestPicture(other.path() + QStringLiteral("/%1.png").arg(i), QSize(35, 140)));
    }
    makeList();
    FakeHost otherHost;
    otherHost.folder = other.path();
    // Declared after its host and folder, so it is destroyed before them.
    ImageListWin second(&otherHost, imagelist::Variant::Pictor);
    list->LoadImages();
    second.LoadImages();  // must not stop the first list's refresh
    // Both lists must be complete at the same time; one thumbnail left at another size keeps the
    // wait going.
    ASSERT_TRUE(waitUntil([&] {
        for (const ImageThumbnail *t : list->thumbnails)
            if (shownSize(t) != QSize(70, 17))
                return false;
        for (const ImageThumbnail *t : second.thumbnails)
            if (shownSize(t) != QSize(16, 64))
                return false;
        return true;
    }));
}

TEST_F(ListFixture, LayoutInTheDockAndTheSideBarRidingAlong)
{
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(writeTestPicture(file(QStringLiteral("%1.jpg").arg(i)), QSize(8, 8)));
    QDockWidget side;
    side.resize(60, 100);
    // The host hands this dock to the list, which then has to keep it beside itself on resizing
    // and moving.
    host.side = &side;
    makeList();
    list->show();  // a hidden widget gets its resize events only when shown
    list->LoadImages();
    // Spanning reserves 58 pixels at the left for the side bar, and the view starts one pixel
    // after them.
    list->SetSpan(true);
    EXPECT_EQ(list->horizontalReserve, 58);
    EXPECT_EQ(list->verticalReserve, 0);
    EXPECT_EQ(list->view->pos(), QPoint(59, 0));
    list->SetLayoutMode(imagelist::kGridLayout);
    list->resize(500, 400);
    // The view loses only the reserve: 500 - 58 = 442. The side dock keeps its own width and takes
    // the list's height less 3.
    EXPECT_EQ(list->view->size(), QSize(442, 400));
    EXPECT_EQ(side.size(), QSize(60, 397));
    // The layout is computed from the full dock size, not from the view narrowed by the reserve.
    const imagelist::Layout expected = imagelist::layoutThumbnails(imagelist::kGridLayout, 7, 500, 400);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(list->thumbnails[i]->pos(), QPointF(expected.positions[i])) << i;
    EXPECT_EQ(list->scene->sceneRect(), QRectF(expected.sceneRect));
    // At a height of 400 a column holds three thumbnails, so index 3 opens the second column at 10
    // + 110.
    EXPECT_EQ(list->thumbnails[3]->pos().x(), 120);
    EXPECT_EQ(list->firstThumbnail, list->thumbnails[0]);

    // Without the span the view gets the full width back, and mode 0 returns to one column with
    // the third thumbnail at 2 * 104 + 10 = 218.
    list->SetSpan(false);
    list->SetLayoutMode(0);
    list->resize(200, 400);
    EXPECT_EQ(list->view->size(), QSize(200, 400));
    EXPECT_EQ(list->thumbnails[2]->pos(), QPointF(21, 218));

    // Moving the list takes the side dock along, one pixel to the left and two down from the
    // list's corner.
    list->move(300, 40);
    EXPECT_EQ(side.pos(), QPoint(299, 42));
}

// Docked at the window's right with a fixed width, as the programs place it
// in their manage and edit modes, the list without a title gives its dock a
// valid minimum size (Qt warns of a negative one and ignores it); the empty
// bar is made once however often a mode asks for it.
TEST_F(ListFixture, HiddenTitleBarKeepsTheDockSizeValid)
{
    // Static because a message handler is a plain function pointer, so the lambda cannot capture a
    // local. It is cleared below since it would keep its content if the test ran twice in one
    // process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtWarningMsg)
                warnings << message;
        });
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(800, 600);
    // The window owns this dock and deletes it, so it must not also go into the fixture's
    // unique_ptr.
    auto *dock = new ImageListWin(&host, imagelist::Variant::Scanner, &window);
    dock->setObjectName(QStringLiteral("imageList"));
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    window.show();
    // The result is kept and asserted only after the handler is restored. An ASSERT here would
    // return from the test with the handler still installed.
    const bool atBottom = QTest::qWaitFor([&] { return dock->isVisible() && dock->y() > 300; }, 10000);
    // Removing a dock from a main window also hides it, hence the show() after it is added on the
    // right.
    window.removeDockWidget(dock);
    dock->setAllowedAreas(Qt::RightDockWidgetArea);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->setFixedWidth(200);
    dock->setMinimumHeight(0);
    dock->show();
    dock->hideTitleBar();
    // The bar is remembered between the two calls, so that the second can be shown to keep it and
    // not make another.
    QWidget *bar = dock->titleBarWidget();
    dock->hideTitleBar();
    // A 200 wide dock at the right of an 800 wide window starts near x = 600. The bounds leave
    // room for separators and frames.
    const bool atRight = QTest::qWaitFor(
        [&] { return dock->isVisible() && dock->x() >= 500 && dock->height() > 300; }, 10000);
    // Lets pending layout work run while warnings are still being collected.
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    ASSERT_TRUE(atBottom);
    ASSERT_TRUE(atRight) << dock->x() << "," << dock->y() << " " << dock->width() << "x" << dock->height();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(dock->titleBarWidget(), bar);
    EXPECT_EQ(bar->sizeHint(), QSize(0, 0));
    EXPECT_EQ(dock->minimumSize(), QSize(200, 0));
    EXPECT_TRUE(warnings.filter(QLatin1String("Negative sizes")).isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(ListFixture, CaptureUnderANewNameGoesFirstHiddenAndASameNameIsReplacedInPlace)
{
    for (const char *name : {"100000.jpg", "110000.jpg"})
        ASSERT_TRUE(writeTestPicture(file(name), QSize(40, 40)));
    makeList();
    list->LoadImages();
    // The refresh is waited for first, so that the change count below starts from a quiet list.
    ASSERT_TRUE(waitUntil([&] { return refreshed(); }));
    const int changes = host.listChanges;

    QImage captured(700, 700, QImage::Format_RGB32);
    captured.fill(Qt::red);
    ImageThumbnail *added = list->ScanedImageRefreshToList(file("120000.jpg"), &captured);
    // A new name goes to the front, which keeps the newest time stamp first without a reload.
    EXPECT_EQ(namesOf(*list), (QStringList{"120000.jpg", "110000.jpg", "100000.jpg"}));
    EXPECT_FALSE(added->isVisible());
    // The 700 x 700 capture is limited by the cell's height and becomes 64 x 64.
    EXPECT_EQ(shownSize(added), QSize(64, 64));
    EXPECT_TRUE(added->autoProcess.isNull());
    // The hidden thumbnail still takes the first place: the next one stands at 104 + 10 = 114.
    EXPECT_EQ(list->thumbnails[1]->pos(), QPointF(21, 114));
    EXPECT_GT(host.listChanges, changes);

    host.after.enabled = true;
    // A QPointer turns null when its object is deleted, which proves that the replaced thumbnail
    // is gone and not just out of the list.
    QPointer<ImageThumbnail> old = list->thumbnails[1];
    ImageThumbnail *replaced = list->ScanedImageRefreshToList(file("110000.jpg"), &captured);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(list->thumbnails[1], replaced);
    EXPECT_EQ(list->thumbnails.size(), 3);
    ASSERT_FALSE(replaced->autoProcess.isNull());
    // With processing after capture enabled the thumbnail gets a worker, but the list does not
    // start it.
    EXPECT_FALSE(replaced->autoProcess->wasStarted());
    // Taken before the reload, which deletes the thumbnail; reading autoProcess afterwards would
    // use a dead object.
    QPointer<AutoProcessThread> worker = replaced->autoProcess;
    list->LoadImages();  // the unstarted worker goes with its thumbnail
    EXPECT_TRUE(worker.isNull());
}

TEST_F(ListFixture, ScannerAppendsCapturesAndShowsThem)
{
    ASSERT_TRUE(writeTestPicture(file("Image001.jpg"), QSize(40, 40)));
    makeList(imagelist::Variant::Scanner);
    list->LoadImages();
    // Without an image the capture is still listed. This variant puts it at the end and shows it
    // at once.
    ImageThumbnail *added = list->ScanedImageRefreshToList(file("Image002.jpg"), nullptr);
    EXPECT_EQ(namesOf(*list), (QStringList{"Image001.jpg", "Image002.jpg"}));
    EXPECT_TRUE(added->isVisible());
}

TEST_F(ListFixture, DeletingNamesAndRemovesTheThumbnailAskedAbout)
{
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(writeTestPicture(file(name), QSize(40, 40)));
    makeList();
    list->LoadImages();  // c, b, a
    list->thumbnails[0]->SetCurrent();
    host.currentPath = file("c.jpg");  // the window shows c; the user right-clicked a

    // Refused: both the file and its thumbnail must stay.
    host.scripted.answerMessage(QMessageBox::No);
    list->DelImage(list->thumbnails[2]);
    EXPECT_TRUE(QFile::exists(file("a.jpg")));
    EXPECT_EQ(list->thumbnails.size(), 3);

    host.scripted.answerMessage(QMessageBox::Yes);
    list->DelImage(list->thumbnails[2]);
    // Two calls, two questions: each deletion asks once.
    ASSERT_EQ(host.scripted.messages().size(), 2);
    const platform::MessageRequest question = host.scripted.messages().last();
    EXPECT_EQ(question.title, "Warning");
    // The question names the thumbnail passed in, a.jpg, and not c.jpg, which is current and
    // shown.
    EXPECT_EQ(question.text, "Delete this file '" + file("a.jpg") + "'");
    // With No as the default, pressing Enter by habit deletes nothing.
    EXPECT_EQ(question.defaultButton, QMessageBox::No);
    EXPECT_FALSE(QFile::exists(file("a.jpg")));
    EXPECT_TRUE(QFile::exists(file("c.jpg")));
    EXPECT_EQ(namesOf(*list), (QStringList{"c.jpg", "b.jpg"}));
    // The last of three went: the second is current and shown.
    EXPECT_EQ(list->currentThumbnail(), list->thumbnails[1]);
    EXPECT_EQ(host.displayed.last(), file("b.jpg"));
    EXPECT_EQ(list->thumbnails[0]->current, 0);

    host.scripted.answerMessage(QMessageBox::Yes);
    // Deleting index 0 of two leaves one, so index 0 is current again and b.jpg is displayed.
    list->DelImage(list->thumbnails[0]);
    EXPECT_EQ(namesOf(*list), QStringList{"b.jpg"});
    EXPECT_EQ(host.displayed.last(), file("b.jpg"));

    // The only one: the folder is loaded again and the view cleared.
    host.scripted.answerMessage(QMessageBox::Yes);
    list->DelImage(list->thumbnails[0]);
    EXPECT_TRUE(list->thumbnails.isEmpty());
    EXPECT_EQ(host.displayed.last(), QString());
    EXPECT_EQ(filesIn(dir.path()), QStringList());
    // No box came up without an answer prepared for it.
    EXPECT_EQ(host.scripted.unanswered(), 0);
}

TEST_F(ListFixture, DeletingTheSelectedImages)
{
    // The third character tells the kinds apart: 'p' in d.pdf, 'j' in the others. The temporary
    // QFile creates an empty file and closes it at once.
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg", "d.pdf"})
        ASSERT_TRUE(name[2] == 'p' ? QFile(file(name)).open(QIODevice::WriteOnly)
                                   : writeTestPicture(file(name), QSize(40, 40)));
    makeList();
    list->LoadImages();  // d, c, b, a
    // Ticks the check boxes of d.pdf and b.jpg directly, without a mouse press.
    list->thumbnails[0]->frame->toggle();
    list->thumbnails[2]->frame->toggle();
    EXPECT_EQ(list->SelectedCount(), 2);

    host.scripted.answerMessage(QMessageBox::No);
    // The thumbnail passed in is c.jpg, which is not ticked. It survives the confirmed deletion
    // below, so the ticks decide and not the argument.
    list->DelSelectedImage(list->thumbnails[1]);
    EXPECT_EQ(list->thumbnails.size(), 4);

    host.scripted.answerMessage(QMessageBox::Yes);
    list->DelSelectedImage(list->thumbnails[1]);
    EXPECT_EQ(host.scripted.messages().last().text, "Delete all selected images ?");
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"a.jpg", "c.jpg"}));
    EXPECT_EQ(namesOf(*list), (QStringList{"c.jpg", "a.jpg"}));
    // After a deletion of several images the first one left becomes current.
    EXPECT_EQ(list->currentThumbnail(), list->thumbnails[0]);

    // Selecting and unselecting everything works without a thumbnail to start from.
    list->SelectAllImages(nullptr);
    EXPECT_EQ(list->SelectedCount(), 2);
    list->UnSelectAllImages(nullptr);
    EXPECT_EQ(list->SelectedCount(), 0);
}

TEST_F(ListFixture, RenamingTheCurrentImage)
{
    for (const char *name : {"a.jpg", "b.jpg"})
        ASSERT_TRUE(writeTestPicture(file(name), QSize(40, 40)));
    makeList();
    list->LoadImages();  // b, a
    ImageThumbnail *a = list->thumbnails[1];
    a->SetCurrent();
    host.currentPath = file("a.jpg");

    // After a cancel the file names stay and the host gets no status update.
    host.scripted.cancelInput();
    list->RenameCurrentImage("a");
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(host.statusUpdates, 0);
    const platform::InputRequest asked = host.scripted.inputRequests().last();
    EXPECT_EQ(asked.title, "Rename");
    // For the current image the box has no label; RenameImage() is the call that names the file in
    // it.
    EXPECT_EQ(asked.label, QString());
    EXPECT_EQ(asked.text, "a");

    // The answer is a stem only; the extension .jpg is kept from the old name.
    host.scripted.answerInput(QStringLiteral("lesson"));
    list->RenameCurrentImage("a");
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"b.jpg", "lesson.jpg"}));
    // The same thumbnail object goes on under the new name, so pointers to it stay valid after a
    // rename.
    EXPECT_EQ(a->GetFileName(), "lesson.jpg");
    EXPECT_EQ(a->GetFilePath(), file("lesson.jpg"));
    EXPECT_EQ(a->caption->toPlainText(), "lesson.jpg");
    // The renamed file is the one shown, so the host's path and name must follow or it would point
    // at a file that is gone.
    EXPECT_EQ(host.currentPath, file("lesson.jpg"));
    EXPECT_EQ(host.currentName, "lesson.jpg");
    EXPECT_EQ(host.statusUpdates, 1);
}

TEST_F(ListFixture, RenameRefusalsKeepEveryName)
{
    for (const char *name : {"a.jpg", "b.jpg"})
        ASSERT_TRUE(writeTestPicture(file(name), QSize(40, 40)));
    makeList();
    list->LoadImages();
    ImageThumbnail *a = list->thumbnails[1];
    a->SetCurrent();
    host.currentPath = file("a.jpg");
    // The content is kept to compare later, since the names alone do not show whether b.jpg was
    // written to.
    const QByteArray bBytes = [&] {
        QFile f(file("b.jpg"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // The first stem collides with the existing b.jpg; the others have a separator, are empty or
    // name the parent folder.
    for (const QString &stem : {QStringLiteral("b"), QStringLiteral("../a"), QStringLiteral("sub/a"),
                                QStringLiteral(""), QStringLiteral("..")}) {
        const int warnings = host.scripted.messages().size();
        host.scripted.answerInput(stem);
        list->RenameCurrentImage("a");
        // Each refusal gives exactly one warning and ends there, without asking for a name again.
        EXPECT_EQ(host.scripted.messages().size(), warnings + 1) << stem.toStdString();
        EXPECT_EQ(host.scripted.messages().last().icon, platform::MessageIcon::Warning);
        EXPECT_EQ(filesIn(dir.path()), (QStringList{"a.jpg", "b.jpg"})) << stem.toStdString();
        EXPECT_EQ(a->GetFilePath(), file("a.jpg"));
        EXPECT_EQ(host.currentPath, file("a.jpg"));
    }
    QFile b(file("b.jpg"));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), bBytes);
    EXPECT_EQ(host.statusUpdates, 0);
    // The stem "../a" would have moved the file one folder up.
    EXPECT_FALSE(QDir(dir.path() + "/..").exists("a.jpg"));
}

TEST_F(ListFixture, RenameFromAThumbnailRenamesThatThumbnail)
{
    for (const char *name : {"a.jpg", "b.jpg"})
        ASSERT_TRUE(writeTestPicture(file(name), QSize(40, 40)));
    makeList();
    list->LoadImages();  // b, a
    list->thumbnails[0]->SetCurrent();  // b is current and shown
    host.currentPath = file("b.jpg");

    host.scripted.answerInput(QStringLiteral("lesson"));
    // The rename starts from a.jpg's own menu while b.jpg is current, so the proposed stem must be
    // "a".
    list->thumbnails[1]->runMenuEntry(imagelist::MenuEntry::Rename);
    EXPECT_EQ(host.scripted.inputRequests().last().text, "a");
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"b.jpg", "lesson.jpg"}));
    // The thumbnail keeps its place although "lesson" sorts before "b" in descending order; a
    // rename does not sort the list.
    EXPECT_EQ(list->thumbnails[1]->GetFileName(), "lesson.jpg");
    EXPECT_EQ(host.currentPath, file("b.jpg"));
}

// A name proposed for a given file renames that file, not the current one;
// the box names the file; a file the list no longer has is not asked about.
TEST_F(ListFixture, RenamingAGivenImageLeavesTheCurrentOne)
{
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(writeTestPicture(file(name), QSize(40, 40)));
    makeList();
    list->LoadImages();  // c, b, a
    list->thumbnails[0]->SetCurrent();  // c is current and shown
    host.currentPath = file("c.jpg");
    ImageThumbnail *a = list->thumbnails[2];

    host.scripted.answerInput(QStringLiteral("Invoice 7"));
    // The result tells whether the user was asked, not whether a file was renamed: a cancel below
    // also returns true.
    EXPECT_TRUE(list->RenameImage(file("a.jpg"), "Invoice"));
    const platform::InputRequest asked = host.scripted.inputRequests().last();
    EXPECT_EQ(asked.title, "Rename");
    EXPECT_EQ(asked.label, "New name for \"a.jpg\":");
    EXPECT_EQ(asked.text, "Invoice");
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"Invoice 7.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(a->GetFilePath(), file("Invoice 7.jpg"));
    EXPECT_EQ(list->currentThumbnail(), list->thumbnails[0]);
    EXPECT_EQ(host.currentPath, file("c.jpg"));
    // The status is not updated because the shown file was not the one renamed.
    EXPECT_EQ(host.statusUpdates, 0);

    // Cancel: asked, nothing renamed. The shown file follows its new name.
    host.scripted.cancelInput();
    EXPECT_TRUE(list->RenameImage(file("b.jpg"), "x"));
    host.scripted.answerInput(QStringLiteral("shown"));
    // c.jpg is the shown file, so this time the host's path changes too.
    EXPECT_TRUE(list->RenameImage(file("c.jpg"), "x"));
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"Invoice 7.jpg", "b.jpg", "shown.jpg"}));
    EXPECT_EQ(host.currentPath, file("shown.jpg"));

    // Gone from the list (or under its old name): nothing asked, false.
    const int requests = host.scripted.inputRequests().size();
    // The first rename took a.jpg away, so the old path finds no thumbnail. The null path and the
    // deleted b.jpg end the same way.
    EXPECT_FALSE(list->RenameImage(file("a.jpg"), "again"));
    EXPECT_FALSE(list->RenameImage(QString(), "again"));
    host.scripted.answerMessage(QMessageBox::Yes);
    list->DelImage(list->thumbnailOf(file("b.jpg")));
    EXPECT_FALSE(list->RenameImage(file("b.jpg"), "again"));
    EXPECT_EQ(host.scripted.inputRequests().size(), requests);
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"Invoice 7.jpg", "shown.jpg"}));
}

TEST_F(ListFixture, RefreshRacingWithCapturesDeletionsRenamesAndReloads)
{
    // Original names start with 0 or 1 and captures with 9, so the first character later tells
    // which shape a thumbnail must show.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(writeTestPicture(file(QStringLiteral("%1.png").arg(i, 3, 10, QChar('0'))), QSize(140, 35)));
    makeList();
    list->LoadImages();
    QImage captured(35, 140, QImage::Format_RGB32);
    captured.fill(Qt::blue);
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 10; ++step) {
            // Gives the running refresh a chance to deliver pictures between the changes.
            QCoreApplication::processEvents();
            const QString name = QStringLiteral("9%1%2.png").arg(round).arg(step, 2, 10, QChar('0'));
            ASSERT_TRUE(writeTestPicture(file(name), QSize(35, 140), Qt::blue));
            list->ScanedImageRefreshToList(file(name), &captured);
            host.scripted.answerMessage(QMessageBox::Yes);
            // At most 60 captured or renamed entries can stand above the middle of about 200, so
            // this takes originals and leaves each capture in the list.
            list->DelImage(list->thumbnails[list->thumbnails.size() / 2]);
            host.scripted.answerInput(QStringLiteral("r%1%2").arg(round).arg(step));
            // Renamed entries keep their place, so counting up from the end with the step picks a
            // fresh one each time: index 199, then 198 and so on.
            list->thumbnails[list->thumbnails.size() - 1 - step]->runMenuEntry(imagelist::MenuEntry::Rename);
        }
        // Two rounds end with a reload during the refresh. The last does not, so its refresh must
        // cope with the changes alone.
        if (round < 2)
            list->LoadImages();
    }
    ASSERT_TRUE(waitUntil([&] { return refreshed(); }, 60000));
    // Delivers what the finished thread may still have queued.
    QCoreApplication::processEvents();
    // Thirty captures were added and thirty thumbnails deleted; renames do not change the count.
    EXPECT_EQ(list->thumbnails.size(), 200 - 30 + 30);
    QStringList listed = namesOf(*list);
    QStringList onDisk = imagelist::listPictureFiles(dir.path());
    listed.sort();
    onDisk.sort();
    EXPECT_EQ(listed, onDisk);
    // A picture delivered to the wrong thumbnail would show as the wrong shape here.
    for (const ImageThumbnail *t : list->thumbnails) {
        const QSize expected = t->GetFileName().startsWith('9') ? QSize(16, 64) : QSize(70, 17);
        ASSERT_EQ(shownSize(t), expected) << t->GetFileName().toStdString();
    }
}
