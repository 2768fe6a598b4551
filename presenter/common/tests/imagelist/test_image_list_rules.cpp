// Rules of the image list: listing, layout, deletion order, rename checks,
// thumbnail sizes and the context-menu entries.
#include "presenter/ImageListRules.h"

#include "FakeHost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace imagelist;

TEST(ImageListRules, ListsPicturesCaseInsensitiveDescendingWithoutFoldersOrLinks)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // The files stay empty: listing goes by name and kind of entry, not by content.
    for (const char *name : {"a.jpg", "b.png", "C.PDF", "x.txt"}) {
        QFile f(root + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(root).mkdir("d.jpg"));  // a folder named like a picture
    // The target is listed under its own name, but the link to it is not.
    ASSERT_TRUE(QFile::link(root + "/C.PDF", root + "/link.pdf"));

    // Comparing with case would give b.png, a.jpg, C.PDF, since capitals sort before small
    // letters.
    EXPECT_EQ(listPictureFiles(root), (QStringList{"C.PDF", "b.png", "a.jpg"}));
}

TEST(ImageListRules, ListsEveryPictureExtensionAndTimeStampsNewestFirst)
{
    QTemporaryDir dir;
    // The gif and the .bak file must be left out; were the gif accepted, it would come first.
    // Extensions in capitals count as well.
    const QStringList names = {"090000.bmp", "101010.JPEG", "101011.tif", "080000.TIFF", "120000.gif", "a.jpg.bak"};
    for (const QString &name : names) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(listPictureFiles(dir.path()), (QStringList{"101011.tif", "101010.JPEG", "090000.bmp", "080000.TIFF"}));
    // A missing folder or a null path gives an empty list, not an error.
    EXPECT_TRUE(listPictureFiles(dir.path() + "/missing").isEmpty());
    EXPECT_TRUE(listPictureFiles(QString()).isEmpty());
}

TEST(ImageListRules, GridLayoutFillsColumnsTopToBottomCentredVertically)
{
    // 7 thumbnails, dock 400 high: 3 rows, 3 columns.
    const Layout grid = layoutThumbnails(kGridLayout, 7, 500, 400);
    // Three rows take 3 * 104 = 312. The rest of 399, less 34, is halved: 53 / 2 = 26.
    const int top = (399 - 312 - 34) / 2;  // 26
    ASSERT_EQ(grid.positions.size(), 7);
    // Columns are 110 apart and rows 104. The seventh thumbnail stands alone at the top of the
    // third column, 10 + 2 * 110 = 230.
    const QVector<QPoint> expected = {{10, top},  {10, top + 104},  {10, top + 208}, {120, top},
                                      {120, top + 104}, {120, top + 208}, {230, top}};
    EXPECT_EQ(grid.positions, expected);
    // Content width 340, margin (500 - 340) / 3.
    EXPECT_EQ(grid.sceneRect, QRect(53, 0, 340 + 53, 360));

    struct Case {
        int count, width, height;
        QPoint last;
        QRect scene;
    };
    // In the first case the one row does not fit, so the top turns negative: (99 - 104 - 34) / 2 =
    // -19. In the last, the content of 340 exceeds the dock's 200 and the margin stays 0 instead
    // of going negative.
    const Case cases[] = {
        {1, 140, 100, QPoint(10, -19), QRect(6, 0, 126, 60)},     // too low: still one row
        {6, 300, 400, QPoint(120, 26 + 208), QRect(23, 0, 253, 360)},          // 6 mod 3 = 0: 2 columns
        {5, 200, 250, QPoint(230, 3), QRect(0, 0, 340, 210)},                  // wider than the dock: no margin
    };
    for (const Case &c : cases) {
        const Layout l = layoutThumbnails(kGridLayout, c.count, c.width, c.height);
        EXPECT_EQ(l.positions.last(), c.last) << c.count << " in " << c.width << "x" << c.height;
        EXPECT_EQ(l.sceneRect, c.scene) << c.count << " in " << c.width << "x" << c.height;
    }
}

TEST(ImageListRules, SingleColumnLayout)
{
    struct Case {
        int mode, count, width;
        int x;
        QRect scene;
    };
    // The expected x is (width - 1 - 144) / 2 - 6, so 200 gives 27 - 6 = 21. The scene is 60
    // narrower than the dock and 104 high per thumbnail; with none it keeps its width but has no
    // height.
    const Case cases[] = {
        {0, 3, 200, 21, QRect(0, 8, 140, 312)},
        {0, 1, 140, -8, QRect(0, 8, 80, 104)},  // (139 - 144) / 2 truncates to -2
        {7, 2, 301, 72, QRect(0, 8, 241, 208)},  // any mode but 1 is one column
        {0, 0, 200, 21, QRect(0, 8, 140, 0)},
    };
    for (const Case &c : cases) {
        const Layout l = layoutThumbnails(c.mode, c.count, c.width, 500);
        ASSERT_EQ(l.positions.size(), c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(l.positions[i], QPoint(c.x, 104 * i + 10)) << "width " << c.width << " index " << i;
        EXPECT_EQ(l.sceneRect, c.scene) << "width " << c.width;
    }
    // The same figures as in the dock test, where the third thumbnail of a 200 wide list stands at
    // (21, 218).
    EXPECT_EQ(layoutThumbnails(0, 3, 200, 500).positions[2], QPoint(21, 218));
}

TEST(ImageListRules, IndexMadeCurrentAfterADeletion)
{
    // The index is the one before the deletion, the count the one after it. The expected values
    // equal the smaller of deleted and remaining - 1, which gives -1 for an empty list.
    struct Case {
        int deleted, remaining, expected;
    };
    const Case cases[] = {
        {2, 2, 1},   // the last of three: the second
        {0, 2, 0},   // the first of three: the new first
        {1, 2, 1},   // the middle one: the one that moved up
        {0, 0, -1},  // the only one: none
    };
    for (const Case &c : cases)
        EXPECT_EQ(indexAfterDelete(c.deleted, c.remaining), c.expected) << c.deleted << " of " << c.remaining + 1;
}

TEST(ImageListRules, StemChecksAndRenamedPaths)
{
    struct Case {
        const char *stem;
        StemProblem problem;
    };
    // "../up" breaks two rules and is reported as a separator, so that check goes first. Two dots
    // are refused even inside a name, as in "a..b", while single dots pass.
    const Case cases[] = {
        {"lesson", StemProblem::None},     {"lesson 2 (final)", StemProblem::None},
        {"", StemProblem::Empty},          {"../up", StemProblem::Separator},
        {"sub/name", StemProblem::Separator}, {"a\\b", StemProblem::Separator},
        {"..", StemProblem::ParentFolder}, {"a..b", StemProblem::ParentFolder},
        {"v1.2", StemProblem::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkStem(QString::fromUtf8(c.stem)), c.problem) << c.stem;

    EXPECT_EQ(renamedPath("/w/2026_03_14/a.jpg", "lesson"), "/w/2026_03_14/lesson.jpg");
    // Only the last extension of the file name is kept. The dot in the folder f.d must not be
    // taken for one, which matters most for a file without an extension.
    EXPECT_EQ(renamedPath("/w/f.d/b.tar.png", "c"), "/w/f.d/c.png");
    EXPECT_EQ(renamedPath("/w/noext", "c"), "/w/c");
    EXPECT_EQ(stemOf("b.tar.png"), "b.tar");
    EXPECT_EQ(extensionOf("b.tar.png"), ".png");
    EXPECT_EQ(pendingJpegPath("/w/120000.pdf"), "/w/120000.jpg");
}

TEST(ImageListRules, ThumbnailSizesAndOffsets)
{
    struct Case {
        QSize picture;
        bool enlarge;
        QSize fitted;
        QPoint offset;
    };
    // Fitting keeps proportions in 70 x 64 and cuts fractions: 1400 x 350 gives 70 x 17 and the
    // offset (64 - 17) / 2 = 23. Only one axis is centred, so 35 x 32 stays at x = 0 although it
    // is narrower than the cell.
    const Case cases[] = {
        {QSize(700, 700), false, QSize(64, 64), QPoint(3, 0)},
        {QSize(1400, 350), false, QSize(70, 17), QPoint(0, 23)},
        {QSize(640, 480), false, QSize(70, 52), QPoint(0, 6)},
        {QSize(480, 640), false, QSize(48, 64), QPoint(11, 0)},
        {QSize(35, 32), false, QSize(35, 32), QPoint(0, 16)},  // small: kept, centred vertically
        {QSize(35, 32), true, QSize(70, 64), QPoint(0, 0)},    // a reload enlarges it
        {QSize(70, 64), false, QSize(70, 64), QPoint(0, 0)},
    };
    for (const Case &c : cases) {
        const QSize fitted = fittedThumbnailSize(c.picture, c.enlarge);
        EXPECT_EQ(fitted, c.fitted) << c.picture.width() << "x" << c.picture.height();
        // The offset is worked out from the fitted size, not from the picture's own.
        EXPECT_EQ(thumbnailOffset(fitted), c.offset) << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(ImageListRules, ContextMenuEntriesByModeFileAndProgram)
{
    // Collects only the texts, so the checks cover the wording, the order and which entries are
    // there.
    const auto texts = [](int mode, bool pdf, Variant v) {
        QStringList out;
        for (const MenuItem &item : contextMenuEntries(mode, pdf, v))
            out << QString::fromLatin1(item.text);
        return out;
    };
    const QStringList common = {"Rename", "Select All", "Unselect All", "Delete", "Delete selected images"};
    const QStringList editJpg = common + QStringList{"Convert to PDF", "Selected images to PDF", "Open to Explorer"};
    // A PDF gets no "Convert to PDF" but can still take part in converting the selected images.
    const QStringList editPdf = common + QStringList{"Selected images to PDF", "Open to Explorer"};
    const QStringList scanner = common + QStringList{"Convert to PDF", "Convert to Multil pages PDF", "Open to Explorer"};
    const QStringList other = common + QStringList{"Open to Explorer"};
    EXPECT_EQ(texts(kEditMode, false, Variant::Pictor), editJpg);
    EXPECT_EQ(texts(kEditMode, true, Variant::Pictor), editPdf);
    EXPECT_EQ(texts(kEditMode, false, Variant::Scanner), scanner);
    // Outside edit mode the conversion entries are missing, even for a JPEG.
    for (int mode : {0, 1, 6, 9})
        EXPECT_EQ(texts(mode, false, Variant::Pictor), other) << mode;
}
