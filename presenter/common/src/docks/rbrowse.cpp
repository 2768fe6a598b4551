/*
 * Shows the folders of the file system in a list view and lets the user walk into them by double
 * click or context menu. The model supplies the entries and the view holds the current index, from
 * which the open action and the path getters all start.
 */
#include "presenter/rbrowse.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileSystemModel>
#include <QIcon>
#include <QListView>
#include <QMenu>
#include <QUrl>
#include <QVBoxLayout>

rbrowse::rbrowse(QWidget *parent) : QWidget(parent)
{
    model = new QFileSystemModel;
    // No file flag is set, so the model offers directories only.
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The model reads nothing until a root path is set; the empty one stands for the top of the
    // file system.
    model->setRootPath(QString());

    view = new QListView;
    view->setModel(model);
    IconMode();
    connect(view, &QListView::doubleClicked, view, &QListView::setRootIndex);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 2, 0, 0);
    box->addWidget(view);
}

rbrowse::~rbrowse()
{
    // The view goes with this widget; the model has no parent.
    delete view;
    view = nullptr;
    // Deleted after the view, which therefore never points at a dead model.
    delete model;
}

QList<QAction *> rbrowse::buildMenuActions()
{
    auto *download = new QAction(QIcon(QStringLiteral(":/images/download.png")), tr("&download"), this);
    download->setShortcut(QKeySequence(tr("Ctrl+D")));
    download->setStatusTip(tr("Download directorys or files"));
    connect(download, &QAction::triggered, this, &rbrowse::rdownloadIt);

    auto *open = new QAction(QIcon(QStringLiteral(":/images/open.png")), tr("&open"), this);
    open->setShortcut(QKeySequence(tr("Ctrl+O")));
    open->setStatusTip(tr("Open directorys or files"));
    connect(open, &QAction::triggered, this, &rbrowse::openIt);
    return {download, open};
}

void rbrowse::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu;
    menu.addActions(buildMenuActions());
    // Blocks until the menu closes, so the menu on the stack outlives the choice made in it.
    menu.exec(event->globalPos());
}

void rbrowse::openIt()
{
    const QModelIndex index = view->currentIndex();
    if (!index.isValid())
        return;
    // A directory is entered in place; only other entries go to the desktop.
    if (model->isDir(index)) {
        view->setRootIndex(index);
        return;
    }
    // Never through a shell: the desktop opens the file by its URL.
    QDesktopServices::openUrl(QUrl::fromLocalFile(model->fileInfo(index).absoluteFilePath()));
}

void rbrowse::IconMode()
{
    view->setViewMode(QListView::IconMode);
    // A set grid size gives every item the same cell, whatever its own size hint.
    view->setGridSize(QSize(200, 100));
}

void rbrowse::ListMode()
{
    view->setViewMode(QListView::ListMode);
    view->setGridSize(QSize(100, 16));
}

QString rbrowse::GetCurrentPath() const
{
    return model->fileInfo(view->currentIndex()).absoluteFilePath();
}

bool rbrowse::IsDir() const
{
    return model->isDir(view->currentIndex());
}
