/*
 * Gives a view under test a scripted surrounding without a real window. Tests set the public
 * fields, and the query methods return them unchanged; events and commands are instead noted as
 * short texts in one list, in the order they arrive. Queries leave no note. The raw pointers are
 * borrowed and must outlive their use, while the slider belongs to the host.
 */
#pragma once
// Recording ViewHost for the view tests.

#include "pictor/QMyView.h"
#include "pictor/ViewHost.h"

#include <QGraphicsItem>
#include <QImage>
#include <QSlider>
#include <QStringList>

#include <memory>

class FakeViewHost : public pictor::ViewHost {
public:
    int mode = 6;
    QGraphicsItem *item = nullptr;
    bool toolBarVisible = false;
    EObject *area = nullptr;
    // A real widget, so a QApplication must exist before the host is created.
    std::unique_ptr<QSlider> slider = makeSlider();
    bool eraser = false;
    QCursor eraseCursor = QCursor(Qt::CrossCursor);
    const pictor::QMyView *layerView = nullptr;
    bool timedScan = false;
    bool cameraOpen = false;
    QStringList calls;

    static std::unique_ptr<QSlider> makeSlider()
    {
        auto slider = std::make_unique<QSlider>(Qt::Horizontal);
        // The range must come first: a new slider ends at 99 and would clamp the value 100.
        slider->setRange(1, 1500);
        slider->setValue(100);
        return slider;
    }

    int workMode() const override { return mode; }
    QGraphicsItem *shownItem(QGraphicsScene *) const override { return item; }
    bool paneToolBarVisible(QGraphicsScene *) const override { return toolBarVisible; }
    EObject *areaRect(QGraphicsScene *) const override { return area; }
    QSlider *zoomSlider() const override { return slider.get(); }
    bool eraserChecked() const override { return eraser; }
    QCursor EraseCursor() const override { return eraseCursor; }
    bool isDrawingLayerView(const pictor::QMyView *view) const override { return view == layerView; }
    bool timedScanRunning() const override { return timedScan; }
    void mainWheelEvent(QWheelEvent *) override { calls << QStringLiteral("wheel"); }
    void mainMouseReleaseEvent(QMouseEvent *) override { calls << QStringLiteral("release"); }
    bool firstPaneCameraOpen() const override { return cameraOpen; }
    void showImage(QGraphicsScene *, const QImage &image) override
    {
        // Only the size is noted, for example "show 64x48".
        calls << QStringLiteral("show %1x%2").arg(image.width()).arg(image.height());
    }
    void FocusToView(QPoint) override { calls << QStringLiteral("focus"); }
    void FitToView() override { calls << QStringLiteral("fit"); }
};
