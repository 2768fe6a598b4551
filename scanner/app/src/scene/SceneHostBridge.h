/*
 * Lets the drawing tools, which know only SceneHost, work with the camera scene's host. Questions
 * and commands are passed straight on under the other interface's names. The store methods differ:
 * the camera host takes drawing values only as a whole set, so each reads the set, changes one
 * value and writes it back. The bridge keeps no copy of the values.
 */
#pragma once
// The drawing tools' host (SceneHost) over the scanner scene's host.

#include "scanner/CameraSceneHost.h"

#include "presenter/SceneHost.h"

#include <QPixmap>

namespace scanner {

class SceneHostBridge : public SceneHost {
public:
    // Only a reference is kept, so the host must outlive the bridge.
    explicit SceneHostBridge(CameraSceneHost &host) : h_(host) {}

    int workMode() const override { return h_.mode(); }
    bool selectAreaChecked() const override { return h_.selectChecked(); }
    bool areaSelecting() const override { return h_.areaRedefining(); }
    bool isFullScreen() const override { return h_.fullScreenShown(); }
    // In full screen a right click shows or hides the full-screen bar.
    bool statusBarVisible() const override { return h_.fullScreenBarVisible(); }
    void setStatusBarVisible(bool visible) override { h_.setFullScreenBarVisible(visible); }
    QMenu *itemMenu() const override { return h_.areaItemMenu(); }
    // The picture is dropped here; the host is told only that an edit step is to be added.
    void AddEditSetp(const QPixmap &) override { h_.addEditStep(); }
    void setToMove() override { h_.returnToMove(); }
    // An empty list: this host names no windows to keep on top.
    QList<QWidget *> keptOnTopWindows() const override { return {}; }
    SceneDrawingSettings drawingSettings() const override { return h_.drawingValues(); }
    void storeLineColour(const QColor &colour) override { change([&](auto &s) { s.lineColour = colour; }); }
    void storeFillColour(const QColor &colour) override { change([&](auto &s) { s.fillColour = colour; }); }
    void storeTextColour(const QColor &colour) override { change([&](auto &s) { s.textColour = colour; }); }
    void storeLineWidth(int width) override { change([&](auto &s) { s.lineWidth = width; }); }
    void storeEraserSize(int size) override { change([&](auto &s) { s.eraserSize = size; }); }
    void storeTransparency(int alpha) override { change([&](auto &s) { s.transparency = alpha; }); }
    void storeTextSize(int pointSize) override { change([&](auto &s) { s.textPointSize = pointSize; }); }

private:
    // The set is read afresh for each change, so the other values are written back as the host
    // last gave them. f must take the set by reference, or its change would be lost.
    template <class F>
    void change(F f)
    {
        SceneDrawingSettings s = h_.drawingValues();
        f(s);
        h_.storeDrawingValues(s);
    }

    CameraSceneHost &h_;
};

}  // namespace scanner
