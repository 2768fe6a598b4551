#include "presenter/PictureFile.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

bool writePictureFile(const QString &path, const QImage &image, int quality)
{
    if (path.isEmpty() || image.isNull())
        return false;
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
