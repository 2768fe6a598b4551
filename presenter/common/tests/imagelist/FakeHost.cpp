/*
 * Carries out the picture hooks of the recording host and the helpers its tests share. Each hook
 * logs its name and the picture's size through record(), so a test can check the order, sizes and
 * threads of the calls afterwards. Saving also leaves a file on disk, which the folder and pixel
 * helpers can then inspect.
 */
#include "FakeHost.h"

#include "imaging/PictureWriter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPixmap>

void FakeHost::record(const QString &call)
{
    calls << call;
    callThreads << QThread::currentThread();
    // Passes only the text before the first space, so "act_Deskew 640x480" arrives as
    // "act_Deskew". It runs on the hook's own thread, and in the save hooks before the file is
    // written.
    if (duringHook)
        duringHook(call.section(QLatin1Char(' '), 0, 0));
}

namespace {

QString sizeText(const QPixmap *picture)
{
    return QStringLiteral("%1x%2").arg(picture->width()).arg(picture->height());
}

}  // namespace

void FakeHost::act_Deskew(QPixmap *picture)
{
    record(QStringLiteral("act_Deskew ") + sizeText(picture));
}

void FakeHost::act_Remove_BK2(QPixmap *picture)
{
    record(QStringLiteral("act_Remove_BK2 ") + sizeText(picture));
}

void FakeHost::act_Remove_box(QPixmap *picture)
{
    // Frame removal trims 10 pixels on each side, so the save shows it ran.
    *picture = picture->copy(picture->rect().adjusted(10, 10, -10, -10));
    // Logged after the trim, so a 640x480 picture appears as 620x460.
    record(QStringLiteral("act_Remove_box ") + sizeText(picture));
}

bool FakeHost::SaveImage(const QString &path, QPixmap *picture)
{
    record(QStringLiteral("SaveImage ") + path + QLatin1Char(' ') + sizeText(picture));
    // With saveResult false nothing is written and the call still stays in the log.
    return saveResult && picturefile::writePicture(path, picture->toImage());
}

bool FakeHost::SaveImageToPDF(QPixmap *picture, const QString &pdfPath)
{
    record(QStringLiteral("SaveImageToPDF ") + pdfPath + QLatin1Char(' ') + sizeText(picture));
    QFile file(pdfPath);
    return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.3\n") > 0;
}

bool writeTestPicture(const QString &path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents() can leave deleteLater() requests pending, so they are delivered
        // explicitly for conditions that wait on an object's destruction.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

QStringList filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    return names;
}

bool samePixels(const QImage &a, const QImage &b)
{
    // Both through a pixmap, as a thumbnail shows them.
    const QImage shownA = QPixmap::fromImage(a).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shownB = QPixmap::fromImage(b).toImage().convertToFormat(QImage::Format_ARGB32);
    return shownA == shownB;
}
