/*
 * Checks pictures, style sheets, a sound and translations as the programs load them. One table of
 * pictures drives the tests for names, sizes, content and file format and the contact sheet. Style
 * sheets are put on real widgets and judged by pixels of a grab. The .ts sources go through
 * readTs, on which the tests for completeness, for agreement with the program texts and for glyphs
 * build, while the stored translations are descrambled and installed. The tests use qApp, so an
 * application object must exist, and those that set its style sheet clear it again at the end.
 */
#include "resources/Scramble.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMovie>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QPainter>
#include <QSet>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One row of the table below. A new picture needs its row here and its line in the picture list,
// since the two sets of names must be equal.
struct Picture {
    const char *name;
    int width;
    int height;
};

// Every picture Pictor names, at the size its widgets expect.
const std::vector<Picture> kPictures = {
    {"whiteboard.png", 72, 72},
    {"pic.png", 72, 72},
    {"3D.png", 72, 72},
    {"PIP.png", 72, 72},
    {"twoSided.png", 72, 72},
    {"record.png", 72, 72},
    {"rec.png", 72, 72},
    {"rec_flash.png", 72, 72},
    {"end.png", 72, 72},
    {"save.png", 72, 72},
    {"saveas.png", 72, 72},
    {"bringtofront.png", 72, 72},
    {"sendtoback.png", 72, 72},
    {"delete.png", 72, 72},
    {"exit.png", 72, 72},
    {"about.png", 72, 72},
    {"drag.png", 72, 72},
    {"mouse.png", 72, 72},
    {"Extension.png", 72, 72},
    {"Contraction.png", 72, 72},
    {"folder.png", 72, 72},
    {"blk_box.png", 72, 72},
    {"gray.png", 72, 72},
    {"nomal.png", 72, 72},
    {"bw2.png", 72, 72},
    {"invert.png", 72, 72},
    {"auto_process.png", 72, 72},
    {"convert.png", 72, 72},
    {"print.png", 72, 72},
    {"printview.png", 72, 72},
    {"mail.png", 72, 72},
    {"sharetoweb.png", 72, 72},
    {"videoset.png", 72, 72},
    {"copy.png", 72, 72},
    {"ocr.png", 72, 72},
    {"topdf.png", 72, 72},
    {"undo.png", 72, 72},
    {"redo.png", 72, 72},
    {"reset.png", 72, 72},
    {"hm.png", 72, 72},
    {"vm.png", 72, 72},
    {"continue.png", 72, 72},
    {"pause.png", 72, 72},
    {"deskew2.png", 72, 72},
    {"scan.png", 72, 72},
    {"scanGray.png", 72, 72},
    {"scanBW.png", 72, 72},
    {"scanInvert.png", 72, 72},
    {"bold.png", 72, 72},
    {"italic.png", 72, 72},
    {"underline.png", 72, 72},
    {"down.png", 72, 72},
    {"up.png", 72, 72},
    {"zoomout.png", 72, 72},
    {"zoomin.png", 72, 72},
    {"rr.png", 72, 72},
    {"rl.png", 72, 72},
    {"FitView.png", 72, 72},
    {"fullsize.png", 72, 72},
    {"sel.png", 72, 72},
    {"fs.png", 72, 72},
    {"settings.png", 72, 72},
    {"Lock.png", 72, 72},
    {"HS.png", 72, 72},
    {"HD.png", 72, 72},
    {"image_list.png", 72, 72},
    {"capture.png", 72, 72},
    {"load.png", 72, 72},
    {"movie.png", 72, 72},
    {"pen3.png", 72, 72},
    {"pen4.png", 32, 32},
    {"textpointer.png", 72, 72},
    {"eraser.png", 72, 72},
    {"clear.png", 72, 72},
    {"pointer.png", 72, 72},
    {"linepointer.png", 72, 72},
    {"trans.png", 72, 72},
    {"lineSize.png", 72, 72},
    {"eraserSize.png", 72, 72},
    {"textpointer3.png", 42, 42},
    {"floodfill.png", 42, 42},
    {"linecolor.png", 42, 42},
    {"arrow.png", 32, 32},
    {"brightness.png", 24, 24},
    {"contrast.png", 24, 24},
    {"saturation.png", 24, 24},
    {"sharpness.png", 24, 24},
    {"gain.png", 24, 24},
    {"btnbkg.png", 72, 72},
    {"btnbkg_active.png", 72, 72},
    {"btnbkg_pressed.png", 72, 72},
    {"2camera.png", 72, 72},
    {"2camera_active.png", 72, 72},
    {"2camera_pressed.png", 72, 72},
    {"2camera1.png", 72, 72},
    {"2camera2.png", 72, 72},
    {"default.png", 72, 72},
    {"default_active.png", 72, 72},
    {"default_pressed.png", 72, 72},
    {"focus.png", 72, 72},
    {"focus_active.png", 72, 72},
    {"focus_pressed.png", 72, 72},
    {"comp1.png", 72, 72},
    {"comp1_pressed.png", 72, 72},
    {"comp2.png", 72, 72},
    {"comp2_pressed.png", 72, 72},
    {"comp3.png", 72, 72},
    {"comp3_pressed.png", 72, 72},
    {"comp4.png", 72, 72},
    {"comp4_pressed.png", 72, 72},
    {"comp8.png", 72, 72},
    {"comp8_pressed.png", 72, 72},
    {"comp16.png", 72, 72},
    {"comp16_pressed.png", 72, 72},
    {"main_btn_active.png", 92, 60},
    {"main_btn_pressed.png", 92, 60},
    {"size1.png", 25, 25},
    {"size2.png", 25, 25},
    {"size3.png", 25, 25},
    {"size4.png", 25, 25},
    {"background1.png", 64, 64},
    {"background2.png", 64, 64},
    {"background3.png", 64, 64},
    {"background4.png", 64, 64},
    {"download.png", 72, 72},
    {"open.png", 72, 72},
    {"logo_KELVARO.png", 96, 96},
    {"logo_KELVARO_ICO.png", 128, 128},
    {"splash_KELVARO.png", 640, 400},
    {"tip1.jpg", 96, 96},
    {"tip1.png", 96, 96},
    {"progress.gif", 48, 48},
    {"res/autohide0.ico", 16, 16},
    {"res/autohide1.ico", 16, 16},
};

// A bare name lives under ":/images/", a name with a folder under ":/".
QString resourcePath(const char *name)
{
    // "pen4.png" becomes ":/images/pen4.png", while "res/autohide0.ico" has a folder and becomes
    // ":/res/autohide0.ico".
    const QString n = QString::fromLatin1(name);
    return n.contains('/') ? ":/" + n : ":/images/" + n;
}

// The orange that marks the moving or telling part of a picture. The tests find arrow heads and
// bars by it.
const QColor kAccent(0xF2, 0x6B, 0x21);

// A file that cannot be opened and an empty file both give an empty array, so callers check for
// emptiness before they use the bytes.
QByteArray readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each channel is compared by itself. With the default tolerance the accent's red of 242 accepts
// 202 to 255. A mostly transparent pixel does not count, whatever colour it stores.
bool near(QRgb pixel, const QColor &colour, int tolerance = 40)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
           && std::abs(qBlue(pixel) - colour.blue()) <= tolerance && qAlpha(pixel) > 200;
}

// Mean x of the pixels near the accent colour, or -1 without any.
double accentCentreX(const QImage &image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixel(x, y), kAccent)) {
                sum += x;
                ++count;
            }
    // Without a matching pixel there is no mean to divide for. -1 cannot be a real result, since x
    // starts at 0, but it is below any upper limit a caller tests, so such callers check for it
    // first.
    return count ? sum / count : -1;
}

// Collects warnings while alive.
class WarningCatcher {
public:
    // Starts with an empty list, because the list is shared and still holds what an earlier
    // catcher gathered. Two catchers alive at once would write to the same list.
    WarningCatcher()
    {
        messages().clear();
        // The handler must be a plain function, so the lambda captures nothing and reaches the
        // list through the static method. While it is installed the previous handler gets no
        // messages.
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            // The offscreen platform's own notice is no style-sheet fault.
            if (type != QtDebugMsg && type != QtInfoMsg && !text.contains("propagateSizeHints"))
                messages().push_back(text.toStdString());
        });
    }
    // Puts the old handler back on every way out of the scope, also when an ASSERT leaves the test
    // early.
    ~WarningCatcher() { qInstallMessageHandler(previous_); }
    static std::vector<std::string> &messages()
    {
        static std::vector<std::string> list;
        return list;
    }

private:
    QtMessageHandler previous_;
};

QString screenshotPath(const QString &name)
{
    // mkpath also succeeds when the folder exists, so this can run before each save.
    QDir().mkpath(RESOURCES_SCREENSHOT_DIR);
    return QString(RESOURCES_SCREENSHOT_DIR) + '/' + name;
}

} // namespace

// Compares two sets, so a name missing on either side fails and the order of the list does not
// matter.
TEST(PictorPictures, ListMatchesTheExpectedNames)
{
    QFile list(PICTOR_PICTURE_LIST);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    std::set<std::string> listed;
    while (!list.atEnd()) {
        QString line = QString::fromUtf8(list.readLine());
        // Cuts the comment and the blanks: "a.png 72 # note" becomes "a.png 72", of which the
        // first word is kept. A line with nothing but a comment ends up empty and is skipped.
        line = line.left(line.indexOf('#') < 0 ? line.size() : line.indexOf('#')).trimmed();
        if (!line.isEmpty())
            listed.insert(line.split(QRegExp("\\s+")).first().toStdString());
    }
    std::set<std::string> expected;
    for (const Picture &p : kPictures)
        expected.insert(p.name);
    EXPECT_EQ(listed, expected);
}

TEST(PictorPictures, EveryNameLoadsAtItsSize)
{
    for (const Picture &p : kPictures) {
        SCOPED_TRACE(p.name);
        const QImage image(resourcePath(p.name));
        // Stops at the first picture that does not load, while a wrong size is reported and the
        // loop goes on.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(p.width, p.height));
    }
}

TEST(PictorPictures, EveryPictureHasVisibleContent)
{
    for (const Picture &p : kPictures) {
        SCOPED_TRACE(p.name);
        // One pixel format for all pictures: a file without transparency, such as the .jpg, then
        // reads as fully opaque.
        const QImage image = QImage(resourcePath(p.name)).convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                if (qAlpha(px) > 128) {
                    ++opaque;
                    colours.insert(px);
                }
            }
        // A 72 x 72 picture has 5184 pixels, and a twentieth is 259, so at least 260 must be more
        // than half opaque. The colours are counted among those same pixels.
        EXPECT_GT(opaque, image.width() * image.height() / 20) << "almost empty";
        EXPECT_GE(colours.size(), 2) << "a single flat colour";
    }
}

TEST(PictorPictures, TextLettersRendered)
{
    // Pictures drawn with letters: the letter's dark strokes must be there.
    for (const char *name : {"bold.png", "italic.png", "underline.png", "textpointer.png", "textpointer3.png",
                             "HD.png", "ocr.png", "fullsize.png"}) {
        SCOPED_TRACE(name);
        // Converted so that near also finds a usable alpha value in pictures stored without one.
        const QImage image = QImage(QStringLiteral(":/images/") + name).convertToFormat(QImage::Format_ARGB32);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += near(image.pixel(x, y), QColor(0x24, 0x38, 0x4C), 30) ? 1 : 0;
        // For 72 x 72 the limit is 5184 / 25 = 207 dark pixels, for the 42 x 42 text pointer 1764
        // / 25 = 70.
        EXPECT_GT(dark, image.width() * image.height() / 25);
    }
}

TEST(PictorPictures, PicturesShowWhatTheirActionDoes)
{
    // The zoom-in button shows "zoomout.png": a plus, whose upright bar the
    // minus of "zoomin.png" lacks.
    const QImage zoomIn(":/images/zoomout.png");
    const QImage zoomOut(":/images/zoomin.png");
    EXPECT_TRUE(near(zoomIn.pixel(31, 24), kAccent));
    EXPECT_FALSE(near(zoomOut.pixel(31, 24), kAccent));
    // Makes sure the minus is drawn at all; an empty picture would pass the check before it.
    EXPECT_TRUE(near(zoomOut.pixel(26, 31), kAccent));

    // The redo action shows "undo.png": its arrow head points right; the undo
    // action's "redo.png" points left.
    EXPECT_GT(accentCentreX(QImage(":/images/undo.png")), 48);
    // The pictures are 72 wide, so above 48 is the right third and below 24 the left. A picture
    // without any accent gives -1, which would pass the upper limit, hence the separate check
    // against 0.
    const double undoHead = accentCentreX(QImage(":/images/redo.png"));
    EXPECT_GE(undoHead, 0);
    EXPECT_LT(undoHead, 24);

    // Turn right and turn left are mirror pictures (up to edge smoothing).
    const QImage mirroredRight = QImage(":/images/rr.png").mirrored(true, false).convertToFormat(QImage::Format_ARGB32);
    const QImage left = QImage(":/images/rl.png").convertToFormat(QImage::Format_ARGB32);
    // The loop reads both pictures at the same coordinates, so their sizes must agree first.
    ASSERT_EQ(mirroredRight.size(), left.size());
    int differing = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb a = mirroredRight.pixel(x, y), b = left.pixel(x, y);
            // Alpha compares the outlines and red the colours. A difference of up to 64 is put
            // down to smoothing.
            differing += std::abs(qAlpha(a) - qAlpha(b)) > 64 || std::abs(qRed(a) - qRed(b)) > 64 ? 1 : 0;
        }
    // Allows fewer than 103 differing pixels out of 5184, about two in a hundred.
    EXPECT_LT(differing, left.width() * left.height() / 50);
    // Two equal symmetric pictures would pass the mirror check too, so the arrow heads must also
    // lie on different sides.
    EXPECT_GT(accentCentreX(QImage(":/images/rr.png")), accentCentreX(left));
}

TEST(PictorPictures, ProgressIsAnAnimation)
{
    QMovie movie(":/images/progress.gif");
    ASSERT_TRUE(movie.isValid());
    EXPECT_EQ(movie.frameCount(), 12);
    ASSERT_TRUE(movie.jumpToFrame(0));
    const QImage first = movie.currentImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(first.size(), QSize(48, 48));
    // Three steps on from frame 0, a quarter of the twelve frames, give the accent arc time to
    // leave the pixel checked below.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(movie.jumpToNextFrame());
    const QImage fourth = movie.currentImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_NE(first, fourth);
    // Corners stay transparent; the ring is grey with an accent quarter that turns.
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(first.pixel(24, 8)), 255);
    // (35, 13) lies up and to the right of the centre (24, 24), and (13, 35) lies opposite it, so
    // one is in the accent quarter while the other shows the grey ring.
    EXPECT_TRUE(near(first.pixel(35, 13), kAccent, 60));
    EXPECT_TRUE(near(first.pixel(13, 35), QColor(0xC8, 0xD1, 0xDA), 40));
    EXPECT_FALSE(near(fourth.pixel(35, 13), kAccent, 60)) << "the accent arc does not move";
}

TEST(PictorPictures, FilesAreInTheFormatTheirNamesSay)
{
    for (const Picture &p : kPictures) {
        SCOPED_TRACE(p.name);
        const QString suffix = QFileInfo(QString::fromLatin1(p.name)).suffix().toLower();
        QImageReader reader(resourcePath(p.name));
        // Qt reports "jpeg" for a file ending in .jpg, so that suffix is mapped; the others equal
        // their format name. An unreadable file reports an empty format and fails as well.
        EXPECT_EQ(reader.format(), suffix == "jpg" ? QByteArray("jpeg") : suffix.toLatin1());
    }
}

TEST(PictorResources, PathsAsTheProgramSpellsThem)
{
    // The spellings are deliberate test data, with no slash or two slashes after the colon.
    // Tidying them up would stop the test from covering what it is named for.
    for (const char *path : {":main.qss", ":colorsettingdlg.qss", ":/scansound.wav", "://lg/eh", "://lg/ce",
                             "://lg/cet", "://lg/qtd/ce", "://lg/qtd/cet", ":/images/splash_KELVARO.png"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_FALSE(readResource(path).isEmpty());
    }
}

TEST(PictorStyleSheets, ApplyWithoutWarnings)
{
    const QString main = QString::fromUtf8(readResource(":main.qss"));
    const QString panel = QString::fromUtf8(readResource(":colorsettingdlg.qss"));
    // An empty sheet would apply without a warning, so emptiness is ruled out first.
    ASSERT_FALSE(main.trimmed().isEmpty());
    ASSERT_FALSE(panel.trimmed().isEmpty());

    // Installed before the sheet is set, so complaints from parsing it are caught as well as those
    // from painting.
    WarningCatcher catcher;
    qApp->setStyleSheet(main);
    {
        // The inner scope destroys the window, and the dialog it owns, before the application's
        // style sheet is cleared.
        QMainWindow window;
        auto *bar = window.addToolBar("toolbar");
        bar->addAction("Zoom In");
        bar->addSeparator();
        auto *menu = new QMenu("&File", &window);
        menu->addAction("E&xit");
        window.menuBar()->addMenu(menu);
        window.statusBar()->addWidget(new QLabel("status"));
        // The dialog carries its own sheet on top of the application's, so both are in force
        // together as it is painted.
        auto *panelDialog = new QDialog(&window);
        panelDialog->setStyleSheet(panel);
        auto *layout = new QVBoxLayout(panelDialog);
        layout->addWidget(new QSlider(Qt::Horizontal));
        layout->addWidget(new QCheckBox);
        layout->addWidget(new QToolButton);
        window.resize(400, 300);
        window.show();
        panelDialog->show();
        // Rules are worked out when widgets are shown and painted, so events are run and both
        // windows grabbed to bring out warnings that parsing alone would not give.
        QApplication::processEvents();
        (void)window.grab();
        (void)panelDialog->grab();
    }
    qApp->setStyleSheet(QString());
    // The message is built just when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(WarningCatcher::messages().empty()) << WarningCatcher::messages().front();
}

TEST(PictorStyleSheets, CameraPanelLook)
{
    // The camera panel as the main window lays it out: 200x200, icon rows,
    // the exposure row and its slider.
    QDialog panel;
    panel.setWindowFlags(panel.windowFlags() | Qt::FramelessWindowHint);
    panel.setStyleSheet(QString::fromUtf8(readResource(":colorsettingdlg.qss")));
    auto *rows = new QVBoxLayout(&panel);
    // Remembers the sliders in row order, so that the first one can be measured after the grab.
    std::vector<QSlider *> sliders;
    for (const char *icon : {"brightness", "contrast", "saturation", "sharpness", "gain"}) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel;
        label->setPixmap(QPixmap(QStringLiteral(":/images/%1.png").arg(icon)));
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        // Puts the handle at 60 of 100, which leaves a clear stretch on either side for the two
        // colour samples below.
        slider->setValue(60);
        sliders.push_back(slider);
        row->addWidget(label);
        row->addWidget(slider);
        rows->addLayout(row);
    }
    auto *exposureRow = new QHBoxLayout;
    exposureRow->addWidget(new QLabel("Exposure"));
    exposureRow->addStretch();
    auto *autoCheck = new QCheckBox;
    autoCheck->setChecked(true);
    exposureRow->addWidget(autoCheck);
    exposureRow->addWidget(new QLabel("Auto"));
    exposureRow->addStretch();
    for (const char *face : {"default", "focus"}) {
        auto *button = new QToolButton;
        button->setStyleSheet(QStringLiteral("QToolButton{border-image: url(:/images/%1.png); border-width: 0px;"
                                             " min-height: 34px; min-width: 34px;}")
                                  .arg(face));
        exposureRow->addWidget(button);
    }
    rows->addLayout(exposureRow);
    auto *exposureSlider = new QSlider(Qt::Horizontal);
    // Disabled before the grab, so that the sheet's rule for a disabled slider is the one painted.
    exposureSlider->setEnabled(false);
    auto *lastRow = new QHBoxLayout;
    lastRow->addWidget(exposureSlider);
    lastRow->addWidget(new QLabel("-10"));
    rows->addLayout(lastRow);
    panel.setGeometry(0, 0, 200, 200);
    panel.show();
    // The layout must have placed the widgets before the grab and before mapTo is asked for
    // positions.
    QApplication::processEvents();
    const QImage grab = panel.grab().toImage();
    grab.save(screenshotPath("camera_panel.png"));

    // Panel background rgb(72, 72, 73).
    EXPECT_TRUE(near(grab.pixel(1, 1), QColor(72, 72, 73), 2));
    // The part of a slider before its handle is blue, the part after it dark grey.
    QSlider *first = sliders.front();
    // Turns the slider's own corner into panel coordinates, which are the coordinates of the
    // grabbed picture.
    const QPoint origin = first->mapTo(&panel, QPoint(0, 0));
    const int midY = origin.y() + first->height() / 2;
    // A sixth of the width, about 17 of 100, lies before the handle at 60; eleven twelfths, about
    // 92, lies behind it.
    const QRgb before = grab.pixel(origin.x() + first->width() / 6, midY);
    const QRgb after = grab.pixel(origin.x() + first->width() * 11 / 12, midY);
    // Asks that blue clearly outweighs red and not for one exact shade, so a shaded bar passes.
    EXPECT_GT(qBlue(before), qRed(before) + 60) << "sub-page not blue";
    EXPECT_TRUE(near(after, QColor(0x57, 0x57, 0x57), 12)) << "add-page not dark grey";
    // The disabled exposure slider is grey.
    const QPoint eo = exposureSlider->mapTo(&panel, QPoint(0, 0));
    // Sampled at a sixth of the width and half the height, as on the enabled slider, so the same
    // spot must be grey here and not blue.
    const QRgb disabled = grab.pixel(eo.x() + exposureSlider->width() / 6, eo.y() + exposureSlider->height() / 2);
    EXPECT_TRUE(near(disabled, QColor(0x77, 0x77, 0x77), 12));
}

namespace {

// The panel-button rule set the main window gives its bar buttons.
QString panelButtonStyle(const QString &normal, const QString &hover, const QString &pressed, int size)
{
    // The first arg call fills %1 to %3 in one step, and the second replaces both places of %4:
    // size 34 gives a minimum of 34px each way. The pressed picture also serves the checked state.
    return QStringLiteral("QToolButton{color: white; border-image: url(%1); border-width: 0px; padding: 0px 0px;"
                          " min-height: %4px; min-width: %4px;}"
                          "QToolButton:hover{color: lightgray; border-image: url(%2); padding-top: 0px; padding-bottom: 0px;}"
                          "QToolButton:pressed{color: lightgray; border-image: url(%3); padding-top: 0px; padding-bottom: 0px;}"
                          "QToolButton:checked{color: lightgray; border-image: url(%3); padding-top: 0px; padding-bottom: 0px;}")
        .arg(normal, hover, pressed)
        .arg(size);
}

// Counts pixels of a widget's area in the grab that are light (text on a dark face) or dark.
int countPixels(const QImage &grab, const QWidget *widget, const QWidget *top, bool light)
{
    // The grab must be one of `top`, or the mapped area does not fit its pixels.
    const QRect area(widget->mapTo(top, QPoint(0, 0)), widget->size());
    int n = 0;
    // QRect's bottom and right are the last row and column inside the area, hence the <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int grey = qGray(grab.pixel(x, y));
            // Greys from 60 to 200 count as neither, which leaves out the faces of the mode
            // buttons and the smoothed edges of letters.
            n += light ? (grey > 200 ? 1 : 0) : (grey < 60 ? 1 : 0);
        }
    return n;
}

} // namespace

TEST(PictorStyleSheets, MainWindowLook)
{
    // A window dressed like Pictor's: the work-mode bar with its own dark
    // style sheet, a bar of panel-style buttons, a status bar.
    qApp->setStyleSheet(QString::fromUtf8(readResource(":main.qss")));
    {
        // Lives in an inner scope, so it is gone before the application's style sheet is cleared
        // below.
        QMainWindow window;
        auto *modeBar = new QToolBar(&window);
        modeBar->setStyleSheet(
            "QPushButton{margin:0px 0px 0px 0px;border:1px solid silver;border-style: outset;border-radius: 0px;"
            "padding:5px;background-color:rgb(54, 54, 54);background-position:top right;"
            "background-origin:content;background-repeat:none;}QPushButton:pressed {background-color: rgb(166, 166, 166);"
            "border-style: inset;}QPushButton:checked {background-color: rgb(166, 166, 166);border-style: inset;}");
        std::vector<QPushButton *> modes;
        for (const char *text : {"Scan", "Manage", " Edit "}) {
            auto *button = new QPushButton(text);
            button->setCheckable(true);
            QFont font = button->font();
            font.setPointSize(14);
            font.setBold(true);
            button->setFont(font);
            // A fixed height gives the three buttons the same face, whatever room the font would
            // ask for.
            button->setFixedHeight(52);
            modeBar->addWidget(button);
            modes.push_back(button);
        }
        // One button is checked and the others are not, so a single grab shows both states.
        modes[1]->setChecked(true);
        window.addToolBar(Qt::TopToolBarArea, modeBar);
        auto *topBar = new QToolBar(&window);
        topBar->setIconSize(QSize(24, 24));
        const std::vector<std::pair<const char *, const char *>> buttons = {
            {"zoomout.png", "Zoom In"}, {"zoomin.png", "Zoom Out"}, {"FitView.png", "Fit View"},
            {"fullsize.png", "Full Size"}, {"rl.png", "Turn Left"}, {"rr.png", "Turn Right"},
            {"sel.png", "Select"}, {"fs.png", "Full Screen"}};
        for (const auto &[icon, text] : buttons) {
            auto *button = new QToolButton;
            button->setIcon(QIcon(QStringLiteral(":/images/") + icon));
            button->setText(text);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setStyleSheet(panelButtonStyle(":/images/btnbkg.png", ":/images/btnbkg_active.png",
                                                   ":/images/btnbkg_pressed.png", 34));
            topBar->addWidget(button);
        }
        window.addToolBar(Qt::TopToolBarArea, topBar);
        auto *pointerBar = new QToolBar("Pointer type", &window);
        pointerBar->setIconSize(QSize(36, 36));
        for (const char *icon : {"pen3.png", "textpointer.png", "eraser.png", "delete.png", "clear.png",
                                 "whiteboard.png", "pic.png", "3D.png", "PIP.png", "save.png", "drag.png"})
            pointerBar->addAction(QIcon(QStringLiteral(":/images/") + icon), icon);
        window.addToolBar(Qt::LeftToolBarArea, pointerBar);
        auto *info = new QLabel("picture.jpg  1.2 MB  3264 x 2448");
        window.statusBar()->setStyleSheet("QStatusBar::item{border: 0px}");
        window.statusBar()->addWidget(info);
        auto *videoSet = new QToolButton;
        videoSet->setIcon(QIcon(":/images/videoset.png"));
        videoSet->setStyleSheet(panelButtonStyle(":/images/btnbkg.png", ":/images/btnbkg_active.png",
                                                 ":/images/btnbkg_pressed.png", 34));
        window.statusBar()->addWidget(videoSet);
        // An empty widget in the middle leaves plain window background there, which the last check
        // samples.
        window.setCentralWidget(new QWidget);
        window.resize(900, 520);
        window.show();
        QApplication::processEvents();
        const QImage grab = window.grab().toImage();
        grab.save(screenshotPath("main_style.png"));

        // Mode buttons: light text on the dark face, dark text once checked.
        EXPECT_GT(countPixels(grab, modes[0], &window, true), 40);
        // The unchecked face is grey 54, far below the light limit of 200, and the checked face is
        // grey 166, far above the dark limit of 60. What is counted is therefore the text and not
        // the face.
        EXPECT_GT(countPixels(grab, modes[1], &window, false), 40);
        // The window itself is light.
        EXPECT_GT(qGray(grab.pixel(grab.width() / 2, grab.height() / 2)), 200);
    }
    qApp->setStyleSheet(QString());
}

// Texts every language leaves as written: versions, sizes, a slider's start
// value, a file extension, resource paths, colours, product names, and the
// title of another program's window that Pictor searches for.
bool leftAsWritten(const QString &source)
{
    // Compared with the whole source text, blanks included, so "  1%  " matches and "1%" does not.
    static const QSet<QString> texts = {
        QStringLiteral("V3.0"),       QStringLiteral("V4.0"),       QStringLiteral("%"),
        QStringLiteral("  1%  "),     QStringLiteral(" "),          QStringLiteral("1024 x 768"),
        QStringLiteral("800 x 600"),  QStringLiteral("640 x 480"),  QStringLiteral(":/res/autohide0.ico"),
        QStringLiteral(":/res/autohide1.ico"), QStringLiteral("#d1c7b7"), QStringLiteral("PPT"),
        QStringLiteral("Paperlyn"),   QStringLiteral("Quizmark"),   QStringLiteral("Slatewin"),
        QStringLiteral("Slidora"),    QStringLiteral("100"),        QStringLiteral("txt"),
    };
    // Needs a modifier and at least one more key: "Ctrl+Shift+S" matches, "Ctrl" alone does not,
    // and neither does "Ctrl+F5", because a key is a single letter or digit.
    static const QRegularExpression keys(QStringLiteral("^(Ctrl|Alt|Shift)(\\+(Ctrl|Alt|Shift|[A-Z0-9]))+$"));
    return texts.contains(source) || keys.match(source).hasMatch();
}

bool hasHan(const QString &text)
{
    // One such letter is enough. Full-width punctuation lies outside the range, so a text of
    // punctuation alone does not pass as Chinese.
    for (QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// What a translation must keep of its source: placeholders, the accelerator
// letter, line breaks, and the blanks at either end (texts joined in code).
void expectSameForm(const QString &source, const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QStringList want, got;
    for (auto it = placeholder.globalMatch(source); it.hasNext();)
        want << it.next().captured();
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        got << it.next().captured();
    // Sorted because a translation may change the order: "%1 of %2" may become a text with %2
    // first. A placeholder used twice must still appear twice.
    want.sort();
    got.sort();
    EXPECT_EQ(want, got) << source.toStdString() << " -> " << text.toStdString();
    static const QRegularExpression accelerator(QStringLiteral("&([A-Za-z])"));
    // Looks at the first accelerator of the source. "E&xit" asks for "&X" in either case anywhere
    // in the text, so "退出(&X)" passes.
    const QRegularExpressionMatch key = accelerator.match(source);
    if (key.hasMatch()) {
        EXPECT_TRUE(text.contains(QLatin1Char('&') + key.captured(1).toUpper(), Qt::CaseInsensitive))
            << source.toStdString() << " -> " << text.toStdString();
    }
    // Compares the number of line breaks, not their places.
    EXPECT_EQ(source.count(QLatin1Char('\n')), text.count(QLatin1Char('\n'))) << source.toStdString();
    // Full-width punctuation carries its own space.
    static const QString fullWidth = QStringLiteral("：！？。，（）");
    if (source.startsWith(QLatin1Char(' ')) && !fullWidth.contains(text.trimmed().left(1))) {
        EXPECT_TRUE(text.startsWith(QLatin1Char(' '))) << source.toStdString() << " -> " << text.toStdString();
    }
    // "Name: " may become "名称：" without a blank. An empty text passes here too, since contains is
    // true for an empty string; tsMessages reports empty texts itself.
    if (source.endsWith(QLatin1Char(' ')) && !fullWidth.contains(text.trimmed().right(1))) {
        EXPECT_TRUE(text.endsWith(QLatin1Char(' '))) << source.toStdString() << " -> " << text.toStdString();
    }
    // The reverse rule: a translation must not bring in a blank the source lacks, as it would show
    // where texts are joined.
    if (!source.startsWith(QLatin1Char(' '))) {
        EXPECT_FALSE(text.startsWith(QLatin1Char(' '))) << source.toStdString();
    }
    if (!source.endsWith(QLatin1Char(' '))) {
        EXPECT_FALSE(text.endsWith(QLatin1Char(' '))) << source.toStdString();
    }
}

// One entry of a .ts file.
struct TsMessage {
    // Together with the source this identifies a message, so the same source may be translated
    // differently in two contexts.
    QString context;
    QString source;
    QString translation;
    // Set from the type attribute of the translation element; an entry without that attribute
    // counts as finished.
    bool unfinished = false;
};

std::vector<TsMessage> readTs(const QString &path)
{
    QFile file(path);
    // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. A file
    // that does not open is reported, and the result has no messages.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<TsMessage> messages;
    // Kept across the loop on purpose: the context name comes once and applies to the messages
    // after it, while source and translation are replaced for each one.
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            message.context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            message.source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // Read before readElementText, which moves the reader on to the end of the element,
            // where the attributes are gone.
            message.unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
            message.translation = xml.readElementText();
            // The translation closes the entry: context and source have been read by then, so the
            // message is complete.
            messages.push_back(message);
        }
    }
    // Broken or cut XML makes atEnd true and ends the loop, so without this check a shortened list
    // would pass for a whole file.
    EXPECT_FALSE(xml.hasError()) << path.toStdString();
    return messages;
}

std::string tsKey(const TsMessage &message)
{
    // The English test splits the key at the first '|', so a context must not hold that sign,
    // while a source may.
    return (message.context + '|' + message.source).toStdString();
}

// The messages of a .ts file by "context|source"; every entry must be
// finished (the check lrelease makes), the Chinese ones must be in Chinese
// and keep the form of their source.
std::map<std::string, std::string> tsMessages(const QString &name, bool chinese)
{
    // Checks as it reads, with EXPECT throughout, so one run names all faulty entries of the file.
    std::map<std::string, std::string> messages;
    for (const TsMessage &m : readTs(QStringLiteral(SUITE_SOURCE_DIR "/resources/translations/") + name)) {
        const QString &source = m.source;
        const QString &text = m.translation;
        EXPECT_FALSE(m.unfinished) << name.toStdString() << ": " << source.toStdString();
        EXPECT_FALSE(text.isEmpty()) << name.toStdString() << ": " << source.toStdString();
        if (chinese) {
            // A listed name must come back unchanged; any other text needs at least one Chinese
            // letter.
            if (leftAsWritten(source))
                EXPECT_EQ(text, source) << name.toStdString();
            else
                EXPECT_TRUE(hasHan(text)) << name.toStdString() << ": " << source.toStdString() << " -> "
                                          << text.toStdString();
            expectSameForm(source, text);
        }
        // A key that occurs twice keeps its last text, so the size of the map counts distinct
        // keys.
        messages[tsKey(m)] = text.toStdString();
    }
    return messages;
}

// Each program's translation sources; presenter_common's texts live in the
// "common" files and go into every program's translation.
struct TranslationSet {
    // First part of the file names: "pictor" stands for pictor_en.ts, pictor_zh_CN.ts and
    // pictor_zh_TW.ts.
    const char *name;
    // Tells whether the set has an "_en.ts" file; without one just the two Chinese files are
    // expected.
    bool english;
};
// "common" must stay first: the completeness test gathers its keys in that pass and checks the
// later sets against them.
const TranslationSet kTranslationSets[] = {
    {"common", true}, {"pictor", true}, {"scrivo", true}, {"quiz", false}};

TEST(ProgramTranslations, TsFilesAreCompleteAndChinese)
{
    // Every .ts file of the folder belongs to a set.
    QStringList expected;
    // Four sets in three languages, less the English file of "quiz", make eleven names. A file
    // left over or missing fails the comparison.
    for (const TranslationSet &set : kTranslationSets)
        for (const char *language : {"en", "zh_CN", "zh_TW"})
            if (set.english || std::strcmp(language, "en") != 0)
                expected << QStringLiteral("%1_%2.ts").arg(QLatin1String(set.name), QLatin1String(language));
    QStringList present = QDir(QStringLiteral(SUITE_SOURCE_DIR "/resources/translations"))
                              .entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
    // The folder is listed by name, and string lists compare element by element, so this one is
    // sorted as well.
    expected.sort();
    EXPECT_EQ(present, expected);

    std::set<std::string> common;
    for (const TranslationSet &set : kTranslationSets) {
        SCOPED_TRACE(set.name);
        const QString name = QLatin1String(set.name);
        const auto cn = tsMessages(name + QStringLiteral("_zh_CN.ts"), true);
        const auto tw = tsMessages(name + QStringLiteral("_zh_TW.ts"), true);
        ASSERT_GT(cn.size(), 50u);
        // Equal sizes, together with the lookup of each Simplified key in the Traditional map
        // below, mean that both files hold the same keys.
        ASSERT_EQ(tw.size(), cn.size());
        if (set.english) {
            const auto en = tsMessages(name + QStringLiteral("_en.ts"), false);
            ASSERT_EQ(en.size(), cn.size());
            for (const auto &[key, text] : en) {
                // "MainWindow|Zoom In" gives "Zoom In". Below, toLatin1 equals the UTF-8 bytes
                // just for plain ASCII, which is how a source written in English is told from one
                // in another language.
                const std::string source = key.substr(key.find('|') + 1);
                // A source written in another language gets its English text;
                // so does the Tips box's placeholder source, "help text".
                if (source == "help text")
                    EXPECT_NE(source, text) << "the Tips box needs a real tip";
                else if (QString::fromStdString(source).toLatin1() == QByteArray::fromStdString(source))
                    EXPECT_EQ(source, text) << "English must be the source text";
                else
                    EXPECT_FALSE(hasHan(QString::fromStdString(text))) << source;
            }
        }
        int differ = 0;
        for (const auto &[key, text] : cn) {
            // Also protects the at call in the next line, which would throw for a missing key.
            ASSERT_TRUE(tw.count(key)) << key;
            differ += text != tw.at(key) ? 1 : 0;
            // A text of presenter_common is translated once, in the common files.
            if (name == QLatin1String("common"))
                common.insert(key);
            else
                EXPECT_FALSE(common.count(key)) << key << " is also in the common files";
        }
        // Many short texts are the same in both scripts, such as "放大" for "Zoom In", so a third is
        // asked for and not all: with 300 entries at least 101 must differ.
        EXPECT_GT(differ, static_cast<int>(cn.size()) / 3) << "Traditional looks like a copy of Simplified";
    }
}

// The "context|source" keys of a .ts file, finished or not.
std::set<std::string> tsKeys(const QString &path)
{
    std::set<std::string> keys;
    // Makes no demand on the translation, because an entry the update script has just added does
    // not have one yet.
    for (const TsMessage &m : readTs(path))
        keys.insert(tsKey(m));
    return keys;
}

TEST(ProgramTranslations, TsFilesHoldEveryTextOfTheSources)
{
    // The update script run on a copy of the translation sources: a text of
    // the program sources that the files lack comes in, one they hold but
    // the sources no longer show goes out.
    const QString folder = QStringLiteral(SUITE_SOURCE_DIR "/resources/translations");
    // The script rewrites the files it is given, so it works on copies and the source folder stays
    // as it is. The copies go away with this object.
    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files)
        ASSERT_TRUE(QFile::copy(folder + '/' + name, copy.filePath(name))) << name.toStdString();

    QProcess update;
    // Starts from the current environment and adds two variables; an environment with just those
    // two would leave the shell without its search path.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUPDATE"), QStringLiteral(LUPDATE_EXECUTABLE));
    environment.insert(QStringLiteral("LCONVERT"), QStringLiteral(LCONVERT_EXECUTABLE));
    update.setProcessEnvironment(environment);
    // Joins error output to normal output, so the failure message below shows both.
    update.setProcessChannelMode(QProcess::MergedChannels);
    update.start(QStringLiteral("sh"), {folder + QStringLiteral("/update-translations.sh"), copy.path()});
    // Waits up to ten minutes. It also returns false when the process could not start, which the
    // error string then tells.
    ASSERT_TRUE(update.waitForFinished(600000)) << update.errorString().toStdString();
    // Checked before the exit code, which means nothing after a crash.
    ASSERT_EQ(update.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(update.exitCode(), 0) << update.readAll().toStdString();

    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const std::set<std::string> held = tsKeys(folder + '/' + name);
        const std::set<std::string> wanted = tsKeys(copy.filePath(name));
        // If the script left a file nearly empty, the first loop below would have nothing to
        // complain about.
        ASSERT_GT(wanted.size(), 50u);
        // The two loops go both ways, so texts to be added and texts to be dropped get their own
        // messages.
        for (const std::string &key : wanted)
            EXPECT_TRUE(held.count(key)) << "not in the file yet (run update-translations.sh): " << key;
        for (const std::string &key : held)
            EXPECT_TRUE(wanted.count(key)) << "no longer in the sources: " << key;
    }
}

TEST(PictorTranslations, InstalledTranslatorsTranslateTheWindowTexts)
{
    // One stored program translation, the Qt translation that goes with it, or null for none, and
    // sample texts.
    struct Case {
        const char *program;
        const char *qt;
        std::vector<std::vector<const char *>> texts; // context, source, expected
    };
    const std::vector<Case> cases = {
        {"://lg/ce", "://lg/qtd/ce",
         {{"MainWindow", "Zoom In", "放大"},
          {"MainWindow", "&File", "文件(&F)"},
          {"MainWindow", "Start Record", "开始录像"},
          {"DiagramScene", "Warnning", "警告"},
          {"NavigationDialog", "Capture", "拍照"},
          {"OptionDlg", "Settings", "设置"},
          {"DiagramScene", "Can't find the camera! Or camera invalid!", "找不到摄像头！或摄像头无效！"},
          {"QPlatformTheme", "Save", "保存"}}},
        {"://lg/cet", "://lg/qtd/cet",
         {{"MainWindow", "Zoom In", "放大"},
          {"MainWindow", "&File", "檔案(&F)"},
          {"MainWindow", "Start Record", "開始錄影"},
          {"DiagramScene", "Can't find the camera! Or camera invalid!", "找不到攝影機！或攝影機無效！"},
          {"NavigationDialog", "Scanner", "掃描器"},
          {"SystemSetting", "UI Language", "介面語言"},
          {"QPlatformTheme", "Save", "儲存"}}},
        {"://lg/eh", nullptr,
         {{"MainWindow", "Zoom In", "Zoom In"}, {"QPlatformTheme", "Save", "Save"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        // The translator does not copy the bytes it loads, so this array must outlive it; being
        // declared first, it is destroyed last. A damaged resource gives an empty array, and the
        // load below fails.
        const QByteArray plain = resources::descrambleTranslation(readResource(c.program));
        QTranslator program;
        QTranslator qt;
        ASSERT_TRUE(program.load(reinterpret_cast<const uchar *>(plain.constData()), plain.size()));
        ASSERT_TRUE(QCoreApplication::installTranslator(&program));
        if (c.qt) {
            // Qt's own translation is stored as a plain file, so it is loaded by path without
            // descrambling.
            ASSERT_TRUE(qt.load(QString::fromLatin1(c.qt)));
            // Qt asks the translator installed last first, so this one is tried before the
            // program's, and a text it lacks falls through.
            ASSERT_TRUE(QCoreApplication::installTranslator(&qt));
        }
        for (const auto &t : c.texts)
            EXPECT_EQ(QCoreApplication::translate(t[0], t[1]), QString::fromUtf8(t[2])) << t[1];
        // Both must go before the next case, or its texts could come from this one. Removing a
        // translator that was never installed, as in the English case, does nothing.
        QCoreApplication::removeTranslator(&qt);
        QCoreApplication::removeTranslator(&program);
    }
}

TEST(ProgramTranslations, EveryChineseLetterHasAGlyph)
{
    // Without a Chinese font the translated window shows empty boxes.
    const struct {
        const char *file;
        QFontDatabase::WritingSystem system;
    } cases[] = {{"common_zh_CN.ts", QFontDatabase::SimplifiedChinese}, {"common_zh_TW.ts", QFontDatabase::TraditionalChinese},
                 {"pictor_zh_CN.ts", QFontDatabase::SimplifiedChinese}, {"pictor_zh_TW.ts", QFontDatabase::TraditionalChinese},
                 {"scrivo_zh_CN.ts", QFontDatabase::SimplifiedChinese}, {"scrivo_zh_TW.ts", QFontDatabase::TraditionalChinese},
                 {"quiz_zh_CN.ts", QFontDatabase::SimplifiedChinese}, {"quiz_zh_TW.ts", QFontDatabase::TraditionalChinese}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Asks for the fonts that support this script and tests the first one, so the result
        // depends on the fonts of the machine.
        const QStringList families = QFontDatabase().families(c.system);
        ASSERT_FALSE(families.isEmpty()) << "no font for this script is installed";
        const QFontMetrics metrics{QFont(families.first())};
        // tsMessages repeats its checks on form and completeness here, so a faulty entry is
        // reported by this test too.
        for (const auto &entry : tsMessages(QString::fromLatin1(c.file), true)) {
            const QString text = QString::fromStdString(entry.second);
            // UCS-4 joins surrogate pairs, so a letter beyond U+FFFF is looked up as one letter.
            // Letters below U+2E80, such as Latin ones and digits, are not asked for.
            for (const uint letter : text.toUcs4())
                EXPECT_TRUE(letter < 0x2E80 || metrics.inFontUcs4(letter))
                    << entry.second << ": U+" << std::hex << letter << " in " << families.first().toStdString();
        }
    }
}

TEST(PictorSound, ShutterIsPlayablePcm)
{
    const QByteArray wav = readResource(":/scansound.wav");
    // 44 bytes is the header of a plain PCM file with its data chunk directly after the format
    // chunk. The fixed offsets below rely on that layout and on this length check.
    ASSERT_GT(wav.size(), 44);
    auto u16 = [&wav](int at) {
        // The least significant byte comes first: 0x10 0x27 gives 0x2710, which is 10000. The
        // unsigned casts keep bytes from 0x80 up from turning negative.
        return static_cast<int>(static_cast<unsigned char>(wav[at]) | (static_cast<unsigned char>(wav[at + 1]) << 8));
    };
    auto u32 = [&](int at) { return static_cast<quint32>(u16(at)) | (static_cast<quint32>(u16(at + 2)) << 16); };
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out the tag and the size field itself, eight bytes together.
    EXPECT_EQ(u32(4), static_cast<quint32>(wav.size() - 8));
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u16(34), 16); // bits
    EXPECT_EQ(wav.mid(36, 4), QByteArray("data"));
    const quint32 dataBytes = u32(40);
    // The data must reach exactly to the end of the file, so a cut file or a trailing chunk fails.
    ASSERT_EQ(dataBytes, static_cast<quint32>(wav.size() - 44));
    // Two bytes make one mono sample, and offset 24 holds the sample rate: 22050 bytes at 22050
    // samples per second last 0.5 seconds.
    const double seconds = dataBytes / 2.0 / u32(24);
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 1.0);
    int peak = 0;
    // The cast to qint16 brings back the sign, so 0xFFFF is -1. Widening to int before abs lets
    // -32768 become 32768 without overflow.
    for (int i = 44; i + 1 < wav.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<qint16>(u16(i)))));
    EXPECT_GT(peak, 8000) << "too quiet";

    // The same file sits in the programs' folder for playing by plain name.
    QFile copy(QStringLiteral(SUITE_BIN_DIR "/scansound.wav"));
    // The copy must be byte for byte the resource, so a changed sound has to be put in both
    // places.
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), wav);
}

TEST(PictorPictures, ContactSheet)
{
    // All pictures at 72 and 36 pixels on the light window colour and at 36
    // on the dark button face, for looking at them side by side.
    const int columns = 6, cellW = 230, cellH = 96;
    // Rounds up so that a last, partly filled row gets its space: 13 pictures in 6 columns give 18
    // / 6 = 3 rows.
    const int rowsCount = (static_cast<int>(kPictures.size()) + columns - 1) / columns;
    QImage sheet(columns * cellW, rowsCount * cellH, QImage::Format_RGB32);
    sheet.fill(QColor(0xEE, 0xF1, 0xF5));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (size_t i = 0; i < kPictures.size(); ++i) {
        // Fills row by row: picture 7 goes to column 1 of row 1, that is x = 230 and y = 96.
        const int x = static_cast<int>(i % columns) * cellW, y = static_cast<int>(i / columns) * cellH;
        const QImage picture(resourcePath(kPictures[i].name));
        // Keeps the proportions inside the 72-pixel square: the 640 x 400 splash picture is drawn
        // 72 x 45.
        const QSize big = picture.size().scaled(72, 72, Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(x + 4, y + 4), big), picture);
        painter.drawImage(QRect(x + 84, y + 4, 36, 36), picture);
        // The dark square is 44 wide and the picture 36, which leaves a rim of 4 pixels on each
        // side. The next one has the background colour of the camera panel.
        painter.fillRect(QRect(x + 128, y + 0, 44, 44), QColor(0x2E, 0x42, 0x56));
        painter.drawImage(QRect(x + 132, y + 4, 36, 36), picture);
        painter.fillRect(QRect(x + 176, y + 0, 44, 44), QColor(72, 72, 73));
        painter.drawImage(QRect(x + 180, y + 4, 36, 36), picture);
        painter.setPen(Qt::black);
        // The name starts below the small pictures at y + 48 and wraps within the cell, so a long
        // one does not run into its neighbour.
        painter.drawText(QRect(x + 84, y + 48, cellW - 88, 40), Qt::AlignLeft | Qt::TextWordWrap,
                         QString::fromLatin1(kPictures[i].name));
    }
    // The painter must let go of the image before it is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(screenshotPath("pictor_pictures.png")));
}
