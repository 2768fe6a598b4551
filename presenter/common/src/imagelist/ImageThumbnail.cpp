/*
 * Shows one file of the image list as a group of frame, picture and caption, and turns mouse and
 * menu input into requests to the list and its host. The constructor binds list requests such as
 * renaming and deleting to the owner as signals, while displaying, saving and mode changes go
 * through host(). New pictures and names arrive by the UpdateImage and UpdateFilename signals,
 * whose slots change the child items. Host calls can end the thumbnail, so the press and
 * double-click handlers check a QPointer before carrying on.
 */
#include "presenter/ImageThumbnail.h"

#include "presenter/AutoProcessThread.h"
#include "presenter/ImageListHost.h"
#include "presenter/ImageListWin.h"

#include "platform/FileManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDrag>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

namespace {

QFont captionFont()
{
    QFont font(QStringLiteral("Arial"), 8);
    font.setWeight(QFont::Normal);
    return font;
}

// Text width of the caption in pixels; captionHtml() elides the name to 8 less, 95, so that it
// stays on one line.
constexpr int kCaptionWidth = 103;

// Pixels a thumbnail's source may need once decoded (160 MB as 32-bit pixels).
constexpr qint64 kMaxDecodedThumbnailPixels = 40LL * 1000 * 1000;

// The computed size is taken as final, so scaled() ignores the aspect ratio. An image that already
// has that size is returned without scaling.
QImage fitted(const QImage &image, bool enlarge)
{
    const QSize size = imagelist::fittedThumbnailSize(image.size(), enlarge);
    if (size == image.size())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

ImageThumbnail::ImageThumbnail(QString n, QString p, ImageListWin *o, QImage *image)
    : owner(o), path(std::move(p)), name(std::move(n))
{
    normalPen = QPen(QColor(0, 0, 0));
    normalPen.setWidth(1);
    currentPen = QPen(QBrush(QColor(46, 49, 146)), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);

    // RectItem counts the 20 into the width, so the frame is 100 wide and starts at x 0.
    frame = new RectItem(20, 2, 80, 94);
    caption = new QGraphicsTextItem();
    picture = new MyImage();

    caption->setTextWidth(kCaptionWidth);
    caption->setFont(captionFont());
    caption->setHtml(captionHtml(name));

    frame->setPen(normalPen);
    frame->setFillColor(Qt::lightGray);
    caption->setDefaultTextColor(normalTextColor);

    // Needs path, picture and caption to be set already: it tests the path for PDF and positions
    // both items.
    SetPicture(image);

    // Siblings of equal z are painted in the order they were added, so the frame goes first and
    // stays behind the picture and caption. The group owns them from here on.
    addToGroup(frame);
    addToGroup(picture);
    addToGroup(caption);

    if (owner) {
        connect(this, &ImageThumbnail::DelImage, owner, &ImageListWin::DelImage);
        connect(this, &ImageThumbnail::Rename, owner, &ImageListWin::Rename);
        connect(this, &ImageThumbnail::DelSelectedImage, owner, &ImageListWin::DelSelectedImage);
        connect(this, &ImageThumbnail::SelectAllImages, owner, &ImageListWin::SelectAllImages);
        connect(this, &ImageThumbnail::UnSelectAllImages, owner, &ImageListWin::UnSelectAllImages);
        connect(this, &ImageThumbnail::SelectedImagesToPDF, owner, &ImageListWin::SelectedImagesToPDF);
    }
    connect(this, &ImageThumbnail::DisplayImage, this, [this](const QString &file) {
        if (ImageListHost *h = host())
            h->DisplayImage(file);
    });
    // With the default connection type, a signal emitted from another thread is queued to the
    // thumbnail's thread, where its items may be changed.
    connect(this, &ImageThumbnail::UpdateImage, this, &ImageThumbnail::UpdateImage2);
    connect(this, &ImageThumbnail::UpdateFilename, this, &ImageThumbnail::UpdateFilename2);

    setFlags(QGraphicsItem::ItemIsFocusable);
    setAcceptDrops(false);
    setAcceptHoverEvents(true);
}

ImageThumbnail::~ImageThumbnail()
{
    // A started worker is asked to stop but not waited for, so it may outlive the thumbnail.
    if (AutoProcessThread *worker = autoProcess.data()) {
        // A started worker ends by itself; one never started is ours to delete.
        if (worker->wasStarted() || worker->isRunning() || worker->isFinished())
            worker->requestStop();
        else
            delete worker;
    }
}

// Null without an owner, so callers test the result before using it.
ImageListHost *ImageThumbnail::host() const
{
    return owner ? owner->host() : nullptr;
}

// Selection here means the tick box of the frame, not the selection state that QGraphicsItem
// keeps.
bool ImageThumbnail::IsSelected() const
{
    return frame->checked;
}

bool ImageThumbnail::IsPdf() const
{
    return imagelist::isPdfPath(path);
}

// The name is shortened in the middle, which keeps its start and extension visible. Eliding comes
// before escaping, so an entity such as &amp; is neither measured nor cut in half.
QString ImageThumbnail::captionHtml(const QString &fileName)
{
    const QFontMetrics metrics(captionFont());
    const QString shown = metrics.elidedText(fileName, Qt::ElideMiddle, kCaptionWidth - 8);
    return QStringLiteral("<center>") + shown.toHtmlEscaped() + QStringLiteral("</center>");
}

// Returns a null image when the size is unknown, too large or the read fails. It uses QImage and
// no QPixmap, so UpdateImageListThread can call it outside the GUI thread.
QImage ImageThumbnail::loadThumbnailImage(const QString &file)
{
    // The header first: a file of a few bytes can claim billions of pixels.
    // JPEG is decoded at up to an eighth of its size when scaled on reading;
    // other formats are decoded whole before they are scaled.
    QImageReader reader(file);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return QImage();
    const bool reducedDecode = reader.format() == "jpeg";
    // A 10000 x 8000 PNG counts as 80,000,000 pixels and is refused; a JPEG of that size counts as
    // 1,250,000 and passes. The qint64 cast keeps the product from overflowing int.
    const qint64 decoded = qint64(size.width()) * size.height() / (reducedDecode ? 64 : 1);
    if (decoded > kMaxDecodedThumbnailPixels)
        return QImage();
    const QSize target = imagelist::fittedThumbnailSize(size, true);
    // The reader scales only when both sides shrink; fitted() below does whatever scaling is left.
    if (target.width() < size.width() && target.height() < size.height())
        reader.setScaledSize(target);
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return fitted(image, true);
}

// A PDF path wins over a given image, and a null image gives the stock picture. The caller keeps
// ownership of the image, as only its value is used.
void ImageThumbnail::SetPicture(const QImage *image)
{
    QImage shown;
    if (IsPdf())
        shown = QImage(QStringLiteral(":/images/topdf.png"));
    else if (image)
        shown = *image;
    else
        shown = QImage(QStringLiteral(":/images/pic.png"));
    picture->setPos(17, 12);
    caption->setPos(0, 77);
    installPicture(fitted(shown, false));
}

// The offset depends on the image size, so pixmap and offset must change together.
void ImageThumbnail::installPicture(const QImage &image)
{
    picture->setPixmap(QPixmap::fromImage(image));
    picture->setOffset(imagelist::thumbnailOffset(image.size()));
}

// Decodes in the calling thread and hands the result over by signal. A failed load sends a null
// image, which empties the picture.
void ImageThumbnail::ReloadPixmap()
{
    emit UpdateImage(loadThumbnailImage(path));
}

void ImageThumbnail::UpdateImage2(QImage image)
{
    installPicture(image);
}

void ImageThumbnail::UpdateFilename2()
{
    caption->setHtml(captionHtml(name));
}

// Both fields are set before the signal because UpdateFilename2() reads name. The picture is not
// reloaded; that takes a call to ReloadPixmap().
void ImageThumbnail::setFile(const QString &newName, const QString &newPath)
{
    name = newName;
    path = newPath;
    emit UpdateFilename();
}

// The list's frames are cleared first, since clearing them afterwards would remove the highlight
// set here. Unlike mousePressEvent(), this does not call act_Save().
void ImageThumbnail::SetCurrent()
{
    if (owner)
        owner->ClearFocusFrames(true);
    SetFocusFrame();
    picture->state = 1;
    emit DisplayImage(path);
}

void ImageThumbnail::SetFocusFrame()
{
    caption->setDefaultTextColor(currentTextColor);
    frame->setPen(currentPen);
    frame->setFillColor(Qt::darkCyan);
    current = 1;
}

// Without force, a thumbnail that is not current returns early and is spared the repaint.
void ImageThumbnail::ClearFocusFrame(bool force)
{
    if (!force && !current)
        return;
    frame->setPen(normalPen);
    frame->setFillColor(Qt::lightGray);
    caption->setDefaultTextColor(normalTextColor);
    picture->state = 0;
    current = 0;
}

// Replaces the rectangle the group would derive from its children, so adding or resizing a child
// does not change it.
QRectF ImageThumbnail::boundingRect() const
{
    return bounds;
}

// The signal carries this thumbnail so that the list knows where the request came from; the other
// menu signals below do the same.
void ImageThumbnail::Rename2()
{
    emit Rename(this);
}

void ImageThumbnail::DelImage2()
{
    emit DelImage(this);
}

void ImageThumbnail::DelSelectedImage2()
{
    emit DelSelectedImage(this);
}

void ImageThumbnail::SelectAllImages2()
{
    emit SelectAllImages(this);
}

void ImageThumbnail::UnSelectAllImages2()
{
    emit UnSelectAllImages(this);
}

void ImageThumbnail::SelectedImagesToPDF2()
{
    emit SelectedImagesToPDF(this);
}

void ImageThumbnail::Explorer()
{
    platform::revealInFileManager(path);
}

// Without a host the mode is -1, and without an owner the variant is Pictor. Each action stores
// its entry number as data, which contextMenuEvent() reads back; the caller deletes the menu.
QMenu *ImageThumbnail::createContextMenu(QWidget *parent)
{
    ImageListHost *h = host();
    const int mode = h ? h->workMode() : -1;
    const imagelist::Variant variant = owner ? owner->variant() : imagelist::Variant::Pictor;
    auto *menu = new QMenu(parent);
    for (const imagelist::MenuItem &item : imagelist::contextMenuEntries(mode, IsPdf(), variant)) {
        QAction *action = menu->addAction(QCoreApplication::translate("ImageThumbnail", item.text));
        action->setData(int(item.entry));
    }
    return menu;
}

// Deleting can destroy this thumbnail, so no member may be touched after the switch.
void ImageThumbnail::runMenuEntry(imagelist::MenuEntry entry)
{
    using imagelist::MenuEntry;
    switch (entry) {
    case MenuEntry::Rename:
        Rename2();
        break;
    case MenuEntry::SelectAll:
        SelectAllImages2();
        break;
    case MenuEntry::UnselectAll:
        UnSelectAllImages2();
        break;
    case MenuEntry::Delete:
        DelImage2();
        break;
    case MenuEntry::DeleteSelected:
        DelSelectedImage2();
        break;
    case MenuEntry::ConvertToPdf:
        if (ImageListHost *h = host())
            h->act_ToPDF();
        break;
    case MenuEntry::SelectedToPdf:
        if (ImageListHost *h = host())
            h->act_SelectedToPDF();
        break;
    case MenuEntry::Explorer:
        Explorer();
        break;
    }
}

void ImageThumbnail::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    event->accept();
    // exec() runs its own event loop, in which the thumbnail can be deleted while the menu is
    // open.
    QPointer<ImageThumbnail> self(this);
    QMenu *menu = createContextMenu(event->widget());
    const QAction *chosen = menu->exec(event->screenPos());
    // -1 stands for a menu closed without a choice.
    const int entry = chosen ? chosen->data().toInt() : -1;
    delete menu;
    // The entry runs after the menu has gone: a deletion may end this thumbnail.
    if (self && entry >= 0)
        runMenuEntry(imagelist::MenuEntry(entry));
}

QMimeData *ImageThumbnail::createDragData() const
{
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

void ImageThumbnail::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    event->acceptProposedAction();
}

void ImageThumbnail::dragLeaveEvent(QGraphicsSceneDragDropEvent *event)
{
    event->acceptProposedAction();
}

void ImageThumbnail::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    // The thumbnail takes no drops.
    event->ignore();
}

// The base class would ignore the key and let it travel on; the empty override stops it here.
void ImageThumbnail::keyPressEvent(QKeyEvent *) {}

void ImageThumbnail::keyReleaseEvent(QKeyEvent *) {}

void ImageThumbnail::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press makes this item the mouse grabber, without which it would get no move
    // events for dragging.
    event->accept();
    if (event->buttons() & Qt::LeftButton) {
        // checkRect is in the frame's coordinates. A hit only flips the tick and returns, so
        // ticking neither saves nor changes the displayed picture.
        const QPointF at = frame->mapFromParent(event->pos());
        if (frame->checkRect.contains(at)) {
            frame->toggle();
            return;
        }
    }
    QPointer<ImageThumbnail> self(this);
    ImageListHost *h = host();
    // A false result from act_Save() cancels the switch and leaves the highlight and display as
    // they were.
    if (h && !h->act_Save())
        return;
    if (!self)
        return;
    if (owner)
        owner->ClearFocusFrames(true);
    SetFocusFrame();
    picture->state = 1;
    emit DisplayImage(path);
}

void ImageThumbnail::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItemGroup::mouseMoveEvent(event);
    ImageListHost *h = host();
    if (h && h->workMode() == imagelist::kCompareMode)
        return;
    const Qt::MouseButtons held = event->buttons();
    if (held == Qt::NoButton)
        return;
    // The press position is stored per button, so one held button is picked, in the order left,
    // right, middle.
    Qt::MouseButton first = Qt::LeftButton;
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (held & b) {
            first = b;
            break;
        }
    const QPoint moved = event->screenPos() - event->buttonDownScreenPos(first);
    // With a start distance of 10, a move of (4, 7) counts as 11 and begins a drag, while (4, 5)
    // does not.
    if (moved.manhattanLength() < QApplication::startDragDistance())
        return;
    if (!event->widget())
        return;
    // Qt may delete the QDrag itself once the drag ends, so the pointer is checked before
    // deleteLater(). The drag owns its mime data.
    QPointer<QDrag> drag = new QDrag(event->widget());
    drag->setMimeData(createDragData());
    const QPixmap shown = picture->pixmap();
    drag->setPixmap(shown);
    drag->setHotSpot(QPoint(shown.width() / 2, shown.height() - 10));
    // Offering only the copy action keeps a drop target from being asked to move the file away.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    if (drag)
        drag->deleteLater();
}

// Reacts to the left button held alone. Outside edit mode it makes the thumbnail current, entering
// edit mode first unless the file is a PDF; in edit mode only a PDF gets a response.
void ImageThumbnail::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    ImageListHost *h = host();
    if (!h || event->buttons() != Qt::LeftButton)
        return;
    if (h->captureBusy() || h->recording() || h->workMode() == imagelist::kCompareMode)
        return;
    QPointer<ImageThumbnail> self(this);
    if (h->workMode() != imagelist::kEditMode) {
        if (!IsPdf())
            h->EnterEditMode();
        if (!self)
            return;
        SetCurrent();
        if (h->twoSidedChecked())
            h->leaveTwoSided();
        if (!self)
            return;
    }
    if (IsPdf())
        openPdfLater();
}

// The URL is captured by value, and using this as context cancels the opening if the thumbnail is
// deleted within the 300 ms.
void ImageThumbnail::openPdfLater()
{
    const QUrl url = QUrl::fromLocalFile(path);
    QTimer::singleShot(300, this, [url] { QDesktopServices::openUrl(url); });
}
