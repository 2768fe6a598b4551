#pragma once
// What Pictor's live and edit scenes share of the page area: the document
// camera's frame size, the part of the frame the page takes, and the slots
// of a page size chosen again and of a redefinition ("Save Area", "Cancel").

#include "presenter/AnnotatingScene.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

class QMenu;
class QWidget;

namespace pictor {

class LiveSceneHost;

class PageAreaScene : public AnnotatingScene {
    Q_OBJECT

public:
    QRect videoArea() const { return m_videoArea; }
    bool isTwoSided() const { return m_twoSided; }
    // The front of a two-sided scan: the left half of its capture.
    QImage page1Image() const { return m_page1; }

public slots:
    // A page size chosen again: the area follows; in scan mode the view fits it.
    void ChangeVideoArea();
    // The page area for the frame size, the host's mode and settings; the
    // scene rectangle follows it.
    void ReCalVideoArea();
    // "Save Area": the redefined area becomes the page size's rectangle.
    void SavePagesize() override;
    // Ends a redefinition and hides the area rectangle.
    void FSExit() override;
    // A two-sided scan: started, its front kept, ended.
    void startTwoSidedScan();
    void CapturePage1(const QImage &image);
    void endTwoSidedScan();
    // The hidden menu's "&Rename" entries: the current picture renamed after
    // its recognised text, or its barcode.
    void OCR_to_filename();
    void BCR_to_filename();

protected:
    // `frame`: the document camera's frame size until the camera gives one.
    PageAreaScene(QMenu *itemMenu, LiveSceneHost *host, QObject *parent, QSize frame);

    // The steps of entering `workMode` that both scenes take alike: the
    // whiteboard's white page of `boardSize`, or the picture the user chooses.
    void startBoardOrPicture(int workMode, QSize boardSize);
    // Shows the picture file at `path` in the scene. False when the file is
    // refused or unreadable: the user was told why and the scene keeps what
    // it showed.
    virtual bool showPicture(const QString &path) = 0;
    // The window the scene's view stands in, for dialogs; null without a host.
    QWidget *window() const;

    int camera1_w, camera1_h;
    QRect m_videoArea = QRect(QPoint(0, 0), QPoint(-1, -1));
    // The scene's still picture: the whiteboard's page, a shown picture.
    QPixmap m_picture;
    bool m_twoSided = false;
    QImage m_page1;

private:
    LiveSceneHost *m_pageHost;
};

}  // namespace pictor
