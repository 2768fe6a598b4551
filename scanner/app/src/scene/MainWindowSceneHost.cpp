// The main window as the camera scene's host: the crop area, the drawing
// tools' values, the scanning status and the recording mark; "Select".
#include "scanner/MainWindow.h"

#include "scanner/DiagramScene.h"
#include "scanner/ModeTables.h"
#include "scanner/SceneRules.h"
#include "scanner/QMyView.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QToolBar>

bool MainWindow::cropEnabled() const
{
    QAction *crop = actions_.value(QStringLiteral("cropAct"));
    return crop && crop->isEnabled();
}

void MainWindow::setScanStatusText(const QString &text)
{
    auto *label = qobject_cast<QLabel *>(barWidget(QStringLiteral("scanRunLabel")));
    if (!label)
        return;
    QPalette p = label->palette();
    // Red is set for each colour group, so the text keeps its colour when the window loses the
    // focus or the label is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::WindowText, Qt::red);
        p.setColor(group, QPalette::Text, Qt::red);
    }
    label->setPalette(p);
    // The scene calls this while painting, so an unchanged text is not set again.
    if (label->text() != text)
        label->setText(text);
}

void MainWindow::setRecordMark(const QString &icon, const QString &text)
{
    QAction *record = action(QStringLiteral("startRecordAct"));
    if (!record)
        return;
    // A QIcon does not tell which path it was made from, so the path is kept as a property of the
    // action. The scene calls this at each background paint of a recording, and the comparison
    // avoids setting the same icon again.
    if (record->property("recordMark").toString() != icon) {
        record->setProperty("recordMark", icon);
        record->setIcon(QIcon(icon));
    }
    if (!text.isEmpty() && record->text() != text)
        setRecordText(record, text);
}

bool MainWindow::selectChecked() const
{
    QAction *select = actions_.value(QStringLiteral("selectAct"));
    return select && select->isChecked();
}

// Called from DiagramScene::FSExit, which calculates the video area again afterwards. The flag
// therefore falls first, ahead of the steps that touch the window and the scene.
void MainWindow::endAreaRedefinition()
{
    pageAreaDefining = false;
    if (isFullScreen())
        exit_Projection();
    if (QAction *select = action(QStringLiteral("selectAct"))) {
        // Uncheck before the call: act_SeletArea reads the action's state and passes it on to the
        // scene, the move action and the cursor.
        select->setChecked(false);
        act_SeletArea();
    }
    scene->ChangeVideoArea();
    // The scan settings come back once the menu has closed.
    QTimer::singleShot(0, this, &MainWindow::act_Settings);
}

bool MainWindow::fullScreenBarVisible() const
{
    return fullScreenBar && fullScreenBar->isVisible();
}

void MainWindow::setFullScreenBarVisible(bool visible)
{
    if (fullScreenBar)
        fullScreenBar->setVisible(visible);
}

// Brings the tools back to moving. If "Select" was on it is switched off through act_SeletArea,
// which also gives the view its hand drag back and hides the crop rectangle.
void MainWindow::returnToMove()
{
    if (QAction *move = action(QStringLiteral("moveAct")))
        move->setChecked(true);
    if (view)
        view->setCursor(Qt::ArrowCursor);
    if (scene)
        scene->setMode(AnnotatingScene::MoveMode);
    if (selectChecked()) {
        action(QStringLiteral("selectAct"))->setChecked(false);
        act_SeletArea();
    }
}

// Must name the same fields as storeDrawingValues. SceneHostBridge changes one value by reading
// the whole set and writing it back, so a field left out of either method would not survive that
// round trip.
SceneDrawingSettings MainWindow::drawingValues() const
{
    SceneDrawingSettings s;
    s.lineColour = config.lineColor;
    s.fillColour = config.fillColor;
    s.textColour = config.textColor;
    s.transparency = config.Info32;
    s.lineWidth = config.Info26;
    s.eraserSize = config.Info33;
    s.textPointSize = config.textPointSize;
    return s;
}

void MainWindow::storeDrawingValues(const SceneDrawingSettings &s)
{
    config.lineColor = s.lineColour;
    config.fillColor = s.fillColour;
    config.textColor = s.textColour;
    config.Info32 = s.transparency;
    config.Info26 = s.lineWidth;
    config.Info33 = s.eraserSize;
    config.textPointSize = s.textPointSize;
}

// Spreads the state of "Select" to the rest. The move action is kept as its opposite, and the
// scene's drag mode and the cursor follow it.
void MainWindow::act_SeletArea()
{
    const bool on = selectChecked();
    if (scene)
        scene->applySelectMode(on);
    if (QAction *move = action(QStringLiteral("moveAct")))
        move->setChecked(!on);
    if (view)
        view->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
}

// Returns whether the turn was taken here. In other modes it returns false and leaves the angle
// untouched.
bool MainWindow::turnLiveScene(bool right)
{
    if (workMode != scanner::ScanMode && workMode != scanner::CameraMode && workMode != scanner::WhiteboardMode)
        return false;
    // The new angle must be stored before ReCalVideoArea, which sizes the scene by the host's
    // shown rotation.
    rotationAngle = scanner::quarterTurn(rotationAngle, right);
    // The whiteboard keeps its sheet; the live frame is turned by the scene
    // from the next frame on, its rectangle at once.
    if (workMode == scanner::WhiteboardMode || !scene)
        return true;
    scene->ReCalVideoArea();
    // Fitting comes after the recalculation, because a quarter turn changes the shape of the scene
    // rectangle.
    FitToView();
    scene->update();
    return true;
}
