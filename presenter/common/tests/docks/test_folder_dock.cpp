// The folder dock: folders only, positioning on the working folder, choosing a
// folder; the small browser whose model it borrows; the separator menu.
#include "DocksTestSupport.h"
#include "WaitUntil.h"

#include "presenter/MyMenu.h"
#include "presenter/QSettingDock.h"
#include "presenter/rbrowse.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

void makeFolders(const QString &root, const QStringList &relative)
{
    // mkpath creates missing parents too and succeeds for a folder that is already there. The
    // ASSERT leaves only this helper; the test that called it goes on.
    for (const QString &r : relative)
        ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + r)) << r.toStdString();
}

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

QStringList childNames(QFileSystemModel *model, const QModelIndex &parent)
{
    QStringList names;
    // Counts only the rows the model has loaded so far, so callers wait for them first. The names
    // are sorted to compare without regard to the model's own order.
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->fileName(model->index(row, 0, parent));
    names.sort();
    return names;
}

bool shownInViewport(QTreeView *tree, const QModelIndex &index)
{
    // A row below a collapsed folder has an empty rectangle, for which isValid is false: it counts
    // as not shown.
    const QRect rect = tree->visualRect(index);
    // The tree scrolls up and down to the row; its deep rows may stay right of the view.
    return rect.isValid() && rect.top() >= 0 && rect.bottom() <= tree->viewport()->height();
}

}  // namespace

TEST(FolderDock, TreeShowsFoldersOnly)
{
    QTemporaryDir dir;
    makeFolders(dir.path(), {"lesson", "photos", ".hidden"});
    touch(dir.path() + "/a.jpg");
    touch(dir.path() + "/notes.txt");
    // A link to a file counts as a file and must stay out of the tree as well.
    ASSERT_TRUE(QFile::link(dir.path() + "/a.jpg", dir.path() + "/link.jpg"));

    RecordingFolderHost host;
    QSettingDock dock(host);
    QFileSystemModel *model = dock.fileModel();
    const QModelIndex root = model->index(dir.path());
    ASSERT_TRUE(root.isValid());
    dock.folderTree()->expand(root);
    // Loading runs in the background: the rows come in through the event loop, hence the wait
    // instead of a direct look.
    model->fetchMore(root);
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(root) >= 2; }));
    // One more round of events gives a row that does not belong there a chance to appear before
    // the names are compared.
    QApplication::processEvents();
    EXPECT_EQ(childNames(model, root), (QStringList{"lesson", "photos"}));

    // Columns 2 and 3 hidden, no header; the top is the whole file system.
    EXPECT_TRUE(dock.folderTree()->isColumnHidden(2));
    EXPECT_TRUE(dock.folderTree()->isColumnHidden(3));
    EXPECT_FALSE(dock.folderTree()->isColumnHidden(0));
    EXPECT_TRUE(dock.folderTree()->isHeaderHidden());
    EXPECT_FALSE(dock.folderTree()->rootIndex().isValid());
    EXPECT_EQ(dock.widget(), dock.folderTree());
}

TEST(FolderDock, PositioningTable)
{
    QTemporaryDir dir;
    makeFolders(dir.path(), {"a/b/c", "a/x"});
    const QString target = QDir::cleanPath(dir.path() + "/a/b");
    // Outside Windows a backslash is an ordinary character of a file name, so the paths with one
    // name folders that do not exist. Doubled separators and dots are resolved: //a/x/../b leads
    // to a/b.
    const struct {
        const char *name;
        QString workFolder;
        bool found;
    } cases[] = {
        {"plain path", dir.path() + "/a/b", true},
        {"trailing separator", dir.path() + "/a/b/", true},
        {"doubled separator and dots", dir.path() + "//a/x/../b", true},
        {"Windows separators name another folder", dir.path() + "\\a\\b", false},
        {"Windows separator appended", dir.path() + "/a/b\\", false},
        {"missing folder", dir.path() + "/a/missing", false},
        {"empty", QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFolderHost host;
        host.folder = c.workFolder;
        QSettingDock dock(host);
        QTreeView *tree = dock.folderTree();
        tree->resize(300, 120);
        dock.show();
        // A path that is not found must leave the current row alone and start no timer, so that no
        // late scroll follows.
        const QModelIndex before = tree->currentIndex();

        dock.PostionToWorkDir();
        if (!c.found) {
            EXPECT_EQ(tree->currentIndex(), before);
            EXPECT_FALSE(dock.positionTimer()->isActive());
            continue;
        }
        // A persistent index follows its row when the model sorts after loading; a plain one could
        // point at another row by the time the timer fires.
        const QPersistentModelIndex index = dock.fileModel()->index(target);
        ASSERT_TRUE(index.isValid());
        EXPECT_EQ(tree->currentIndex(), index);
        EXPECT_TRUE(tree->isExpanded(index));
        EXPECT_TRUE(dock.positionTimer()->isActive());
        EXPECT_EQ(dock.positionTimer()->interval(), QSettingDock::kScrollDelayMs);
        // The scroll follows once the timer has fired, and stops it. (Looked
        // at right then: folders still loading may push the row on later.)
        bool shownAtScroll = false;
        // Slots run in the order they were connected, so this one sees the tree after a scroll
        // that the dock connected earlier.
        QObject::connect(dock.positionTimer(), &QTimer::timeout, &dock,
                         [&] { shownAtScroll = shownInViewport(tree, index); });
        EXPECT_TRUE(waitUntil([&] { return !dock.positionTimer()->isActive(); }));
        EXPECT_TRUE(tree->isExpanded(index.parent()));
        EXPECT_TRUE(shownAtScroll);
        // Positioning only reads the folder from the host; setting it or reloading the list would
        // be recorded here.
        EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(", ").toStdString();
    }
}

TEST(FolderDock, ExpandingAnotherFolderScrollsBackToTheWorkingFolder)
{
    QTemporaryDir dir;
    QStringList many;
    // Two digits keep the names in order, f00 to f29, and zz comes after them: 31 folders with the
    // working folder last and f00 first, far more than a view 100 pixels high can show.
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("list/f%1").arg(i, 2, 10, QLatin1Char('0'));
    makeFolders(dir.path(), many);
    makeFolders(dir.path(), {"list/zz"});

    RecordingFolderHost host;
    host.folder = dir.path() + "/list/zz";
    QSettingDock dock(host);
    QTreeView *tree = dock.folderTree();
    dock.resize(300, 100);
    dock.show();
    QFileSystemModel *model = dock.fileModel();
    // Indexes looked up anew: the model sorts its rows after loading them.
    auto work = [&] { return model->index(host.folder); };
    const QString other = dir.path() + "/list/f00";

    // Called twice, as each mode switch does.
    dock.PostionToWorkDir();
    dock.PostionToWorkDir();
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(work().parent()) >= 31; }));
    ASSERT_TRUE(waitUntil([&] { return !dock.positionTimer()->isActive(); }));
    // The model sorts and the tree animates after a delay: scroll until the
    // row stays shown.
    ASSERT_TRUE(waitUntil(
        [&] {
            dock.scrollTo();
            QApplication::processEvents();
            return shownInViewport(tree, work());
        },
        30000));

    tree->scrollToTop();
    QApplication::processEvents();
    // Without this check the last expectation would prove nothing: the row has to be out of view
    // before f00 is expanded.
    ASSERT_FALSE(shownInViewport(tree, work()));
    bool shownAfterExpand = false;
    // The result is read inside expand, without a turn of the event loop: the dock has to scroll
    // back at once, not through its timer.
    QObject::connect(tree, &QTreeView::expanded, &dock, [&] { shownAfterExpand = shownInViewport(tree, work()); });
    tree->expand(model->index(other));
    EXPECT_TRUE(shownAfterExpand);
}

TEST(FolderDock, ChoosingAFolderReloadsTheListEvenWhenUnchanged)
{
    QTemporaryDir dir;
    makeFolders(dir.path(), {"pictures"});
    const QString folder = dir.path() + "/pictures";

    RecordingFolderHost host;
    host.folder = folder;
    QSettingDock dock(host);
    QTreeView *tree = dock.folderTree();
    dock.resize(400, 300);
    dock.show();
    dock.PostionToWorkDir();
    ASSERT_TRUE(waitUntil([&] { return !dock.positionTimer()->isActive(); }));
    const QPersistentModelIndex index = dock.fileModel()->index(folder);
    ASSERT_TRUE(index.isValid());

    // The model still loads and sorts the folders above: click once the row
    // has kept its place for a while.
    QPoint onName;
    // onName carries the point over from the previous round. A round that differs waits 200 ms
    // before the next try, so success needs a row that is found at the same point after that
    // pause.
    const bool settled = waitUntil([&] {
        tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
        tree->horizontalScrollBar()->setValue(0);
        const QRect rect = tree->visualRect(index);
        // Thirty pixels in from the left edge of the row, to land on the folder's name; indexAt
        // confirms that the point belongs to this row.
        const QPoint point(rect.left() + 30, rect.center().y());
        const bool same = rect.isValid() && point == onName && tree->indexAt(point) == index;
        onName = point;
        if (!same)
            QTest::qWait(200);
        return same;
    });
    ASSERT_TRUE(settled);

    // A click of the user, then the same folder once more.
    QSignalSpy clicked(tree, &QTreeView::clicked);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    EXPECT_EQ(clicked.count(), 1);
    // The same index goes straight to the slot. The folder was the working folder even before the
    // click, so both times setWorkFolder and then reloadImageList must follow although nothing
    // changed.
    dock.Set37(index);
    const QStringList expected = {"setWorkFolder " + folder, "reloadImageList", "setWorkFolder " + folder,
                                  "reloadImageList"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(host.folder, folder);
}

// Catches the URLs the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // setUrlHandler finds this slot by its name, so the class has to be a QObject with a slot of
    // this signature.
    void open(const QUrl &url) { urls << url; }
};

TEST(FolderBrowser, MenuEntriesAndOpening)
{
    QTemporaryDir dir;
    makeFolders(dir.path(), {"inner"});
    touch(dir.path() + "/page one.jpg");

    rbrowse browser;
    QList<QAction *> actions = browser.buildMenuActions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "&download");
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence("Ctrl+D"));
    EXPECT_EQ(actions[0]->statusTip(), "Download directorys or files");
    EXPECT_EQ(actions[1]->text(), "&open");
    EXPECT_EQ(actions[1]->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(actions[1]->statusTip(), "Open directorys or files");
    // The browser is the parent and deletes the actions; the caller must not.
    EXPECT_EQ(actions[0]->parent(), &browser);

    QSignalSpy download(&browser, &rbrowse::rdownloadIt);
    actions[0]->trigger();
    EXPECT_EQ(download.count(), 1);

    QListView *view = browser.listView();
    EXPECT_EQ(view->viewMode(), QListView::IconMode);
    EXPECT_EQ(view->gridSize(), QSize(200, 100));

    // A folder opens in place.
    const QModelIndex inner = browser.fileModel()->index(dir.path() + "/inner");
    view->setCurrentIndex(inner);
    EXPECT_TRUE(browser.IsDir());
    actions[1]->trigger();
    EXPECT_EQ(view->rootIndex(), inner);

    // The model lists folders only; a file chosen anyway opens with the
    // desktop's program, as one URL (no shell).
    UrlCatcher catcher;
    // The handler holds for the whole process. It is taken away right after openIt, before an
    // ASSERT could leave the test and destroy the catcher.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    const QString file = dir.path() + "/page one.jpg";
    // Files have to be let into the model first, or the file would have no valid index.
    browser.fileModel()->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    const QModelIndex fileIndex = browser.fileModel()->index(file);
    ASSERT_TRUE(fileIndex.isValid());
    view->setCurrentIndex(fileIndex);
    EXPECT_EQ(browser.GetCurrentPath(), file);
    browser.openIt();
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(file));

    browser.ListMode();
    EXPECT_EQ(view->viewMode(), QListView::ListMode);
    EXPECT_EQ(view->gridSize(), QSize(100, 16));
}

TEST(SeparatorMenu, KeepsEverySeparator)
{
    MyMenu titled("Tools");
    MyMenu plain;
    // The two menus come from different constructors, and both have to switch collapsing off.
    for (MyMenu *menu : {&titled, &plain}) {
        EXPECT_FALSE(menu->separatorsCollapsible());
        menu->addSeparator();
        menu->addSeparator();
        menu->addAction("entry");
    }
    EXPECT_EQ(titled.title(), "Tools");
    // Leading and adjacent separators take room: the menu is taller than one
    // holding the entry alone.
    QMenu collapsing;
    // A plain QMenu collapses leading and adjacent separators by default, so these two add nothing
    // to its height.
    collapsing.addSeparator();
    collapsing.addSeparator();
    collapsing.addAction("entry");
    EXPECT_GT(plain.sizeHint().height(), collapsing.sizeHint().height());
}

#include "test_folder_dock.moc"
