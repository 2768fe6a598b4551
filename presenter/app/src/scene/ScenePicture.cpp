#include "pictor/ScenePicture.h"

#include "imaging/PictureReader.h"
#include "platform/Prompter.h"

#include <QCoreApplication>

namespace pictor {

QPixmap openScenePicture(const QString &path, platform::Prompter &prompter, QWidget *parent)
{
    if (path.isEmpty())
        return QPixmap();
    const picturefile::PictureRead read = picturefile::readPicture(path);
    if (read.tooLarge) {
        prompter.warning(parent, QCoreApplication::translate("DiagramScene", "Warnning"), read.error);
        return QPixmap();
    }
    return read.image.isNull() ? QPixmap() : QPixmap::fromImage(read.image);
}

}  // namespace pictor
