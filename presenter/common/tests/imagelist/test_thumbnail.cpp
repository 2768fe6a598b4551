// Thumbnails: pictures and their scaling, the caption, clicks on the check box
// and elsewhere, the context menu per mode, drag data, double clicks.
#include "presenter/ImageThumbnail.h"
#include "presenter/WorkModes.h"

#include "presenter/ImageListWin.h"

#include "FakeHost.h"

#include "suite_testsupport/TestSupport.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>


namespace {

// Catches what the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // From here on QDesktopServices::openUrl() calls open() for file URLs, so no viewer or file
    // manager starts during a test.
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
    }
    // The handler must go with the object, or a later file URL would be sent to a destroyed
    // receiver.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    // Called by name through the meta-object, so it has to stay a slot and the class needs
    // Q_OBJECT and the moc include below.
    void open(const QUrl &url) { opened << url; }
};

struct ThumbFixture : ::testing::Test {
    QTemporaryDir dir;
    FakeHost host;
    // Destroyed before the host it points to, since members go in reverse order.
    std::unique_ptr<ImageListWin> list;

    void SetUp() override
    {
        host.folder = dir.path();
        list = std::make_unique<ImageListWin>(&host, imagelist::Variant::Pictor);
    }
    QString file(const QString &name) const { return dir.path() + "/" + name; }
    // Puts a thumbnail into the scene and the list by hand, in call order. No file is needed and
    // no refresh starts, so the tests control what each thumbnail shows.
    ImageThumbnail *add(const QString &name, QImage *image = nullptr)
    {
        auto *t = new ImageThumbnail(name, file(name), list.get(), image);
        list->scene->addItem(t);
        list->thumbnails.append(t);
        return t;
    }
    // Sends the event straight to the item, so the list need not be shown. The position is in the
    // thumbnail's coordinates, and the type can be changed to a double click.
    void press(ImageThumbnail *t, QPointF at, Qt::MouseButton button = Qt::LeftButton,
               QEvent::Type type = QEvent::GraphicsSceneMousePress)
    {
        QGraphicsSceneMouseEvent event(type);
        event.setPos(at);
        event.setScenePos(t->mapToScene(at));
        event.setButton(button);
        event.setButtons(button);
        list->scene->sendEvent(t, &event);
    }
};

// Dark red, unlike the dark green of the written test pictures, so a test can tell a captured
// image from one read from the file.
QImage filled(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    return image;
}

}  // namespace

TEST_F(ThumbFixture, FirstPictureIsFittedAndCentred)
{
    struct Case {
        QSize captured;
        QSize shown;
        QPointF offset;
    };
    const Case cases[] = {
        {QSize(700, 700), QSize(64, 64), QPointF(3, 0)},
        {QSize(1400, 350), QSize(70, 17), QPointF(0, 23)},
        {QSize(35, 32), QSize(35, 32), QPointF(0, 16)},  // not enlarged at first
    };
    for (const Case &c : cases) {
        QImage captured = filled(c.captured);
        // The file does not exist; the picture comes from the captured image alone.
        ImageThumbnail *t = add("120000.jpg", &captured);
        EXPECT_EQ(t->picture->pixmap().size(), c.shown);
        EXPECT_EQ(t->picture->offset(), c.offset);
        // The picture item stays at one place for each size, and only the offset inside it centres
        // the picture.
        EXPECT_EQ(t->picture->pos(), QPointF(17, 12));
        EXPECT_EQ(t->caption->pos(), QPointF(0, 77));
    }
    // A PDF shows its symbol whatever was captured.
    QImage captured = filled(QSize(700, 700));
    ImageThumbnail *pdf = add("120000.pdf", &captured);
    const QImage symbol(":/images/topdf.png");
    EXPECT_TRUE(samePixels(pdf->picture->pixmap().toImage(),
                           symbol.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

TEST_F(ThumbFixture, ReloadEnlargesSmallPicturesAndShowsUnreadableFilesEmpty)
{
    ASSERT_TRUE(writeTestPicture(file("small.png"), QSize(35, 32)));
    QImage captured = filled(QSize(35, 32));
    ImageThumbnail *t = add("small.png", &captured);
    // Memory holds a dark red image and the file a dark green one, so the colour below proves that
    // the file was read. Unlike the first picture, a reloaded one is enlarged: 35 x 32 doubles to
    // 70 x 64.
    t->ReloadPixmap();
    EXPECT_EQ(t->picture->pixmap().size(), QSize(70, 64));
    EXPECT_EQ(t->picture->pixmap().toImage().pixelColor(10, 10), QColor(Qt::darkGreen));

    ImageThumbnail *missing = add("missing.jpg");
    // There is no such file, so the thumbnail ends without a pixmap and does not keep its earlier
    // symbol.
    missing->ReloadPixmap();
    EXPECT_TRUE(missing->picture->pixmap().isNull());
}

TEST_F(ThumbFixture, CaptionEscapesAndElidesTheName)
{
    ImageThumbnail *t = add("a<b>&c.jpg");
    // If the name were taken as markup, "<b>" would vanish from the plain text.
    EXPECT_EQ(t->caption->toPlainText(), "a<b>&c.jpg");
    EXPECT_EQ(t->caption->textWidth(), 103);
    ImageThumbnail *longName = add(QString(60, QChar('x')) + ".jpg");
    const QString shown = longName->caption->toPlainText();
    // The name is shortened with an ellipsis before its end, so the extension stays readable.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(shown.endsWith(".jpg"));
}

TEST_F(ThumbFixture, CheckBoxPressTogglesWithoutMakingCurrent)
{
    ImageThumbnail *a = add("a.jpg");
    ImageThumbnail *b = add("b.jpg");
    a->SetCurrent();
    // Making a current has already displayed it; only what the presses cause should count.
    host.displayed.clear();

    // (5, 8) lies inside the check box, which covers x from 0 to 16 and y from 2 to 16.
    press(b, QPointF(5, 8));
    EXPECT_TRUE(b->IsSelected());
    EXPECT_EQ(a->current, 1);
    EXPECT_EQ(b->current, 0);
    EXPECT_TRUE(host.displayed.isEmpty());
    // Ticking a box does not change the shown image, so there is nothing to save and no question.
    EXPECT_EQ(host.saveQuestions, 0);
    press(b, QPointF(5, 8));
    EXPECT_FALSE(b->IsSelected());
    // The right button on the box is a press elsewhere: it makes current.
    press(b, QPointF(5, 8), Qt::RightButton);
    EXPECT_FALSE(b->IsSelected());
    EXPECT_EQ(b->current, 1);
}

TEST_F(ThumbFixture, PressElsewhereAsksToSaveThenMakesCurrent)
{
    ImageThumbnail *a = add("a.jpg");
    ImageThumbnail *b = add("b.jpg");
    a->SetCurrent();

    // A cancelled question stops the change: a stays current and b gets nothing.
    host.saveAnswer = false;  // the user cancelled the save question
    press(b, QPointF(50, 50));
    EXPECT_EQ(host.saveQuestions, 1);
    EXPECT_EQ(a->current, 1);
    EXPECT_EQ(b->current, 0);

    host.saveAnswer = true;
    // The right button makes current as well, so a context menu opens over the image that is then
    // shown.
    press(b, QPointF(50, 50), Qt::RightButton);
    EXPECT_EQ(a->current, 0);
    EXPECT_EQ(b->current, 1);
    // The picture item has its own state, which must change together with the thumbnail's current
    // flag.
    EXPECT_EQ(b->picture->state, 1);
    EXPECT_EQ(a->picture->state, 0);
    EXPECT_EQ(host.displayed.last(), file("b.jpg"));

    // Current and normal looks.
    EXPECT_EQ(b->frame->pen, QPen(QBrush(QColor(46, 49, 146)), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    EXPECT_EQ(b->frame->fillColor, QColor(Qt::darkCyan));
    EXPECT_EQ(b->caption->defaultTextColor(), QColor(255, 255, 255));
    EXPECT_EQ(a->frame->pen.width(), 1);
    EXPECT_EQ(a->frame->pen.color(), QColor(0, 0, 0));
    EXPECT_EQ(a->frame->fillColor, QColor(Qt::lightGray));
    EXPECT_EQ(a->caption->defaultTextColor(), QColor(0, 0, 0));
    // The frame and the check box share their top left corner, two pixels below the top of the
    // bounding rectangle.
    EXPECT_EQ(a->frame->outerRect, QRectF(0, 2, 100, 94));
    EXPECT_EQ(a->frame->checkRect, QRectF(0, 2, 16, 14));
    EXPECT_EQ(a->boundingRect(), QRectF(0, 0, 100, 100));
}

TEST_F(ThumbFixture, ContextMenuByModeAndItsCommands)
{
    ImageThumbnail *jpg = add("a.jpg");
    ImageThumbnail *pdf = add("b.pdf");
    const auto texts = [](ImageThumbnail *t) {
        // The caller owns the menu; the unique_ptr deletes it once the texts are copied.
        std::unique_ptr<QMenu> menu(t->createContextMenu());
        QStringList out;
        for (QAction *a : menu->actions())
            out << a->text();
        return out;
    };
    const QStringList common = {"Rename", "Select All", "Unselect All", "Delete", "Delete selected images"};
    host.mode = presenter::EditMode;
    const QStringList editJpg = common + QStringList{"Convert to PDF", "Selected images to PDF", "Open to Explorer"};
    const QStringList editPdf = common + QStringList{"Selected images to PDF", "Open to Explorer"};
    const QStringList other = common + QStringList{"Open to Explorer"};
    EXPECT_EQ(texts(jpg), editJpg);
    EXPECT_EQ(texts(pdf), editPdf);
    // The mode is read when the menu is made, so the same thumbnail offers other entries after a
    // mode change.
    host.mode = presenter::ScanMode;
    EXPECT_EQ(texts(jpg), other);

    host.mode = presenter::EditMode;
    // The variant comes from the list a thumbnail is made for, which is why a second list is
    // needed here.
    ImageListWin scannerList(&host, imagelist::Variant::Scanner);
    // Never added to a scene, so the stack owns it, and it is destroyed before its list.
    ImageThumbnail scannerThumb("c.jpg", file("c.jpg"), &scannerList, nullptr);
    // Index 6 follows the five common entries and "Convert to PDF".
    EXPECT_EQ(texts(&scannerThumb)[6], "Convert to Multil pages PDF");

    // Each entry reaches its command.
    std::unique_ptr<QMenu> menu(jpg->createContextMenu());
    // Each action carries its MenuEntry as an integer in its data, and that value picks the
    // command, not the text.
    for (QAction *a : menu->actions())
        jpg->runMenuEntry(imagelist::MenuEntry(a->data().toInt()));
    EXPECT_EQ(host.toPdf, 1);
    EXPECT_EQ(host.selectedToPdf, 1);
}

TEST_F(ThumbFixture, DeleteFromItsOwnMenuEndsTheThumbnail)
{
    ASSERT_TRUE(writeTestPicture(file("a.jpg"), QSize(8, 8)));
    ASSERT_TRUE(writeTestPicture(file("b.jpg"), QSize(8, 8)));
    list->LoadImages();
    // The loaded order is b, a. The pointer is guarded because the command below destroys the very
    // thumbnail it runs on.
    QPointer<ImageThumbnail> b = list->thumbnails[0];
    host.scripted.answerMessage(QMessageBox::Yes);
    // The thumbnail is deleted during its own call, so runMenuEntry() must not touch its members
    // once the list has removed it.
    b->runMenuEntry(imagelist::MenuEntry::Delete);
    EXPECT_TRUE(b.isNull());
    EXPECT_FALSE(QFile::exists(file("b.jpg")));
    EXPECT_EQ(list->thumbnails.size(), 1);
}

TEST_F(ThumbFixture, ExplorerOpensTheFolderWithoutAFileManagerService)
{
    ASSERT_TRUE(writeTestPicture(file("a.jpg"), QSize(8, 8)));
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Without a session bus no file manager can be asked to show the file, so the folder's URL is
    // opened through the desktop, where the catcher receives it.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    UrlCatcher catcher;
    add("a.jpg")->runMenuEntry(imagelist::MenuEntry::Explorer);
    // Put back for the tests that follow in the same process; a variable that was not set stays
    // unset.
    if (!bus.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(dir.path())});
}

TEST_F(ThumbFixture, DragDataIsOneLocalFileUrl)
{
    // In a URL built from the plain text, "#" would start a fragment and cut the name; the round
    // trip back to a path shows that it is encoded.
    ImageThumbnail *t = add("a b#1.jpg");
    std::unique_ptr<QMimeData> data(t->createDragData());
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_TRUE(data->urls()[0].isLocalFile());
    EXPECT_EQ(data->urls()[0].toLocalFile(), file("a b#1.jpg"));
}

TEST_F(ThumbFixture, DoubleClickOpensPdfInScanModeAndEditsPictures)
{
    UrlCatcher catcher;
    ImageThumbnail *pdf = add("a.pdf");
    ImageThumbnail *jpg = add("b.jpg");
    host.mode = presenter::ScanMode;
    host.twoSided = true;
    // In scan mode a PDF becomes current and is displayed, and the two-sided view is left, but
    // edit mode is not entered.
    press(pdf, QPointF(50, 50), Qt::LeftButton, QEvent::GraphicsSceneMouseDoubleClick);
    EXPECT_EQ(host.editModeEntered, 0);
    EXPECT_EQ(pdf->current, 1);
    EXPECT_EQ(host.displayed.last(), file("a.pdf"));
    EXPECT_EQ(host.twoSidedLeft, 1);
    // The PDF is opened after a delay, so the URL has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return !catcher.opened.isEmpty(); }, 5000));
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(file("a.pdf"))});

    // A picture goes to edit mode instead and takes over as current from the PDF.
    press(jpg, QPointF(50, 50), Qt::LeftButton, QEvent::GraphicsSceneMouseDoubleClick);
    EXPECT_EQ(host.editModeEntered, 1);
    EXPECT_EQ(jpg->current, 1);
    EXPECT_EQ(pdf->current, 0);
}

TEST_F(ThumbFixture, DoubleClickDoesNothingWhileCapturingRecordingOrComparing)
{
    UrlCatcher catcher;
    ImageThumbnail *pdf = add("a.pdf");
    ImageThumbnail *jpg = add("b.jpg");
    struct Case {
        bool busy, recording;
        int mode;
        Qt::MouseButton button;
    };
    // Each row has one reason to ignore the double click: busy, recording, mode 9 or the wrong
    // button.
    const Case cases[] = {
        {true, false, 0, Qt::LeftButton},
        {false, true, 0, Qt::LeftButton},
        {false, false, 9, Qt::LeftButton},
        {false, false, 0, Qt::RightButton},
    };
    for (const Case &c : cases) {
        // All three host values are set in each round, so no reason is left over from the round
        // before.
        host.busy = c.busy;
        host.recordingNow = c.recording;
        host.mode = c.mode;
        for (ImageThumbnail *t : {pdf, jpg})
            press(t, QPointF(50, 50), c.button, QEvent::GraphicsSceneMouseDoubleClick);
    }
    QPointer<ImageThumbnail> guard(pdf);
    waitUntil([] { return false; }, 400);  // longer than the PDF's delay
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_EQ(host.editModeEntered, 0);
    // An ignored double click does not even make the thumbnail current, so nothing was displayed.
    EXPECT_TRUE(host.displayed.isEmpty());
}

#include "test_thumbnail.moc"

namespace {

// CRC-32 of a PNG chunk's type and data.
quint32 pngCrc(const char *bytes, int n)
{
    quint32 c = 0xFFFFFFFFu;
    for (int i = 0; i < n; ++i) {
        // Without the cast a char above 127 could be negative, and its sign bits would spoil the
        // upper part of the sum.
        c ^= quint8(bytes[i]);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A small PNG or JPEG whose header claims width x height.
QByteArray pictureClaiming(const char *format, int width, int height)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, format);
    // Writes the highest byte first, as both formats store numbers: 60000 in two bytes is EA 60,
    // in four 00 00 EA 60.
    const auto put = [&](int at, int v, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = char(v >> (8 * (size - 1 - i)));
    };
    if (QByteArray(format) == "PNG") {
        put(16, width, 4);
        put(20, height, 4);
        // The sum covers the chunk's 4 type bytes and 13 data bytes, from offset 12. It must be
        // renewed after the size is changed, or a decoder could refuse the file for its checksum
        // and the size would not be tested.
        put(29, int(pngCrc(bytes.constData() + 12, 17)), 4);
    } else {
        // Finds the baseline frame header. After the marker come two bytes of length and one of
        // precision, so the height is at 5 and the width at 7, in that order.
        const int sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
        // Without that marker nothing can be patched; the empty result is caught by the test's
        // assertion.
        if (sof < 0)
            return QByteArray();
        put(sof + 5, height, 2);
        put(sof + 7, width, 2);
    }
    return bytes;
}

// The thumbnail of each file made by the probe program on a thread, in a
// process allowed `megabytes` more address space than it starts with: "WxH"
// per file, "0x0" for none; empty when the probe failed.
QStringList thumbnailsWithin(int megabytes, const QStringList &files)
{
    // A process of its own, because a limit on address space would otherwise hold for the whole
    // test program.
    QProcess probe;
    probe.start(QStringLiteral(THUMBNAIL_PROBE), QStringList{QString::number(megabytes)} + files);
    // A generous bound: several copies of the suite may share the machine.
    if (!probe.waitForFinished(600000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return {};
    // Skipping empty parts keeps the final newline from adding an entry, so the result has one
    // line per file.
    return QString::fromLatin1(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// Picture bombs copied into the folder get no thumbnail, and a large photo is
// decoded at a reduced size: the thread stays within 300 MB more than it
// started with (a 9000 x 9000 JPEG decoded whole needs 324 MB).
TEST(ThumbnailPictures, BombsAreRefusedAndLargePhotosDecodedSmallWithinMemory)
{
    QTemporaryDir dir;
    // The file is closed when the lambda returns, so its bytes are on disk before the probe reads
    // them.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QByteArray jpegBomb = pictureClaiming("JPEG", 60000, 60000);
    const QByteArray pngBomb = pictureClaiming("PNG", 60000, 60000);
    ASSERT_FALSE(jpegBomb.isEmpty());
    // Under 2 KB each, though the headers claim 60000 x 60000 pixels.
    ASSERT_LT(jpegBomb.size(), 2048);
    ASSERT_LT(pngBomb.size(), 2048);
    QStringList files = {write(QStringLiteral("bomb.jpg"), jpegBomb), write(QStringLiteral("bomb.png"), pngBomb),
                         write(QStringLiteral("big.png"), pictureClaiming("PNG", 20000, 20000))};
    {
        // The block frees this image, 9000 * 9000 * 4 bytes = 324 MB, before the probe is started.
        QImage photo(9000, 9000, QImage::Format_RGB32);
        ASSERT_FALSE(photo.isNull());
        photo.fill(QColor(200, 120, 40));
        files << dir.filePath(QStringLiteral("photo.jpg"));
        ASSERT_TRUE(photo.save(files.last(), "JPEG", 50));
    }
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    files << dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(files.last()));

    const QStringList sizes = thumbnailsWithin(300, files);
    // In the order of the files. The three false headers give nothing, the square photo 64 x 64,
    // and 300 x 100 becomes 70 x 23 (23.3 cut down), which shows that ordinary files still work
    // within the limit.
    EXPECT_EQ(sizes, (QStringList{QStringLiteral("0x0"), QStringLiteral("0x0"), QStringLiteral("0x0"),
                                  QStringLiteral("64x64"), QStringLiteral("70x23")}));
}

TEST_F(ThumbFixture, ContextMenuOverTheListReadsDarkOnLight)
{
    // The menu opens from the list's viewport, under the application's
    // style: the list's own translucent face must not reach it.
    const QString previous = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("QMenu { background-color: #FFFFFF; } QMenu::item { color: #1F2D3A; }"));
    ImageThumbnail *jpg = add("a.jpg");
    // The viewport as parent is the point of the test, since a widget inherits style sheets from
    // its parents.
    std::unique_ptr<QMenu> menu(jpg->createContextMenu(list->view->viewport()));
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get(), 30000));
    const QImage shot = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    menu->hide();
    qApp->setStyleSheet(previous);
    // Saved before the checks, so the picture is there to look at when one of them fails.
    suite_test::saveGrab(shot, QStringLiteral("thumbnail_context_menu"));
    const QRect first = menu->actionGeometry(menu->actions().first());
    // Taken near the right end of the first row, where its short text does not reach, so it gives
    // the background.
    const int face = qGray(shot.pixel(first.right() - 2, first.center().y()));
    int ink = 0;
    for (int y = first.top(); y <= first.bottom(); ++y)
        for (int x = first.left(); x <= first.right(); ++x)
            if (face - qGray(shot.pixel(x, y)) > 120)
                ++ink;
    EXPECT_GT(face, 200);
    EXPECT_GT(ink, 10);
}
