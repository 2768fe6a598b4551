#pragma once
// A small folder browser: the file-system model of the whole file system,
// folders only, shown as icons. The folder dock borrows its model.

#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QContextMenuEvent;
class QFileSystemModel;
class QListView;

class rbrowse : public QWidget {
    Q_OBJECT
public:
    explicit rbrowse(QWidget *parent = nullptr);
    ~rbrowse() override;

    QFileSystemModel *fileModel() const { return model; }
    QListView *listView() const { return view; }

    // The two menu entries, made anew with this widget as parent.
    QList<QAction *> buildMenuActions();

    void IconMode();  // icons on a 200 x 100 grid
    void ListMode();  // a list on a 100 x 16 grid
    QString GetCurrentPath() const;
    bool IsDir() const;

signals:
    void rdownloadIt();

public slots:
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Opens the current folder in place, or the current file with the
    // desktop's program for it.
    void openIt();

private:
    QString currentPath;
    QFileSystemModel *model = nullptr;
    QListView *view = nullptr;
};
