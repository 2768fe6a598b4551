/*
 * Runs a dock that shows one thumbnail for each listed picture of the host's work folder, and
 * deletes, renames and selects them. The thumbnail list is the central state: its order is the
 * display order, and the scene holds the same items. Loading, capturing and deleting change the
 * list, lay it out again and then tell the host. Pictures are read by a refresh thread and matched
 * to thumbnails by key, so the list may change while it runs. It may also change while a prompt is
 * open, so thumbnails are held weakly or looked up again afterwards.
 */
#include "presenter/ImageListWin.h"

#include "presenter/AutoProcessThread.h"
#include "presenter/ImageListHost.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/UpdateImageListThread.h"

#include "platform/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>

ImageListWin::ImageListWin(ImageListHost *h, imagelist::Variant v, QWidget *parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags), host_(h), variant_(v)
{
    // Pixels of the dock that resizeEvent() keeps free of the view; SetSpan() replaces both
    // values.
    verticalReserve = 18;
    horizontalReserve = 0;
    const bool pictor = variant_ == imagelist::Variant::Pictor;
    if (pictor) {
        // An invisible placeholder: the view below is placed by hand.
        auto *placeholder = new QWidget;
        placeholder->setWindowFlags(Qt::FramelessWindowHint);
        placeholder->setWindowOpacity(0);
        setWidget(placeholder);
    }
    view = new QGraphicsView(this);
    view->setObjectName(QStringLiteral("imageListView"));
    view->setAcceptDrops(true);
    view->viewport()->setBackgroundRole(QPalette::Light);
    view->viewport()->setAutoFillBackground(true);
    // The view is a plain child and not the dock's content widget, so no layout sizes it;
    // resizeEvent() does.
    view->setGeometry(QRect());
    if (pictor) {
        // The view and its viewport only: the thumbnails' context menus (children
        // of the viewport) keep the application's menu colours.
        view->setStyleSheet(QStringLiteral("QGraphicsView#imageListView, QGraphicsView#imageListView > QWidget"
                                           "{margin: 0px; border: 6px;  background:rgba(56, 56, 56, 40%);}"));
        view->setWindowFlags(view->windowFlags() | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    }
    scene = new QGraphicsScene(QRectF(0, 0, 0, 0), view);
    view->setScene(scene);
    if (!pictor)
        view->show();
    setMinimumWidth(140);
}

void ImageListWin::hideTitleBar()
{
    static const QLatin1String kName("emptyTitleBar");
    // The object name marks our own bar, so a second call changes nothing.
    if (titleBarWidget() && titleBarWidget()->objectName() == kName)
        return;
    auto *bar = new QWidget(this);
    bar->setObjectName(kName);
    auto *box = new QHBoxLayout(bar);  // a size hint of 0 x 0
    box->setContentsMargins(0, 0, 0, 0);
    setTitleBarWidget(bar);
}

ImageListWin::~ImageListWin()
{
    // The thread was given this window, so it has to end before anything it could report to is
    // torn down.
    stopRefresh();
    const QList<ImageThumbnail *> all = thumbnails;
    // Emptied before the deletes, so code that looks at the list meanwhile finds no dead pointers.
    thumbnails.clear();
    firstThumbnail = nullptr;
    for (ImageThumbnail *t : all) {
        scene->removeItem(t);
        delete t;
    }
    delete view;  // and its scene
    view = nullptr;
    scene = nullptr;
}

void ImageListWin::stopRefresh()
{
    if (!refreshThread)
        return;
    refreshThread->stopAndWait();  // the thread never waits for this one
    delete refreshThread;
    // Back to null, which takeRefreshedPictures() and the next stopRefresh() test for.
    refreshThread = nullptr;
}

// Rebuilds the list from disk. Every old thumbnail is deleted, so pointers to them held by a
// caller are dead afterwards, and marks and selections are gone. Without a host the folder is
// empty and so is the list.
void ImageListWin::LoadImages()
{
    stopRefresh();
    const QList<ImageThumbnail *> old = thumbnails;
    thumbnails.clear();
    firstThumbnail = nullptr;
    for (ImageThumbnail *t : old) {
        scene->removeItem(t);
        delete t;
    }

    const QString folder = host_ ? host_->workFolder() : QString();
    const QStringList names = imagelist::listPictureFiles(folder);
    QVector<UpdateImageListThread::Job> jobs;
    jobs.reserve(names.size());
    for (const QString &name : names) {
        // Created without a picture; the refresh thread reads it later.
        auto *t = new ImageThumbnail(name, folder + QLatin1Char('/') + name, this, nullptr);
        // Keys only count up and are not used twice, so a result can't land on a thumbnail of a
        // later load.
        t->listKey = nextKey_++;
        scene->addItem(t);
        thumbnails.append(t);
        // A job carries key and path but no thumbnail pointer, so a thumbnail may be deleted while
        // its picture is being read.
        jobs.append({t->listKey, t->GetFilePath()});
    }
    LayoutThumbnails();

    refreshThread = new UpdateImageListThread(this, jobs);
    refreshThread->start(QThread::LowPriority);

    if (host_) {
        const int mode = host_->workMode();
        // With no files left, the shown picture is cleared in scan and edit mode only; in other
        // modes the host keeps what it shows.
        if (!names.isEmpty())
            host_->enableEditMode();
        else if (mode == imagelist::kScanMode || mode == imagelist::kEditMode)
            host_->DisplayImage(QString());
    }
    afterContentChange();
}

void ImageListWin::takeRefreshedPictures()
{
    if (!refreshThread)
        return;  // results of a stopped refresh are dropped with it
    const QVector<UpdateImageListThread::Result> results = refreshThread->takeResults();
    for (const UpdateImageListThread::Result &r : results) {
        // Searched by key, since positions may have shifted since the load. A key that is no
        // longer found belongs to a deleted thumbnail, and its result is dropped.
        for (ImageThumbnail *t : qAsConst(thumbnails)) {
            if (t->listKey != r.key)
                continue;
            if (t->GetFilePath() == r.path)
                emit t->UpdateImage(r.image);
            else
                t->ReloadPixmap();  // renamed meanwhile
            break;
        }
    }
}

// Puts a new picture into the list without reading the folder again. A thumbnail with the same
// file name is replaced, so a file written twice doesn't show twice. The returned thumbnail
// belongs to this window and lives until it is deleted or the list is reloaded.
ImageThumbnail *ImageListWin::ScanedImageRefreshToList(QString path, QImage *image)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    ImageThumbnail *old = nullptr;
    for (ImageThumbnail *t : qAsConst(thumbnails))
        if (t->GetFileName() == name) {
            old = t;
            break;
        }

    auto *added = new ImageThumbnail(name, path, this, image);
    added->listKey = nextKey_++;
    // Hidden so that it doesn't appear at the scene's origin before it has a place. The layout
    // below shows it in the Scanner variant and leaves it hidden in the other one.
    added->setVisible(false);
    scene->addItem(added);
    // The worker is only created here; nothing in this method starts it.
    if (host_ && host_->afterCaptureSettings().enabled)
        added->autoProcess = host_->createAutoProcessThread(added);

    // A new name goes to the end in the Scanner variant and to the front otherwise.
    if (!old) {
        if (variant_ == imagelist::Variant::Scanner)
            thumbnails.append(added);
        else
            thumbnails.prepend(added);
    } else {
        // The replacement takes over the old slot, so the order of the list stays as it was.
        const int index = thumbnails.indexOf(old);
        scene->removeItem(old);
        delete old;
        thumbnails[index] = added;
    }
    LayoutThumbnails();
    if (host_)
        host_->enableEditMode();
    afterContentChange();
    return added;
}

// Has to follow every change of the list: it places the items, sets the scene's extent and finds
// the first thumbnail anew.
void ImageListWin::LayoutThumbnails()
{
    const imagelist::Layout layout =
        imagelist::layoutThumbnails(layoutMode, thumbnails.size(), width(), height());
    firstThumbnail = thumbnails.isEmpty() ? nullptr : thumbnails.first();
    // In the other variant visibility is left alone, so a hidden thumbnail is placed but stays
    // hidden.
    const bool showAll = variant_ == imagelist::Variant::Scanner;
    for (int i = 0; i < thumbnails.size(); ++i) {
        thumbnails[i]->setPos(layout.positions.at(i));
        if (showAll)
            thumbnails[i]->setVisible(true);
    }
    scene->setSceneRect(layout.sceneRect);
}

void ImageListWin::SetLayoutMode(int mode)
{
    layoutMode = mode;
    LayoutThumbnails();
}

// Moves the view beside the host's side dock, or back to the corner. Only the reserves are set for
// the size; they take effect at the next resizeEvent().
void ImageListWin::SetSpan(bool on)
{
    if (on) {
        QDockWidget *side = host_ ? host_->sideBarDock() : nullptr;
        // A side dock 60 wide puts the view at x = 59 with a reserve of 58, so a dock 200 wide
        // gets a view of 142. With no side dock the reserve is -2 and the view becomes 2 pixels
        // wider than the dock.
        const int s = side ? side->width() : 0;
        view->setGeometry(s - 1, 0, 0, 0);
        verticalReserve = 0;
        horizontalReserve = s - 2;
    } else {
        view->setGeometry(QRect());
        verticalReserve = 0;
        horizontalReserve = 0;
    }
}

void ImageListWin::SelectFirstImage()
{
    if (firstThumbnail)
        firstThumbnail->SetCurrent();
    else if (host_)
        host_->DisplayImage(QString());
}

// Returns the first thumbnail marked current, or null when none is, which callers must expect.
ImageThumbnail *ImageListWin::currentThumbnail() const
{
    for (ImageThumbnail *t : thumbnails)
        if (t->current)
            return t;
    return nullptr;
}

void ImageListWin::ReselectCurrentImage()
{
    if (ImageThumbnail *t = currentThumbnail()) {
        t->SetCurrent();
        t->setFocus();
    }
}

// Moves the current mark to the thumbnail of this path without going through SetCurrent(). For an
// empty or unlisted path the mark is only taken off the others.
void ImageListWin::MarkShownImage(const QString &path)
{
    ImageThumbnail *shown = thumbnailOf(path);
    for (ImageThumbnail *t : qAsConst(thumbnails))
        if (t != shown && t->current)
            t->ClearFocusFrame(true);
    if (!shown)
        return;
    // A thumbnail already marked is left as it is and only scrolled into view.
    if (!shown->current) {
        shown->SetFocusFrame();
        shown->picture->state = 1;
    }
    if (view)
        view->ensureVisible(shown);
}

// Reloads only when the set of file names on disk differs from the listed one, and returns whether
// it did.
bool ImageListWin::RefreshIfChanged()
{
    if (!host_)
        return false;
    // A reload would delete thumbnails that a worker still uses. A worker created but not yet
    // started is not finished either, so it holds the reload back too.
    for (ImageThumbnail *t : qAsConst(thumbnails))
        if (AutoProcessThread *worker = t->autoProcess.data())
            if (!worker->isFinished())
                return false;
    const QStringList names = imagelist::listPictureFiles(host_->workFolder());
    QSet<QString> listed;
    for (ImageThumbnail *t : qAsConst(thumbnails))
        listed.insert(t->GetFileName());
    // Compared as sets: a different order is no change, and neither is a file rewritten under its
    // old name.
    if (listed == QSet<QString>(names.begin(), names.end()))
        return false;
    const ImageThumbnail *before = currentThumbnail();
    // The path is copied because LoadImages() deletes the thumbnail it comes from.
    const QString current = before ? before->GetFilePath() : QString();
    LoadImages();
    // If the current file itself has vanished, no thumbnail is marked here.
    if (ImageThumbnail *t = thumbnailOf(current)) {
        t->SetFocusFrame();
        t->picture->state = 1;
    }
    return true;
}

void ImageListWin::ReloadCurrentThumbnail()
{
    if (ImageThumbnail *t = currentThumbnail())
        t->ReloadPixmap();
}

int ImageListWin::SelectedCount() const
{
    int count = 0;
    for (ImageThumbnail *t : thumbnails)
        count += t->IsSelected() ? 1 : 0;
    return count;
}

void ImageListWin::ClearFocusFrames(bool force)
{
    for (ImageThumbnail *t : qAsConst(thumbnails))
        t->ClearFocusFrame(force);
}

void ImageListWin::RefreshAllImages()
{
    LoadImages();
}

// Compares addresses without following the pointer, so one that is no longer listed gives -1 and
// does no harm.
int ImageListWin::indexOfPointer(void *thumbnail) const
{
    for (int i = 0; i < thumbnails.size(); ++i)
        if (static_cast<void *>(thumbnails.at(i)) == thumbnail)
            return i;
    return -1;
}

// Leaves a gap in the layout and perhaps no first thumbnail, so callers run LayoutThumbnails()
// afterwards.
void ImageListWin::dropThumbnail(ImageThumbnail *thumbnail)
{
    thumbnails.removeOne(thumbnail);
    if (firstThumbnail == thumbnail)
        firstThumbnail = nullptr;
    scene->removeItem(thumbnail);
    delete thumbnail;
}

void ImageListWin::afterContentChange()
{
    if (host_)
        host_->imageListChanged();
}

namespace {

// Removes a listed file; a file already gone counts as removed.
bool removeListedFile(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a link whose target is gone; the second test makes
    // sure such a link is still removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}

}  // namespace

void ImageListWin::DelImage(void *sender)
{
    const int found = indexOfPointer(sender);
    if (found < 0 || !host_)
        return;
    // Held weakly: the list may be reloaded while the question is open, which deletes the
    // thumbnail.
    QPointer<ImageThumbnail> thumbnail = thumbnails.at(found);
    // The question names the file that is deleted: the one asked about.
    const QString file = thumbnail->GetFilePath();
    const QMessageBox::StandardButton answer =
        host_->prompter().question(this, tr("Warning"), tr("Delete this file") + QStringLiteral(" '") + file
                                                            + QStringLiteral("'"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes || !thumbnail)
        return;
    // Looked up again, as the position found before the question may have shifted.
    const int index = thumbnails.indexOf(thumbnail.data());
    if (index < 0)
        return;
    // The file goes first; if that fails, the thumbnail stays, so the list still matches the
    // folder.
    if (!removeListedFile(file)) {
        host_->prompter().warning(this, tr("Warning"),
                                  tr("Can't delete the file") + QStringLiteral(" '") + file + QStringLiteral("'"));
        return;
    }
    dropThumbnail(thumbnail.data());
    LayoutThumbnails();
    // LoadImages() also handles the empty list, clears the shown picture where the mode asks for
    // it and informs the host, so nothing is left to do here.
    if (thumbnails.isEmpty()) {
        LoadImages();
        return;
    }
    // The old index now names the following thumbnail: deleting index 2 of 5 selects the former
    // index 3, and deleting index 4 selects index 3.
    ImageThumbnail *next = thumbnails.at(imagelist::indexAfterDelete(index, thumbnails.size()));
    next->SetCurrent();
    next->setFocus();
    afterContentChange();
}

void ImageListWin::DelSelectedImage(void *)
{
    if (!host_)
        return;
    const QMessageBox::StandardButton answer = host_->prompter().question(
        this, tr("Warning"), tr("Delete all selected images ?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    QStringList kept;
    // Runs from the back, so dropping an item doesn't shift those still to be visited.
    for (int i = thumbnails.size() - 1; i >= 0; --i) {
        ImageThumbnail *t = thumbnails.at(i);
        if (!t->IsSelected())
            continue;
        if (!removeListedFile(t->GetFilePath())) {
            // Prepending undoes the backward order, so the warning names the files as listed.
            kept.prepend(t->GetFilePath());
            continue;
        }
        dropThumbnail(t);
    }
    LayoutThumbnails();
    // One warning after the loop covers all failures; a prompt inside it could let the list change
    // under the running index.
    if (!kept.isEmpty())
        host_->prompter().warning(this, tr("Warning"),
                                  tr("Can't delete the file") + QStringLiteral(" '")
                                      + kept.join(QStringLiteral("', '")) + QStringLiteral("'"));
    if (thumbnails.isEmpty()) {
        LoadImages();
        return;
    }
    // The first thumbnail becomes current whichever one was before, even if nothing had been
    // selected.
    thumbnails.first()->SetCurrent();
    thumbnails.first()->setFocus();
    afterContentChange();
}

// The first false lets renameThumbnail() ask for the name itself; the second makes the host follow
// only if it shows this file.
void ImageListWin::Rename(void *sender)
{
    const int index = indexOfPointer(sender);
    if (index < 0)
        return;
    ImageThumbnail *t = thumbnails.at(index);
    // Renames the thumbnail asked about, current or not.
    renameThumbnail(t, imagelist::stemOf(t->GetFileName()), false, false);
}

void ImageListWin::RenameCurrentImage(QString stem, bool)
{
    if (!host_)
        return;
    bool ok = false;
    const QString newStem = host_->prompter().getText(this, tr("Rename"), QString(), QLineEdit::Normal, stem, &ok);
    if (!ok)
        return;
    // Looked up after the prompt, so the rename applies to the thumbnail that is current when the
    // user confirms.
    ImageThumbnail *t = currentThumbnail();
    if (!t)
        return;
    renameThumbnail(t, newStem, true, true);
}

ImageThumbnail *ImageListWin::thumbnailOf(const QString &path) const
{
    if (path.isEmpty())
        return nullptr;
    // Both sides are normalised as text, so /w//a.jpg finds /w/a.jpg; links are not resolved.
    const QString wanted = QDir::cleanPath(path);
    for (ImageThumbnail *t : thumbnails)
        if (QDir::cleanPath(t->GetFilePath()) == wanted)
            return t;
    return nullptr;
}

// Returns false when there is no host or the path is not, or no longer, listed. True means the
// request was dealt with, which includes a cancelled prompt and a rename that failed with a
// warning.
bool ImageListWin::RenameImage(const QString &path, const QString &stem)
{
    if (!host_)
        return false;
    QPointer<ImageThumbnail> t(thumbnailOf(path));
    if (!t)
        return false;
    bool ok = false;
    const QString newStem = host_->prompter().getText(
        this, tr("Rename"), tr("New name for \"%1\":").arg(t->GetFileName()), QLineEdit::Normal, stem, &ok);
    if (!ok)
        return true;
    // The list may have changed while the box was open.
    if (!t || QDir::cleanPath(t->GetFilePath()) != QDir::cleanPath(path))
        return false;
    renameThumbnail(t, newStem, true, false);
    return true;
}

// Common end of all renames. With asked set, stem is already the user's answer; otherwise it is
// the suggestion put into the prompt. With followAlways the host takes over the new path without
// comparing it to the one it shows.
void ImageListWin::renameThumbnail(ImageThumbnail *thumbnail, const QString &stem, bool asked, bool followAlways)
{
    if (!host_)
        return;
    QPointer<ImageThumbnail> t(thumbnail);
    QString newStem = stem;
    if (!asked) {
        bool ok = false;
        newStem = host_->prompter().getText(this, tr("Rename"), QString(), QLineEdit::Normal, stem, &ok);
        if (!ok || !t)
            return;
    }
    if (imagelist::checkStem(newStem) != imagelist::StemProblem::None) {
        host_->prompter().warning(this, tr("Warning"),
                                  tr("The name '%1' can't be used for a file.").arg(newStem));
        return;
    }
    const QString oldPath = t->GetFilePath();
    const QString newPath = imagelist::renamedPath(oldPath, newStem);
    // Has to come before the test for an existing file, which would refuse a file its own name.
    if (newPath == oldPath)
        return;
    // The link test catches a link without a target, for which exists() is false. The rename is
    // tried only when the new name is free.
    if (QFileInfo::exists(newPath) || QFileInfo(newPath).isSymLink() || !QFile::rename(oldPath, newPath)) {
        host_->prompter().warning(this, tr("Warning"),
                                  tr("Can't rename '%1' to '%2'.").arg(t->GetFileName(),
                                                                      newPath.mid(newPath.lastIndexOf('/') + 1)));
        return;
    }
    const QString newName = newPath.mid(newPath.lastIndexOf(QLatin1Char('/')) + 1);
    // The window follows when it shows this file (always for the current one).
    if (followAlways || host_->currentFilePath() == oldPath) {
        host_->setCurrentPicture(newPath, newName);
        host_->UpdateStatusbar();
    }
    // The thumbnail keeps its key and its place; the sort order applies again at the next
    // LoadImages().
    t->setFile(newName, newPath);
}

void ImageListWin::SelectAllImages(void *)
{
    for (ImageThumbnail *t : qAsConst(thumbnails))
        if (!t->IsSelected())
            t->frame->setChecked(true);
}

void ImageListWin::UnSelectAllImages(void *)
{
    for (ImageThumbnail *t : qAsConst(thumbnails))
        if (t->IsSelected())
            t->frame->setChecked(false);
}

void ImageListWin::SelectedImagesToPDF(void *) {}

void ImageListWin::Explorer() {}

void ImageListWin::closeEvent(QCloseEvent *) {}

// Left empty, the event still counts as handled, so it isn't passed on to a parent that might open
// a menu of its own.
void ImageListWin::contextMenuEvent(QContextMenuEvent *) {}

void ImageListWin::mousePressEvent(QMouseEvent *event)
{
    // True only when the right button alone is held; the dock's own mouse handling then doesn't
    // see the event.
    if (event->buttons() == Qt::RightButton)
        return;
    QDockWidget::mousePressEvent(event);
}

void ImageListWin::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::RightButton)
        return;
    QDockWidget::mouseMoveEvent(event);
}

void ImageListWin::mouseReleaseEvent(QMouseEvent *) {}

void ImageListWin::moveEvent(QMoveEvent *event)
{
    QDockWidget::moveEvent(event);
    // The side dock follows each move at a fixed offset from this dock.
    if (QDockWidget *side = host_ ? host_->sideBarDock() : nullptr)
        side->move(pos() + QPoint(-1, 2));
}

void ImageListWin::resizeEvent(QResizeEvent *event)
{
    QDockWidget::resizeEvent(event);
    // Clamped because a dock smaller than its reserve would give a negative size. With the initial
    // reserve of 18, a height of 400 leaves 382 for the view.
    view->setFixedSize(std::max(0, width() - horizontalReserve), std::max(0, height() - verticalReserve));
    // The number of rows and the centring depend on the dock's size, so the items are placed anew.
    LayoutThumbnails();
    if (QDockWidget *side = host_ ? host_->sideBarDock() : nullptr)
        side->resize(side->width(), height() - 3);
}
