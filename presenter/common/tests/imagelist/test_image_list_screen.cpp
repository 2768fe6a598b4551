// The image list as a user sees it: grabbed on a real display, saved under
// build*/screenshots/, with the thumbnails' frames checked where they show.
#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"
#include "presenter/UpdateImageListThread.h"

#include "FakeHost.h"

#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Leaves a white border of an eighth on each side, 80 and 60 pixels for 640 x 480, so the page's
// edge can be seen in the screenshots.
QImage page(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(QPoint(0, 0), size).adjusted(size.width() / 8, size.height() / 8, -size.width() / 8,
                                                    -size.height() / 8),
               colour);
    return image;
}

// Returns an empty string when saving fails, which the test checks for.
QString saveShot(const QImage &image, const QString &name)
{
    // The folder is a macro set by the build; mkpath() also succeeds when the folder exists
    // already.
    const QString dir = QStringLiteral(SUITE_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    return image.save(path) ? path : QString();
}

// Colour of the grab at a point of a thumbnail (its own coordinates).
QColor at(const ImageListWin &list, const QImage &grab, const ImageThumbnail *t, QPointF point)
{
    // Goes from thumbnail to scene, to viewport, to dock, because the grab covers the whole dock.
    // Widget coordinates are used as pixels, so the grab must have a pixel ratio of 1.
    const QPoint inView = list.view->mapFromScene(t->mapToScene(point));
    const QPoint inDock = list.view->viewport()->mapTo(&list, inView);
    return grab.pixelColor(inDock);
}

}  // namespace

TEST(ImageListScreen, ColumnAndGridAsShown)
{
    QTemporaryDir dir;
    FakeHost host;
    host.folder = dir.path();
    const QColor colours[] = {Qt::darkBlue, Qt::darkRed, Qt::darkYellow, Qt::darkMagenta};
    const QSize sizes[] = {QSize(640, 480), QSize(480, 640), QSize(1400, 350), QSize(300, 300)};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(page(sizes[i], colours[i]).save(dir.path() + QStringLiteral("/09%1000.jpg").arg(i)));
    QFile pdf(dir.path() + "/120000.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    // Markup characters and a long name, so that the screenshot shows how the caption copes with
    // both.
    ASSERT_TRUE(page(QSize(640, 480), Qt::darkGreen).save(dir.path() + "/a <b> & long file name of a lesson.png"));

    ImageListWin list(&host, imagelist::Variant::Pictor);
    list.setWindowTitle("Image list");
    // High enough for all six thumbnails, 6 * 104 = 624, since a point scrolled out of view could
    // not be sampled.
    list.resize(200, 660);
    list.show();
    list.LoadImages();
    ASSERT_TRUE(waitUntil([&] { return list.refreshThread->isFinished(); }));
    waitUntil([] { return false; }, 100);  // last pictures installed
    // In descending order the list is the lesson picture, the PDF, then the pages from the last to
    // the first. Index 2 is therefore the 300 x 300 page and index 4 the dark red one.
    ImageThumbnail *current = list.thumbnails[2];
    current->SetCurrent();
    list.thumbnails[1]->frame->toggle();
    waitUntil([] { return false; }, 100);

    const QImage column = list.grab().toImage();
    EXPECT_FALSE(saveShot(column, "imagelist_column").isEmpty());
    // x = 95 lies right of the picture cell, which spans 17 to 87, so the frame's own fill shows
    // there.
    EXPECT_EQ(at(list, column, current, QPointF(95, 50)), QColor(Qt::darkCyan));
    EXPECT_EQ(at(list, column, list.thumbnails[3], QPointF(95, 50)), QColor(Qt::lightGray));
    // (3, 8) is inside the check box: blue when ticked, white when not.
    EXPECT_EQ(at(list, column, list.thumbnails[1], QPointF(3, 8)), QColor(Qt::blue));
    EXPECT_EQ(at(list, column, list.thumbnails[3], QPointF(3, 8)), QColor(Qt::white));
    // The picture shows in its cell: the middle of the fitted page is its colour.
    EXPECT_EQ(at(list, column, list.thumbnails[4], QPointF(17 + 35, 12 + 32)), QColor(colours[1]));

    list.SetLayoutMode(imagelist::kGridLayout);
    list.resize(620, 300);
    waitUntil([] { return false; }, 100);
    const QImage grid = list.grab().toImage();
    EXPECT_FALSE(saveShot(grid, "imagelist_grid").isEmpty());
    // The third thumbnail opens the second column, at a top of 57 / 2 = 28.
    EXPECT_EQ(list.thumbnails[2]->pos(), QPointF(120, (299 - 208 - 34) / 2));  // 2 rows
    // Changing the layout must not lose the current thumbnail.
    EXPECT_EQ(at(list, grid, current, QPointF(95, 50)), QColor(Qt::darkCyan));
}
