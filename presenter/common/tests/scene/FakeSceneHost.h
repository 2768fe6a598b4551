/*
 * Lets tests drive an annotating scene without a real window. A test sets the host's public
 * fields, the scene reads them through the getters, and what the scene asks for ends up in lists
 * that the test compares. The host must outlive the scene, which is given a bare pointer to it.
 */
#pragma once
// A window stand-in that records what the scene asks of it, and a scene that
// records its hooks.

#include "presenter/AnnotatingScene.h"
#include "presenter/SceneHost.h"

#include <QList>
#include <QPoint>
#include <QStringList>

// The getters answer straight from the public fields, so a test can change the window's state
// between two calls without leaving a line in the call list.
class FakeSceneHost : public SceneHost {
public:
    int workMode() const override { return mode; }
    bool selectAreaChecked() const override { return selectArea; }
    bool areaSelecting() const override { return redefiningArea; }
    bool isFullScreen() const override { return fullScreen; }
    bool statusBarVisible() const override { return statusBar; }
    void setStatusBarVisible(bool visible) override;
    QMenu *itemMenu() const override { return menu; }
    void AddEditSetp(const QPixmap &picture) override;
    void setToMove() override;
    QList<QWidget *> keptOnTopWindows() const override { return onTop; }
    SceneDrawingSettings drawingSettings() const override { return settings; }
    void storeLineColour(const QColor &colour) override;
    void storeFillColour(const QColor &colour) override;
    void storeTextColour(const QColor &colour) override;
    void storeLineWidth(int width) override;
    void storeEraserSize(int size) override;
    void storeTransparency(int alpha) override;
    void storeTextSize(int pointSize) override;

    int mode = 3;
    bool selectArea = false;
    bool redefiningArea = false;
    bool fullScreen = false;
    bool statusBar = true;
    // Borrowed: nothing here deletes the menu, and null stands for a window without one.
    QMenu *menu = nullptr;
    QList<QWidget *> onTop;
    SceneDrawingSettings settings;
    // "AddEditSetp", "setToMove", "statusBar on|off", "store<Field> <value>".
    QStringList calls;
};

// Records the right-click menu and its entries instead of running them.
class ProbeScene : public AnnotatingScene {
public:
    // Takes the host first, the reverse of the base class, so that the menu can be left out.
    explicit ProbeScene(SceneHost *host, QMenu *itemMenu = nullptr)
        : AnnotatingScene(itemMenu, host) {}
    using AnnotatingScene::populateAreaMenu;

    void SavePagesize() override { hooks << QStringLiteral("SavePagesize"); }
    void FSExit() override { hooks << QStringLiteral("FSExit"); }

    QStringList hooks;
    QList<QPoint> menuAt;

protected:
    // Keeps only the position and opens nothing, so a right-click in a test does not wait for a
    // user to pick an entry.
    void execAreaMenu(const QPoint &screenPos) override { menuAt << screenPos; }
};
