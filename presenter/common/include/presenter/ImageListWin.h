#pragma once
// The image list: a dock with a graphics view that shows one ImageThumbnail
// per picture or PDF file of the working folder. A load shows placeholders at
// once and lets the list's own refresh thread bring the real pictures; new
// captures are added one at a time. Pictor and the scanner use it, each with
// its variant.

#include "presenter/ImageListRules.h"

#include <QDockWidget>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

class ImageListHost;
class ImageThumbnail;
class QGraphicsScene;
class QGraphicsView;
class UpdateImageListThread;

class ImageListWin : public QDockWidget {
    Q_OBJECT

public:
    ImageListWin(ImageListHost *host, imagelist::Variant variant, QWidget *parent = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    // Stops the refresh thread, deletes the thumbnails (ending their workers).
    ~ImageListWin() override;

    ImageListHost *host() const { return host_; }
    imagelist::Variant variant() const { return variant_; }

    // Rebuilds all thumbnails from the host's working folder.
    void LoadImages();
    // Places the thumbnails for the dock's size and sets the scene rectangle.
    void LayoutThumbnails();
    void SetLayoutMode(int mode);
    // Leaves room for the side-bar dock at the left (on), or none (off).
    void SetSpan(bool on);
    // No title shown: an empty title bar, made once. (A bare widget's size
    // hint is invalid, which the dock's layout adds as a negative height.)
    void hideTitleBar();
    void SelectFirstImage();
    void ReselectCurrentImage();
    // The focus frame goes to the thumbnail of the picture shown (`path`),
    // without showing it again; nothing is framed when it is not listed.
    void MarkShownImage(const QString &path);
    // Loads the folder again when its pictures are not the ones listed (a
    // file copied in or removed meanwhile); the current thumbnail stays
    // current. Left alone while a captured picture is still processed.
    // True when it loaded.
    bool RefreshIfChanged();
    void ReloadCurrentThumbnail();
    int SelectedCount() const;
    // Removes the current highlight: from the thumbnails marked current, or
    // with force from all.
    void ClearFocusFrames(bool force);
    // Asks for a new stem and renames the current thumbnail's file.
    void RenameCurrentImage(QString stem, bool unused = false);
    // Proposes `stem` as the new name of the picture file `path`, in a rename
    // box that names the file, and renames it when confirmed; the window
    // follows only when it shows that file. False when the list no longer
    // has the file (nothing asked), or it went while the box was open.
    bool RenameImage(const QString &path, const QString &stem);
    // The thumbnail of a file, or null.
    ImageThumbnail *thumbnailOf(const QString &path) const;
    // Stops the refresh thread and waits for it.
    void stopRefresh();
    // The thumbnail whose current mark is set first, or null.
    ImageThumbnail *currentThumbnail() const;

    QList<ImageThumbnail *> thumbnails;
    QGraphicsView *view = nullptr;
    QGraphicsScene *scene = nullptr;
    int layoutMode = 0;
    ImageThumbnail *firstThumbnail = nullptr;
    int verticalReserve = 18;
    int horizontalReserve = 0;
    // This list's refresh thread of the last load, or null.
    UpdateImageListThread *refreshThread = nullptr;

public slots:
    void RefreshAllImages();
    // Adds or replaces the thumbnail of a newly written file; `image` is the
    // captured picture or null. Returns the new thumbnail.
    ImageThumbnail *ScanedImageRefreshToList(QString path, QImage *image);
    void Rename(void *thumbnail);
    void DelImage(void *thumbnail);
    void DelSelectedImage(void *thumbnail);
    void SelectAllImages(void *thumbnail);
    void UnSelectAllImages(void *thumbnail);
    // The thumbnails' menu reaches the main window's own commands instead.
    void SelectedImagesToPDF(void *thumbnail);
    void Explorer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    // Installs what the refresh thread has loaded so far.
    void takeRefreshedPictures();

private:
    // Removes one thumbnail from the scene and the list and deletes it.
    void dropThumbnail(ImageThumbnail *thumbnail);
    // `asked`: stem is the answer already given; otherwise it is proposed in
    // the rename box. The window follows the new name when `followAlways`
    // (the current thumbnail's rename) or when it shows the renamed file.
    void renameThumbnail(ImageThumbnail *thumbnail, const QString &stem, bool asked, bool followAlways);
    int indexOfPointer(void *thumbnail) const;
    void afterContentChange();

    ImageListHost *host_;
    imagelist::Variant variant_;
    quint64 nextKey_ = 1;
};
