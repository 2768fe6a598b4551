/*
 * Passes a picture to picturefile::writePicture and returns its result and error text unchanged.
 */
#include "presenter/PictureFile.h"

#include "imaging/PictureWriter.h"

bool writePictureFile(const QString &path, const QImage &image, int quality, QString *error)
{
    return picturefile::writePicture(path, image, quality, error);
}
