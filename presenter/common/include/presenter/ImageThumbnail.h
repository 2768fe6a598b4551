#pragma once
// One file of the image list: the picture reduced to 70 x 64, the file name
// under it, a frame and a check box. Clicks make it current or tick the box,
// a double click opens it, a drag carries the file out, and the context menu
// renames, selects, deletes, converts or shows it in the file manager.

#include "presenter/ImageListRules.h"
#include "presenter/ThumbnailItems.h"

#include <QColor>
#include <QGraphicsItemGroup>
#include <QGraphicsTextItem>
#include <QImage>
#include <QObject>
#include <QPen>
#include <QPointer>
#include <QString>

class AutoProcessThread;
class ImageListHost;
class ImageListWin;
class QMenu;
class QMimeData;

class ImageThumbnail : public QObject, public QGraphicsItemGroup {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    // `image` is the captured picture, or null for a file from the folder.
    ImageThumbnail(QString name, QString path, ImageListWin *owner, QImage *image);
    // Stops a running worker (it deletes itself) or deletes an unstarted one.
    ~ImageThumbnail() override;

    QString GetFilePath() const { return path; }
    QString GetFileName() const { return name; }
    bool IsSelected() const;
    bool IsPdf() const;

    // Highlight, show in the main view.
    void SetCurrent();
    void SetFocusFrame();
    void ClearFocusFrame(bool force);
    // Loads the file again (GUI thread): the picture fitted into 70 x 64.
    void ReloadPixmap();
    // Renames: new name and path, caption redrawn.
    void setFile(const QString &newName, const QString &newPath);

    // The file loaded and fitted into 70 x 64 (small pictures grow); a null
    // image when it cannot be read. Any thread.
    static QImage loadThumbnailImage(const QString &path);
    // The caption's HTML for a file name: escaped, elided in the middle to
    // 95 pixels of Arial 8, centred.
    static QString captionHtml(const QString &name);

    // The menu of this thumbnail in the current work mode; each action's data
    // is its imagelist::MenuEntry.
    QMenu *createContextMenu(QWidget *parent = nullptr);
    // Carries out a menu entry.
    void runMenuEntry(imagelist::MenuEntry entry);
    // Drag data: exactly one local-file URL of the file.
    QMimeData *createDragData() const;

    QRectF boundingRect() const override;

    RectItem *frame = nullptr;
    QPointer<AutoProcessThread> autoProcess;
    bool pdfPending = false;
    // Scanner: the page is a two-sided composite (first side above).
    bool twoSidedPage = false;
    MyImage *picture = nullptr;
    QGraphicsTextItem *caption = nullptr;
    ImageListWin *owner = nullptr;
    QString path;
    QString name;
    int current = 0;
    // Key of the thumbnail in its list (refresh results find it by it).
    quint64 listKey = 0;
    QRectF bounds = QRectF(0, 0, 100, 100);
    QColor normalTextColor = QColor(0, 0, 0);
    QColor currentTextColor = QColor(255, 255, 255);
    QPen normalPen;
    QPen currentPen;

signals:
    void DisplayImage(QString path);
    void Rename(void *thumbnail);
    void DelImage(void *thumbnail);
    void DelSelectedImage(void *thumbnail);
    void SelectAllImages(void *thumbnail);
    void UnSelectAllImages(void *thumbnail);
    void SelectedImagesToPDF(void *thumbnail);
    // The picture arrives by value, so a reload from any thread owns its copy.
    void UpdateImage(QImage image);
    void UpdateFilename();

public slots:
    void UpdateFilename2();
    void Rename2();
    void UpdateImage2(QImage image);
    // Opens the file manager on the folder with the file selected.
    void Explorer();
    void DelImage2();
    void DelSelectedImage2();
    void SelectAllImages2();
    void UnSelectAllImages2();
    void SelectedImagesToPDF2();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    ImageListHost *host() const;
    // The first picture: the PDF symbol, the captured image or the placeholder.
    void SetPicture(const QImage *image);
    void installPicture(const QImage &image);
    void openPdfLater();
};
