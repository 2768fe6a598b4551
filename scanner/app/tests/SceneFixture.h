/*
 * Sets up a camera scene for tests without real hardware: virtual cameras, a fake host and a view.
 * The fixture's constructor prepares the cameras and the host, and make() then builds the scene
 * and the view, so a test can change the host's answers in between. The scene asks the fake host
 * for its state and reports back to it, and the tests read those reports from the host's fields. A
 * separate outline source computes the page corners from the frame size, so painting tests need no
 * page detection.
 */
#pragma once
// A camera scene on virtual cameras with a recording fake host and a view.

#include "scanner/CameraSceneHost.h"
#include "scanner/DiagramScene.h"
#include "scanner/PageOutlineSource.h"
#include "scanner/QMyView.h"

#include "presenter/ScannerAppConfig.h"
#include "presenter/WorkModes.h"

#include "scanner_testsupport/ScannerTestSupport.h"

#include "capture/VirtualCamera.h"
#include "platform/ScriptedPrompter.h"

#include <QAction>
#include <QGraphicsView>
#include <QMenu>
#include <QStringList>

#include <memory>
#include <vector>

class FakeSceneHost : public scanner::CameraSceneHost {
public:
    explicit FakeSceneHost(const QString &configPath) : config(configPath) {}

    scanner::AppConfig config;
    // From here to drawing are the answers the scene gets, which a test sets to steer it. Five of
    // them are also written by the host calls below: workMode, rotation, redefining, barVisible
    // and drawing.
    int workMode = presenter::ScanMode;
    bool locked = false;
    bool highSpeed = false;
    double rotation = 0;
    bool runActive = false;
    int runCount = 0;
    bool crop = true;
    bool select = false;
    bool redefining = false;
    bool fullScreen = false;
    bool barVisible = true;
    QMenu renameMenu;
    // Not owned; null until SceneFixture::make() points it at the view.
    QGraphicsView *view = nullptr;
    QString folder;
    QWidget *parent = nullptr;
    SceneDrawingSettings drawing;

    // From here on are the records of what the scene reported. Lists keep the calls in order and
    // counters only grow, so a test compares with an earlier value or starts a new fixture.
    QList<int> workModesSet;
    QStringList statusTexts;
    QStringList rateTexts;
    QStringList scanTexts;
    QStringList recordIcons;
    QStringList recordTexts;
    int firstFrames = 0;
    int fits = 0;
    int editSteps = 0;
    int movesBack = 0;
    int redefinitionsEnded = 0;
    int secondFailures = 0;
    // Holds just the last value reported, not a count of the calls.
    bool cameraChanged = false;

    scanner::AppConfig &settings() override { return config; }
    int mode() const override { return workMode; }
    bool screenLocked() const override { return locked; }
    bool highSpeedChosen() const override { return highSpeed; }
    void setCameraChanged(bool changed) override { cameraChanged = changed; }
    void documentCameraOpened(bool) override {}
    void firstFrameArrived() override { ++firstFrames; }
    void fitToView() override { ++fits; }
    void secondCameraFailed() override { ++secondFailures; }
    QGraphicsView *recordView() override { return view; }
    QString recordFolder() const override { return folder; }
    void setRecordStatusText(const QString &text) override { statusTexts << text; }
    void setRecordRateText(const QString &text) override { rateTexts << text; }
    QWidget *messageParent() override { return parent; }
    double shownRotation() const override { return rotation; }
    void setShownRotation(double degrees) override { rotation = degrees; }
    // Updates the answer of mode() as well as the log, so the scene sees its own change. Setting
    // the same mode twice is logged twice.
    void setWorkMode(int mode) override
    {
        workMode = mode;
        workModesSet << mode;
    }
    bool scanRunOn() const override { return runActive; }
    int scanRunPictures() const override { return runCount; }
    bool cropEnabled() const override { return crop; }
    void setScanStatusText(const QString &text) override { scanTexts << text; }
    // Both lists grow together, so the same index in each belongs to the same call.
    void setRecordMark(const QString &icon, const QString &text) override
    {
        recordIcons << icon;
        recordTexts << text;
    }
    bool selectChecked() const override { return select; }
    bool areaRedefining() const override { return redefining; }
    void endAreaRedefinition() override
    {
        // Clears the answer as well as counting, so areaRedefining() is false from the next
        // question on.
        redefining = false;
        ++redefinitionsEnded;
    }
    bool fullScreenShown() const override { return fullScreen; }
    bool fullScreenBarVisible() const override { return barVisible; }
    void setFullScreenBarVisible(bool visible) override { barVisible = visible; }
    // The interface wants a writable menu from a const method, hence the cast; the host object
    // itself is not const. The menu is a member, so the caller must not delete it.
    QMenu *areaItemMenu() const override { return const_cast<QMenu *>(&renameMenu); }
    void addEditStep() override { ++editSteps; }
    void returnToMove() override { ++movesBack; }
    SceneDrawingSettings drawingValues() const override { return drawing; }
    void storeDrawingValues(const SceneDrawingSettings &values) override { drawing = values; }
};

// The outline the virtual camera knows it shows (for painting tests).
class KnownOutline : public scanner::PageOutlineSource {
public:
    // Keeps only the size of the frame. The pixels are not looked at, since the corners follow
    // from the size alone.
    void takeFrame(const QImage &frame) override
    {
        ++frames;
        size = frame.size();
    }
    bool outlineCorners(QPoint corners[4]) const override
    {
        // Before the first frame there is no size to compute from; the answer is false and the
        // caller's array is left untouched.
        if (size.isEmpty())
            return false;
        const auto c = capture::VirtualCamera::pageCorners(size.width(), size.height());
        // The conversion to int drops any fraction: 12.9 becomes 12. Tests that compare corners
        // should allow for one pixel.
        for (int i = 0; i < 4; ++i)
            corners[i] = QPoint(int(c[size_t(i)][0]), int(c[size_t(i)][1]));
        return true;
    }
    int frames = 0;
    QSize size;
};

// Virtual cameras: the first offers 1280 x 960 at `fps`, the others their
// default list.
inline void configureSceneCameras(int count, double fps = 30, int freezeAfter = -1)
{
    std::vector<capture::VirtualCameraConfig> cameras;
    for (int i = 0; i < count; ++i) {
        capture::VirtualCameraConfig c;
        c.name = "Virtual Camera " + std::to_string(i);
        // Gives each camera its own product id: 0x5643 for the first, 0x5644 for the second.
        c.productId = uint16_t(0x5643 + i);
        if (i == 0) {
            c.capabilities = capture::VirtualCameraConfig::defaultCapabilities();
            capture::StreamCaps caps;
            // The added format borrows its subtype from the first default one, so the default list
            // must be filled in beforehand and must not be empty.
            caps.subtype = c.capabilities.front().subtype;
            caps.minWidth = caps.maxWidth = 1280;
            caps.minHeight = caps.maxHeight = 960;
            // The interval is counted in ten-millionths of a second: 30 frames per second give
            // 333333 and 15 give 666666, with the fraction cut off. fps must be above zero.
            caps.minInterval = caps.maxInterval = int64_t(10000000.0 / fps);
            // Inserted at the front, so 1280 x 960 comes first in the list and the defaults
            // follow.
            c.capabilities.insert(c.capabilities.begin(), caps);
            c.freezeAfterFrames = freezeAfter;
        }
        cameras.push_back(c);
    }
    // The setting lives outside the fixture, so it has to be undone afterwards; ~SceneFixture does
    // that with resetToDefault().
    capture::VirtualCamera::configure(cameras);
}

// Members are built from top to bottom, so the temporary folders, the SUITE_CAMERA setting and the
// prompter are in place before the constructor body configures cameras and creates the host.
struct SceneFixture {
    scanner_test::TempUserFolders folders;
    scanner_test::ScopedEnv camera{"SUITE_CAMERA", "virtual"};
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scopedPrompter{prompter};
    std::unique_ptr<FakeSceneHost> host;
    std::unique_ptr<DiagramScene> scene;
    std::unique_ptr<QMyView> view;
    KnownOutline outline;

    explicit SceneFixture(int cameras = 1, double fps = 30, int freezeAfter = -1)
    {
        configureSceneCameras(cameras, fps, freezeAfter);
        host = std::make_unique<FakeSceneHost>(folders.root() + "/scanner.ini");
        host->folder = folders.root();
        host->config.Info23 = 0;
    }
    ~SceneFixture()
    {
        // Reset by hand because the members' own order would be wrong: outline is declared last
        // and would be destroyed first, while the scene was given its address. The view goes
        // before the scene it shows, and the cameras are reset once the scene is gone.
        view.reset();
        scene.reset();
        capture::VirtualCamera::resetToDefault();
    }
    DiagramScene &make()
    {
        // The camera inventory is read at this point, so it lists what the constructor configured.
        // The scene takes the host by reference, and changes to the host's fields stay visible to
        // it.
        scene = std::make_unique<DiagramScene>(nullptr, *host, prompter, presenter::CameraInventory::read());
        view = std::make_unique<QMyView>(scene.get());
        view->resize(800, 600);
        host->view = view.get();
        scene->setOutlineSource(&outline);
        scene->setRecordSoundSource(nullptr);
        return *scene;
    }
    // The resolution index of a size in the scene's list.
    int indexOf(QSize size) const { return scene ? scene->mainSizes.indexOf(size) : -1; }
};
