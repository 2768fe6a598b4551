/*
 * Stands in for the window that a live scene talks to, so tests can run scenes without a real main
 * window. The scene's questions are answered from public fields that a test sets beforehand, and
 * its requests land in other public fields, as a counter, a last value or a list, which the test
 * compares afterwards. Requests are not carried out: asking for a fit or a timer only leaves a
 * trace. Drawing settings, rotation, area selection and the original camera size work both ways,
 * so a scene reads back what it stored.
 */
#pragma once
// A window for live scenes under test: settings in a temporary folder, a
// scripted prompter, and a record of every request.

#include "pictor/DiagramScene.h"
#include "pictor/LiveSceneHost.h"

#include "presenter/AppConfig.h"

#include "platform/ScriptedPrompter.h"

#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace scene_test {

// `Base` is the host interface implemented (a live scene's or a wider one).
template <class Base>
class BasicFakeSceneHost : public Base {
public:
    BasicFakeSceneHost() : config(dir.filePath(QStringLiteral("settings.ini"))) {}

    AppConfig &sceneConfig() override { return config; }
    platform::Prompter &scenePrompter() override { return prompter; }
    QWidget *sceneWindow() override { return &window; }
    int workMode() const override { return mode; }
    bool selectAreaChecked() const override { return selectChecked; }
    bool areaSelecting() const override { return selecting; }
    // From here to keptOnTopWindows() most answers are fixed and the bodies empty, so a request
    // made through those leaves nothing a test could compare.
    bool isFullScreen() const override { return false; }
    bool statusBarVisible() const override { return true; }
    void setStatusBarVisible(bool) override {}
    QMenu *itemMenu() const override { return nullptr; }
    void AddEditSetp(const QPixmap &) override {}
    void setToMove() override {}
    QList<QWidget *> keptOnTopWindows() const override { return {}; }
    SceneDrawingSettings drawingSettings() const override { return drawing; }
    void storeLineColour(const QColor &c) override { drawing.lineColour = c; }
    void storeFillColour(const QColor &c) override { drawing.fillColour = c; }
    void storeTextColour(const QColor &c) override { drawing.textColour = c; }
    void storeLineWidth(int v) override { drawing.lineWidth = v; }
    void storeEraserSize(int v) override { drawing.eraserSize = v; }
    void storeTransparency(int v) override { drawing.transparency = v; }
    void storeTextSize(int v) override { drawing.textPointSize = v; }
    double sceneViewRotation() const override { return rotation; }
    void setSceneViewRotation(double degrees) override { rotation = degrees; }
    void setAreaSelection(bool on) override { selecting = on; }
    int orgCameraWidth() const override { return orgW; }
    int orgCameraHeight() const override { return orgH; }
    void setOrgCameraSize(int w, int h) override
    {
        orgW = w;
        orgH = h;
    }
    bool needScaled() const override { return scaled; }
    void setNeedScaled(bool on) override { scaled = on; }
    void requestCameraSettingsReset() override { ++resets; }
    // Keeps only the last value. As the field starts out false, a false here can't be told from a
    // call that was not made.
    void showResolutionMode(bool highDefinition) override { shownHighDefinition = highDefinition; }
    void uncheckSecondCamera() override { ++secondUnchecked; }
    void uncheckPanelCameraButtons() override { ++panelUnchecked; }
    void FitToView() override { ++fits; }
    void FocusToView(const QPoint &p) override { focused = p; }
    // No timer is started, so nothing fires later; only the interval is kept, and -1 means that
    // none was asked for.
    void startScanCallbackTimer(int ms) override { scanCallbackMs = ms; }
    void startRefreshTimer(int ms) override { refreshMs = ms; }
    void startCompareImageTimer(int ms) override { compareImageMs = ms; }
    void clickCompareButton() override { ++compareClicks; }
    void compareCapture() override { ++compareCaptures; }
    void compareSelectCamera() override { ++compareCameras; }
    void deleteAllItem() override { ++itemsDeleted; }
    void imageCaptured(const QImage &) override { ++captured; }
    // Null until a test sets it. LiveScene::makeScene() does so after the scene's constructor has
    // returned, so a scene asking during its construction gets null.
    DiagramScene *firstPaneScene() override { return first; }
    void makeCurrentScene(DiagramScene *scene) override { current = scene; }
    bool isRecording(const DiagramScene *) const override { return recording; }
    void showRecordMark(bool flash) override { marks.push_back(flash); }
    void nameByText(bool barcode) override { namedBy.push_back(barcode); }
    void endAreaRedefinition() override { ++redefinitionsEnded; }

    // Messages the scene showed, as "title|text".
    QStringList messages() const
    {
        QStringList out;
        for (const platform::MessageRequest &m : prompter.messages())
            out << m.title + QLatin1Char('|') + m.text;
        return out;
    }

    // Must stay declared above config: members are built in this order, and config takes its file
    // path from the folder. On destruction config goes first, while the folder still exists.
    QTemporaryDir dir;
    AppConfig config;
    platform::ScriptedPrompter prompter;
    QWidget window;
    // The tests set 6 along with switchMode(CameraMode), 4 with WhiteboardMode and 5 with
    // PictureMode. Changing the field does not notify a scene; it sees the new number when it next
    // calls workMode().
    int mode = 6;
    bool selectChecked = false;
    SceneDrawingSettings drawing;
    double rotation = 0;
    bool selecting = false;
    int orgW = 0, orgH = 0;
    bool scaled = false;
    int resets = 0;
    bool shownHighDefinition = false;
    int secondUnchecked = 0, panelUnchecked = 0, fits = 0;
    QPoint focused;
    int scanCallbackMs = -1, refreshMs = -1, compareImageMs = -1;
    int compareClicks = 0, compareCaptures = 0, compareCameras = 0, itemsDeleted = 0, captured = 0;
    DiagramScene *first = nullptr;
    DiagramScene *current = nullptr;
    bool recording = false;
    std::vector<bool> marks;
    std::vector<bool> namedBy;
    int redefinitionsEnded = 0;
};

using FakeSceneHost = BasicFakeSceneHost<pictor::LiveSceneHost>;

}  // namespace scene_test
