/*
 * Shows the file system as a tree in a dock and lets a click choose the working folder. The folder
 * itself is held by the host, so the tree asks for it each time and reports a choice back. Moving
 * to the folder expands it at once but scrolls later through a timer, because the model loads
 * folders in the background.
 */
#include "presenter/QSettingDock.h"

#include "presenter/FolderDockHost.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

FolderDockHost::~FolderDockHost() = default;

QSettingDock::QSettingDock(FolderDockHost &host, QWidget *parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags), host_(host)
{
    scrollTimer = new QTimer(this);
    connect(scrollTimer, &QTimer::timeout, this, &QSettingDock::scrollTo);

    QFileSystemModel *model = browser.fileModel();
    tree = new QTreeView;
    tree->setModel(model);
    // Sorts by name; the view's own sorting is switched on below.
    model->sort(0, Qt::AscendingOrder);

    tree->resizeColumnToContents(0);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->setAnimated(true);
    tree->setIndentation(20);
    tree->setSortingEnabled(true);
    tree->sortByColumn(0, Qt::AscendingOrder);
    tree->setColumnWidth(0, 500);
    tree->setColumnWidth(1, 0);
    tree->setColumnHidden(2, true);
    tree->setColumnHidden(3, true);
    tree->setHeaderHidden(true);
    // The top of the file system.
    tree->setRootIndex(model->index(QString()));

    // Set37 is the step that turns a click into the new working folder.
    connect(tree, &QTreeView::clicked, this, &QSettingDock::Set37);
    setWidget(tree);
}

QSettingDock::~QSettingDock()
{
    // The tree goes before the model it shows.
    setWidget(nullptr);
    // Deleted here because browser, a member holding the model, is destroyed only after this body
    // ends.
    delete tree;
}

QModelIndex QSettingDock::workFolderIndex() const
{
    const QString folder = host_.workFolder();
    // An empty folder must not reach the model; callers test for the invalid index instead.
    if (folder.isEmpty())
        return QModelIndex();
    return browser.fileModel()->index(QDir::cleanPath(folder));
}

void QSettingDock::scrollTo()
{
    const QModelIndex index = workFolderIndex();
    if (index.isValid())
        tree->scrollTo(index, QAbstractItemView::EnsureVisible);
    // Stopping the timer makes it fire once per start, even when no folder was found.
    scrollTimer->stop();
}

void QSettingDock::Set37(const QModelIndex &index)
{
    host_.setWorkFolder(browser.fileModel()->filePath(index));
    // The folder is set first, so the list is reloaded for the new one.
    host_.reloadImageList();
}

// Does nothing when the working folder is empty or unknown to the model. It may be called
// repeatedly, as the unique connection prevents doubled scrolling.
void QSettingDock::PostionToWorkDir()
{
    if (!tree)
        return;
    const QModelIndex index = workFolderIndex();
    if (!index.isValid())
        return;
    tree->expand(index);
    tree->setExpanded(index, true);
    // From now on every expansion scrolls back to the working folder.
    connect(tree, SIGNAL(expanded(QModelIndex)), this, SLOT(scrollTo()), Qt::UniqueConnection);
    tree->setCurrentIndex(index);
    tree->resizeColumnToContents(0);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The scroll waits until the model has loaded the folders on the way.
    scrollTimer->start(kScrollDelayMs);
}

void QSettingDock::resizeEvent(QResizeEvent *event)
{
    QDockWidget::resizeEvent(event);
}

// The empty handler accepts the event, so a right click does not travel on to the main window and
// open its dock menu.
void QSettingDock::contextMenuEvent(QContextMenuEvent *)
{
}
