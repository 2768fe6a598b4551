// The services: translation files of each program, product ids of device
// paths, the capture library's camera source and the fake camera's listing,
// and the desktop launcher of the real set.
#include "presenter/CameraInventory.h"
#include "presenter/CaptureCameraSource.h"
#include "presenter/RealServices.h"
#include "presenter/Translators.h"

#include "suite_testsupport/Cameras.h"
#include "suite_testsupport/TestSupport.h"

#include "capture/VirtualCamera.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

using presenter::Program;

// A row gives the resource path of the program's own translation and of Qt's. Language 0 has a
// program file for Pictor and Scrivo but none for Quizmark, and no Qt file for any of the three.
// The indexes 3, 1000 and -1 give two empty texts rather than a fallback language.
TEST(Translators, FilesPerProgramAndLanguage)
{
    const struct {
        Program program;
        int language;
        const char *translation;
        const char *qt;
    } cases[] = {
        {Program::Pictor, 0, "://lg/eh", ""},
        {Program::Pictor, 1, "://lg/ce", "://lg/qtd/ce"},
        {Program::Pictor, 2, "://lg/cet", "://lg/qtd/cet"},
        {Program::Pictor, 3, "", ""},
        {Program::Pictor, 1000, "", ""},
        {Program::Pictor, -1, "", ""},
        {Program::Scrivo, 0, "://lg/eh", ""},
        {Program::Scrivo, 1, "://lg/ce", ":/lg/qtd/ce"},
        {Program::Scrivo, 2, "://lg/cet", ":/lg/qtd/cet"},
        {Program::Scrivo, 1000, "", ""},
        {Program::Quizmark, 0, "", ""},
        {Program::Quizmark, 1, "://lg/ce", ":/lg/qtd/ce"},
        {Program::Quizmark, 2, "://lg/cet", ":/lg/qtd/cet"},
        {Program::Quizmark, 1000, "", ""},
    };
    for (const auto &c : cases) {
        const presenter::TranslationFiles files = presenter::translationFilesFor(c.program, c.language);
        EXPECT_EQ(files.program, QLatin1String(c.translation)) << int(c.program) << " " << c.language;
        EXPECT_EQ(files.qt, QLatin1String(c.qt)) << int(c.program) << " " << c.language;
    }
}

// By the table above, Quizmark has no file for language 0, so install must return false before it
// calls the reader. The reader notes each path it is asked for.
TEST(Translators, NoFileNoTranslatorAndNothingRead)
{
    QStringList read;
    presenter::LanguageTranslators t(Program::Quizmark, [&read](const QString &path) {
        read << path;
        return QByteArray();
    });
    EXPECT_FALSE(t.install(0));
    EXPECT_FALSE(t.installed());
    EXPECT_TRUE(read.isEmpty());
}

// The id is the hex number after pid_, in either letter case: 0a8c gives 0x0a8c. Its four digits
// are characters 22 to 25 of such a path, so the third row, with 24 characters, breaks off inside
// the id and gives 0.
TEST(CameraInventory, ProductIdOfADevicePath)
{
    const struct {
        const char *path;
        int id;
    } cases[] = {
        {"\\\\?\\usb#vid_046d&pid_0a8c&mi_00#x", 0x0a8c},
        {"\\\\?\\USB#VID_1E4E&PID_0110&MI_00", 0x0110},
        {"\\\\?\\usb#vid_046d&pid_0a8", 0},     // shorter than 25 characters
        {"\\\\?\\usb#vid_046d&pid_zz8c&mi_00", 0},  // not hex
        {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(presenter::productIdFromDevicePath(QString::fromLatin1(c.path)), c.id) << c.path;
}

class CameraSourceTest : public ::testing::Test {
protected:
    // gtest runs this after a failed test too, so the cameras one test set up do not carry over
    // into the next.
    void TearDown() override { capture::VirtualCamera::resetToDefault(); }
    suite_test::TempUserFolders folders;
};

TEST_F(CameraSourceTest, CaptureSourceListsOnceAndKeepsItsListing)
{
    // The variable and the camera count must be set before the source is made, because the listing
    // is taken at that moment.
    suite_test::ScopedEnv virtualOnly("SUITE_CAMERA", "virtual");
    suite_test::configureCameras(2);
    presenter::CaptureCameraSource source;
    EXPECT_EQ(source.documentCameraIndex(), 0);
    EXPECT_EQ(source.secondCameraIndex(), 1);
    // The document camera's id comes back as a number, while productIdOfPath below gives the
    // second camera's as hex text.
    EXPECT_EQ(source.productId(), 0x5643);
    const presenter::CameraInventory inventory = source.inventory();
    ASSERT_EQ(inventory.devices.size(), 2);
    EXPECT_EQ(inventory.devices[0].name, QStringLiteral("Virtual Camera 0"));
    EXPECT_EQ(inventory.devices[1].name, QStringLiteral("Virtual Camera 1"));
    EXPECT_FALSE(inventory.devices[0].formats.isEmpty());
    EXPECT_EQ(presenter::productIdOfPath(inventory.devices[1].path), QStringLiteral("5644"));

    // A camera added later is not seen: the listing was read when the source was made.
    suite_test::configureCameras(3);
    EXPECT_EQ(source.inventory().devices.size(), 2);

    // The document camera's controls answer.
    long min = 0, max = 0, step = 0, def = 0, flags = 0;
    // The output values start at 0, so min can be below max only if the call filled them in.
    EXPECT_TRUE(source.getRange(presenter::CameraSource::VideoProcAmp, 0, &min, &max, &step, &def, &flags));
    EXPECT_LT(min, max);
}

// With an empty listing the indexes are -1, the product id is 0, and reading a control returns
// false.
TEST_F(CameraSourceTest, NoCamerasNoIndexesNoProduct)
{
    suite_test::ScopedEnv virtualOnly("SUITE_CAMERA", "virtual");
    suite_test::configureCameras(0);
    presenter::CaptureCameraSource source;
    EXPECT_EQ(source.documentCameraIndex(), -1);
    EXPECT_EQ(source.secondCameraIndex(), -1);
    EXPECT_EQ(source.productId(), 0);
    EXPECT_TRUE(source.inventory().devices.isEmpty());
    long value = 0, flags = 0;
    EXPECT_FALSE(source.get(presenter::CameraSource::VideoProcAmp, 0, &value, &flags));
}

// The fake lists virtual cameras when SUITE_CAMERA asks for them and otherwise nothing, so results
// do not depend on the hardware. A listing given to setListing is returned instead.
TEST_F(CameraSourceTest, FakeCameraNeverListsTheMachinesCameras)
{
    suite_test::FakeCamera camera;
    {
        suite_test::ScopedEnv machine("SUITE_CAMERA", "");
        EXPECT_TRUE(camera.inventory().devices.isEmpty());
    }
    {
        suite_test::ScopedEnv virtualOnly("SUITE_CAMERA", "virtual");
        suite_test::configureCameras(2);
        EXPECT_EQ(camera.inventory().devices.size(), 2);
    }
    presenter::CameraInventory own;
    own.devices.push_back({QStringLiteral("Own"), QStringLiteral("path"), QStringLiteral("virtual:0"), {}});
    camera.setListing(own);
    EXPECT_EQ(camera.inventory().devices.size(), 1);
    EXPECT_EQ(camera.inventory().devices[0].name, QStringLiteral("Own"));
}

namespace {

// Takes the desktop's place. QDesktopServices calls its handler by slot name, so open must stay a
// slot of a Q_OBJECT class. The moc file is included at the end because the class is declared in a
// .cpp file.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

}  // namespace

TEST(DesktopLauncher, RealSetOpensThroughTheDesktopAndStartsByAbsolutePath)
{
    suite_test::TempUserFolders folders;
    presenter::RealServices real;
    presenter::DesktopLauncher *launcher = real.services().opener;
    ASSERT_NE(launcher, nullptr);

    UrlCatcher catcher;
    // Until unsetUrlHandler, file URLs go to the catcher, so no file manager opens during the
    // test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    const QUrl folder = QUrl::fromLocalFile(folders.root());
    EXPECT_TRUE(launcher->openUrl(folder));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(catcher.urls, QList<QUrl>{folder});

    // A started program outlives the call: it leaves a file behind.
    const QString marker = folders.root() + QStringLiteral("/started");
    EXPECT_TRUE(launcher->startDetached(QStringLiteral("/usr/bin/touch"), {marker}));
    // The program runs on its own and its file may appear after the call returns: up to 500 checks
    // 10 ms apart, about 5 seconds, ending as soon as the file exists.
    for (int i = 0; i < 500 && !QFile::exists(marker); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_FALSE(launcher->startDetached(folders.root() + QStringLiteral("/missing"), {}));
}

#include "test_services.moc"
