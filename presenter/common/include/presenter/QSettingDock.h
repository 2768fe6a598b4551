#pragma once
// The folder dock: a tree of the file system's folders in which the user picks
// the folder whose pictures the image list shows.

#include "presenter/rbrowse.h"

#include <QDockWidget>
#include <QModelIndex>

class FolderDockHost;
class QTimer;
class QTreeView;

class QSettingDock : public QDockWidget {
    Q_OBJECT
public:
    QSettingDock(FolderDockHost &host, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~QSettingDock() override;

    QTreeView *folderTree() const { return tree; }
    QFileSystemModel *fileModel() const { return browser.fileModel(); }
    QTimer *positionTimer() const { return scrollTimer; }

    // Delay between PostionToWorkDir and the scroll to the working folder.
    static constexpr int kScrollDelayMs = 100;

public slots:
    void scrollTo();
    void Set37(const QModelIndex &index);
    void PostionToWorkDir();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The model's index of the working folder (invalid when it is missing).
    QModelIndex workFolderIndex() const;

    FolderDockHost &host_;
    QTreeView *tree = nullptr;
    rbrowse browser;
    QTimer *scrollTimer = nullptr;
};
