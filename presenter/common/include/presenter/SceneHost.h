#pragma once
// What an annotating scene reads from and asks of the window that owns it.
// The main window implements it; tests hand a recording fake. Every call is
// made on the GUI thread.

#include "presenter/WorkModes.h"

#include <QColor>
#include <QList>

class QMenu;
class QPixmap;
class QWidget;

// The drawing values of the settings record that new items take.
struct SceneDrawingSettings {
    QColor lineColour = Qt::red;
    QColor fillColour = Qt::transparent;
    QColor textColour = Qt::blue;
    int transparency = 255;  // alpha 0..255
    int lineWidth = 10;
    int eraserSize = 100;
    int textPointSize = 28;
};

class SceneHost {
public:
    virtual ~SceneHost();

    // Window state read by the mouse handling.
    virtual int workMode() const = 0;
    // The "Select" tool button (`selectAreaBtn`) is checked.
    virtual bool selectAreaChecked() const = 0;
    // A page area is being redefined (the right click offers "Save Area").
    virtual bool areaSelecting() const = 0;
    virtual bool isFullScreen() const = 0;
    virtual bool statusBarVisible() const = 0;
    virtual void setStatusBarVisible(bool visible) = 0;
    // Menu of the area rectangle outside work mode 0 (`itemMenu`).
    virtual QMenu *itemMenu() const = 0;

    // Undo step at the start of a drawing press (the picture is not used).
    virtual void AddEditSetp(const QPixmap &picture) = 0;
    // Back to the move tool after an item was placed.
    virtual void setToMove() = 0;
    // Floating windows brought back on top after every release
    // (`navigationPanel`, `pointerBarDock`); null entries are skipped.
    virtual QList<QWidget *> keptOnTopWindows() const = 0;

    // The settings record: read at construction and while erasing, written by
    // the apply family one field at a time.
    virtual SceneDrawingSettings drawingSettings() const = 0;
    virtual void storeLineColour(const QColor &colour) = 0;
    virtual void storeFillColour(const QColor &colour) = 0;
    virtual void storeTextColour(const QColor &colour) = 0;
    virtual void storeLineWidth(int width) = 0;
    virtual void storeEraserSize(int size) = 0;
    virtual void storeTransparency(int alpha) = 0;
    virtual void storeTextSize(int pointSize) = 0;
};

// A host for scenes without a window: work mode 3, nothing checked, default
// drawing values; stores keep the values so that later reads see them.
class DetachedSceneHost : public SceneHost {
public:
    int workMode() const override { return presenter::SecondCameraMode; }
    bool selectAreaChecked() const override { return false; }
    bool areaSelecting() const override { return false; }
    bool isFullScreen() const override { return false; }
    bool statusBarVisible() const override { return false; }
    void setStatusBarVisible(bool) override {}
    QMenu *itemMenu() const override { return nullptr; }
    void AddEditSetp(const QPixmap &) override {}
    void setToMove() override {}
    QList<QWidget *> keptOnTopWindows() const override { return {}; }
    SceneDrawingSettings drawingSettings() const override { return settings_; }
    void storeLineColour(const QColor &colour) override { settings_.lineColour = colour; }
    void storeFillColour(const QColor &colour) override { settings_.fillColour = colour; }
    void storeTextColour(const QColor &colour) override { settings_.textColour = colour; }
    void storeLineWidth(int width) override { settings_.lineWidth = width; }
    void storeEraserSize(int size) override { settings_.eraserSize = size; }
    void storeTransparency(int alpha) override { settings_.transparency = alpha; }
    void storeTextSize(int pointSize) override { settings_.textPointSize = pointSize; }

private:
    SceneDrawingSettings settings_;
};
