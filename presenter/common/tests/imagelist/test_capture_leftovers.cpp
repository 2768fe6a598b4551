// What an interrupted capture or recording left in the save folders: complete
// pictures and grabbed videos get their names, the rest goes, others' files
// and files still being written stay.
#include "presenter/CaptureLeftovers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using presenter::cleanCaptureLeftovers;

namespace {

QByteArray jpegBytes()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

void write(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST(CaptureLeftovers, CompleteOnesAreRecoveredTheRestRemovedOthersKept)
{
    QTemporaryDir root;
    const QString day = root.filePath(QStringLiteral("2026_12_15"));
    ASSERT_TRUE(QDir().mkpath(day));
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime old = now.addSecs(-3600);
    const QByteArray jpeg = jpegBytes();
    write(day + "/.ZArero233748.jpg.vaOylE", jpeg, old);               // complete: recovered
    write(day + "/.Image120000.png.Ab12Cd", "\x89PNG\r\n\x1a\n", old);   // cut short: removed
    write(day + "/Image120001.jpg", "mine", old);
    write(day + "/.Image120001.jpg.Xy98Zz", jpeg, old);                // its name is taken: removed
    write(day + "/.Scan1.pdf.Qq11Ww", "%PDF-1.4\n1 0 obj\n%%EOF\n", old); // complete PDF: recovered
    write(day + "/.record090000.mp4.video.mp4", "GRABBED", old);       // the grab finished it: recovered
    write(day + "/.record090000.mp4.join.mp4", "HALF", old);           // a join cut short: removed
    write(day + "/.record090001.avi.view.avi", "RIFF", old);           // a view recording without index: removed
    write(day + "/.young.jpg.Qw12Er", jpeg, now);                       // perhaps being written: kept
    write(day + "/.notes.txt.Ab12Cd", "text", old);                     // not ours: kept
    write(day + "/.hidden", "x", old);                                  // not ours: kept
    write(root.filePath(".Image090000.jpg.Zz00Yy"), jpeg, old);         // in the root too

    const presenter::LeftoverCount count = cleanCaptureLeftovers(root.path(), 60, now);
    EXPECT_EQ(count.recovered, 4);
    EXPECT_EQ(count.removed, 4);
    EXPECT_EQ(filesIn(day), (QStringList{".hidden", ".notes.txt.Ab12Cd", ".young.jpg.Qw12Er", "Image120001.jpg",
                                         "Scan1.pdf", "ZArero233748.jpg", "record090000.mp4"}));
    EXPECT_EQ(filesIn(root.path()), QStringList{"Image090000.jpg"});
    QFile recovered(day + "/ZArero233748.jpg");
    ASSERT_TRUE(recovered.open(QIODevice::ReadOnly));
    EXPECT_EQ(recovered.readAll(), jpeg);
    QFile kept(day + "/Image120001.jpg");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "mine");

    // Nothing is left to do the second time; a missing folder is no error.
    const presenter::LeftoverCount again = cleanCaptureLeftovers(root.path(), 60, now);
    EXPECT_EQ(again.recovered + again.removed, 0);
    EXPECT_EQ(cleanCaptureLeftovers(root.filePath("missing")).removed, 0);
}

// The private work folder: the named work files and our writers' hidden files
// go, whatever they hold; others' files and young files stay.
TEST(CaptureLeftovers, WorkFolderKeepsNothingOfOurs)
{
    QTemporaryDir work;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime old = now.addSecs(-3600);
    const QByteArray jpeg = jpegBytes();
    const struct {
        const char *name;
        bool young;
        bool removed;
    } cases[] = {
        {"tmp132fwet3.jpg", false, true},     {"tmp132fwet3.tif", false, true},
        {"tt.Ab12Cd.jpg", false, true},       {".tt.Ab12Cd.jpg.Zz9Yy8", false, true},
        {".notes.txt.Ab12Cd", false, true},   {"tmp132fwet3.jpg.doc", false, false},
        {"settings.ini", false, false},       {"tt.jpg", false, false},
        {"tmp.tif", true, false},             {".hidden", false, false},
    };
    for (const auto &c : cases)
        write(work.filePath(c.name), jpeg, c.young ? now : old);
    const int removed = presenter::cleanWorkLeftovers(
        work.path(), {"tmp132fwet3.jpg", "tmp132fwet3.tif", "tmp.tif", "tt.??????.jpg"}, 60, now);
    int expected = 0;
    for (const auto &c : cases) {
        EXPECT_EQ(QFileInfo::exists(work.filePath(c.name)), !c.removed) << c.name;
        expected += c.removed;
    }
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(presenter::cleanWorkLeftovers(work.filePath("missing"), {"*"}), 0);
}
