// The after-capture worker: its switch table through recording hooks, every
// hook on the GUI thread, the PDF hand-over, early ends, and a thumbnail
// deleted while its worker runs. Also the frame-poll loop of a scene.
#include "presenter/AutoProcessThread.h"

#include "presenter/CameraReadFrameThread.h"
#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include "FakeHost.h"

#include <QCoreApplication>
#include <QFile>
#include <QGraphicsScene>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A file that can't be opened gives an empty array, just as an empty file does.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The members are destroyed in reverse order: the list goes first, while the host it points to and
// the folder still exist.
struct WorkerFixture : ::testing::Test {
    QTemporaryDir dir;
    FakeHost host;
    std::unique_ptr<ImageListWin> list;

    void SetUp() override
    {
        host.folder = dir.path();
        host.after.enabled = true;
        list = std::make_unique<ImageListWin>(&host, imagelist::Variant::Pictor);
    }
    QString file(const QString &name) const { return dir.path() + "/" + name; }
    // A capture of 640 x 480 written under `name`, its thumbnail with a worker.
    ImageThumbnail *capture(const QString &name, bool pdf = false)
    {
        // A PDF capture has its picture in a JPEG beside it, while the thumbnail carries the PDF's
        // name: for 130000.pdf the picture is in 130000.jpg.
        const QString written = pdf ? imagelist::pendingJpegPath(file(name)) : file(name);
        EXPECT_TRUE(writeTestPicture(written, QSize(640, 480)));
        QImage image(written);
        ImageThumbnail *t = list->ScanedImageRefreshToList(file(name), &image);
        // Set in time because the worker is made with the thumbnail but not started; runWorker()
        // or the test does that.
        t->pdfPending = pdf;
        return t;
    }
    // Starts the worker and waits until it has deleted itself.
    bool runWorker(ImageThumbnail *t)
    {
        // The QPointer turns null when the worker is deleted, which is the sign of its end. A
        // plain pointer would be left dangling.
        QPointer<AutoProcessThread> worker = t->autoProcess;
        if (!worker)
            return false;
        worker->start();
        return waitUntil([&] { return worker.isNull(); });
    }
};

}  // namespace

TEST_F(WorkerFixture, SwitchTable)
{
    struct Case {
        bool rotate, deskew, background, box, pdf;
        QStringList calls;  // "<hook> <size>" with F for the file written
    };
    // The steps run in the order deskew, background, box, each on the result of the one before.
    // Removing the box turns 640x480 into 620x460, so the size shows which picture a later call
    // was given. Without a change nothing is saved, and a PDF is then made from the picture as it
    // was captured.
    const Case cases[] = {
        {false, false, false, false, false, {}},
        {false, true, false, false, false, {"act_Deskew 640x480", "SaveImage F 640x480"}},
        {false, false, true, false, false, {"act_Remove_BK2 640x480", "SaveImage F 640x480"}},
        {false, false, false, true, false, {"act_Remove_box 620x460", "SaveImage F 620x460"}},
        {true, false, false, false, false, {"SaveImage F 640x480"}},
        {true, true, true, true, false,
         {"act_Deskew 640x480", "act_Remove_BK2 640x480", "act_Remove_box 620x460", "SaveImage F 620x460"}},
        {false, false, false, false, true, {"SaveImageToPDF P 640x480"}},
        {false, true, false, true, true,
         {"act_Deskew 640x480", "act_Remove_box 620x460", "SaveImage F 620x460", "SaveImageToPDF P 620x460"}},
    };
    int row = 0;
    for (const Case &c : cases) {
        host.calls.clear();
        host.callThreads.clear();
        host.after.rotate = c.rotate;
        // A half turn keeps 640x480. The turn itself calls no hook, so only the save shows it.
        host.after.angle = 180;
        host.after.deskew = c.deskew;
        host.after.removeBackground = c.background;
        host.after.removeFrame = c.box;
        // Gives 120000 to 120007, so no row meets the file of another.
        const QString name = QStringLiteral("12000%1.%2").arg(row++).arg(c.pdf ? "pdf" : "jpg");
        ImageThumbnail *t = capture(name, c.pdf);
        ASSERT_TRUE(runWorker(t)) << name.toStdString();
        const QString written = c.pdf ? imagelist::pendingJpegPath(file(name)) : file(name);
        QStringList expected = c.calls;
        // The spaces around the placeholders keep the letters inside hook names, such as the F and
        // P of SaveImageToPDF, from being replaced.
        expected.replaceInStrings(QStringLiteral(" F "), QStringLiteral(" ") + written + QStringLiteral(" "));
        expected.replaceInStrings(QStringLiteral(" P "), QStringLiteral(" ") + file(name) + QStringLiteral(" "));
        EXPECT_EQ(host.calls, expected) << name.toStdString();
        for (QThread *thread : host.callThreads)
            EXPECT_EQ(thread, QCoreApplication::instance()->thread()) << name.toStdString();
        EXPECT_FALSE(t->pdfPending) << name.toStdString();
        if (c.pdf) {
            EXPECT_TRUE(QFile::exists(written)) << "the JPEG stays";
        }
    }
}

TEST_F(WorkerFixture, RotationSavesTheTurnedPictureAndReloadsTheThumbnail)
{
    host.after.rotate = true;
    host.after.angle = 90;
    ImageThumbnail *t = capture("120000.jpg");
    // 640x480 scaled to a width of 70 is 52 high (70 * 480 / 640 = 52.5, cut off).
    EXPECT_EQ(t->picture->pixmap().size(), QSize(70, 52));
    ASSERT_TRUE(runWorker(t));
    EXPECT_EQ(QImage(file("120000.jpg")).size(), QSize(480, 640));
    EXPECT_EQ(t->picture->pixmap().size(), QSize(48, 64));
    // Now the height limits: 64 * 480 / 640 = 48 wide, centred in a width of 70 by (70 - 48) / 2 =
    // 11.
    EXPECT_EQ(t->picture->offset(), QPointF(11, 0));
    // Written through a temporary file: nothing else is left in the folder.
    EXPECT_EQ(filesIn(dir.path()), QStringList{"120000.jpg"});
}

TEST_F(WorkerFixture, SwitchedOffBeforeTheStartOrUnreadableTouchesNothing)
{
    host.after.deskew = true;
    ImageThumbnail *t = capture("120000.jpg");
    const QByteArray before = bytesOf(file("120000.jpg"));
    host.after.enabled = false;  // switched off after the worker was made
    ASSERT_TRUE(runWorker(t));
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(bytesOf(file("120000.jpg")), before);

    // Deskew is still on, so a readable picture would lead to a call here.
    host.after.enabled = true;
    ImageThumbnail *pdf = capture("130000.pdf", true);
    // Overwritten after the capture and before the start: the thumbnail is made from a good
    // picture, and only the worker meets the broken one.
    QFile broken(file("130000.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();
    ASSERT_TRUE(runWorker(pdf));
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(QFile::exists(file("130000.jpg")));
    EXPECT_FALSE(QFile::exists(file("130000.pdf")));
    // The flag is cleared only by a hand-over that took place, as in SwitchTable; here no PDF was
    // made.
    EXPECT_TRUE(pdf->pdfPending);
}

TEST_F(WorkerFixture, ThumbnailDeletedWhileItsWorkerWaitsForAStep)
{
    host.after.deskew = true;
    host.after.removeFrame = true;
    ImageThumbnail *t = capture("120000.jpg");
    const QByteArray before = bytesOf(file("120000.jpg"));
    // Kept apart from the thumbnail, as t must not be used once the list is reloaded.
    QPointer<AutoProcessThread> worker = t->autoProcess;
    // The list is reloaded while the deskew step runs on the GUI thread.
    host.duringHook = [&](const QString &hook) {
        if (hook == "act_Deskew")
            list->LoadImages();
    };
    worker->start();
    ASSERT_TRUE(waitUntil([&] { return worker.isNull(); }));
    // The box step was due next. Neither it nor the save may follow once the thumbnail is gone.
    EXPECT_EQ(host.calls, QStringList{"act_Deskew 640x480"});
    EXPECT_EQ(bytesOf(file("120000.jpg")), before);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"120000.jpg"});
}

TEST_F(WorkerFixture, ThumbnailDeletedRightAfterTheStart)
{
    host.after.rotate = true;
    host.after.angle = 90;
    ImageThumbnail *t = capture("120000.jpg");
    const QByteArray before = bytesOf(file("120000.jpg"));
    QPointer<AutoProcessThread> worker = t->autoProcess;
    worker->start();
    // The answer has to be ready before DelImage() asks its question.
    host.scripted.answerMessage(QMessageBox::Yes);
    // DelImage() removes the picture's file too, so a copy keeps its bytes for the comparison
    // below.
    QFile::copy(file("120000.jpg"), file("keep.jpg"));
    list->DelImage(t);  // no event is handled in between: no step can run
    ASSERT_TRUE(waitUntil([&] { return worker.isNull(); }));
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(bytesOf(file("keep.jpg")), before);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"keep.jpg"});
}

namespace {

// Swallows the queued call that would run a worker's step on the GUI thread.
class StepHeldBack : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt delivers queued calls as MetaCall events to the receiver. Returning true drops the
        // call; other events pass.
        if (event->type() != QEvent::MetaCall)
            return false;
        seen = true;
        return true;
    }
};

}  // namespace

TEST_F(WorkerFixture, ARunningWorkerDeletedDirectlyStopsWithoutWaitingForTheGuiThread)
{
    host.after.deskew = true;
    ImageThumbnail *t = capture("120000.jpg");
    const QByteArray before = bytesOf(file("120000.jpg"));
    AutoProcessThread *worker = t->autoProcess;
    // It reaches its first step, which the GUI thread never runs: the call
    // that would run it is held back.
    StepHeldBack held;
    // Installed before the start so that the first call can't slip through. The filter runs in the
    // thread the worker object lives in, this one, so seen needs no lock.
    worker->installEventFilter(&held);
    worker->start();
    ASSERT_TRUE(waitUntil([&] { return held.seen; }, 30000));
    // The destructor has to end the worker's wait by itself: this thread is busy in it and the
    // awaited step was dropped, so waiting for that step would hang forever.
    delete worker;
    EXPECT_TRUE(t->autoProcess.isNull());
    // The condition is never true: this only gives a late step 50 ms to show itself.
    waitUntil([] { return false; }, 50);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(bytesOf(file("120000.jpg")), before);
}

TEST_F(WorkerFixture, ListDestroyedWhileWorkersRun)
{
    host.after.deskew = true;
    QList<QPointer<AutoProcessThread>> workers;
    for (int i = 0; i < 5; ++i) {
        ImageThumbnail *t = capture(QStringLiteral("12000%1.jpg").arg(i));
        workers << t->autoProcess;
        workers.last()->start();
    }
    // No event is handled between the starts and this line, so none of the five workers has had a
    // step run. They may outlive the list, but each must still delete itself.
    list.reset();
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &w : workers)
            if (w)
                return false;
        return true;
    }));
    EXPECT_TRUE(host.calls.isEmpty());
}

namespace {

// The thread takes any QObject, so the slot is found by its name at run time: it needs Q_OBJECT
// and exactly this spelling.
class FrameScene : public QObject {
    Q_OBJECT
public:
    QList<QThread *> calls;
public slots:
    void readFarme() { calls << QThread::currentThread(); }
};

}  // namespace

TEST(CameraReadFrameThread, PollsTheSceneOnItsOwnThreadUntilStopped)
{
    FrameScene scene;
    {
        CameraReadFrameThread thread(&scene);
        thread.start();
        ASSERT_TRUE(waitUntil([&] { return scene.calls.size() >= 3; }));
    }  // the destructor stops and waits
    // The calls arrive on the scene's thread and not on the polling one, which is why the list
    // needs no lock.
    for (QThread *t : scene.calls)
        EXPECT_EQ(t, scene.thread());

    // An object without the slot ends the loop at once: wait() returns true without a stop, and
    // would return false after 10 seconds.
    QObject noSlot;
    CameraReadFrameThread idle(&noSlot);
    idle.start();
    EXPECT_TRUE(idle.wait(10000));
}

#include "test_auto_process.moc"
