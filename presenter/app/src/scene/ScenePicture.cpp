/*
 * Loads a picture file as a pixmap; each failure after the empty-path check shows one warning and
 * gives back a null pixmap.
 */
#include "pictor/ScenePicture.h"

#include "imaging/PictureReader.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pictor {

QPixmap openScenePicture(const QString &path, platform::Prompter &prompter, QWidget *parent)
{
    if (path.isEmpty())
        return QPixmap();
    const picturefile::PictureRead read = picturefile::readPicture(path);
    // Tested before the null image, so the reader's own message is shown as it stands.
    if (read.tooLarge) {
        prompter.warning(parent, QCoreApplication::translate("DiagramScene", "Warnning"), read.error);
        return QPixmap();
    }
    if (read.image.isNull()) {
        const QFileInfo file(path);
        QString why;
        // Existence comes first because QFileInfo also gives size 0 for a missing file.
        if (!file.exists())
            why = QCoreApplication::translate("DiagramScene", "The file does not exist.");
        else if (file.size() == 0)
            why = QCoreApplication::translate("DiagramScene", "The file is empty.");
        else
            why = QCoreApplication::translate("DiagramScene", "It is not a picture this program can read (%1).")
                      .arg(read.error);
        // The two-argument arg() fills both places in one pass, so a %2 inside a file name stays
        // as it is.
        prompter.warning(parent, QCoreApplication::translate("DiagramScene", "Warnning"),
                         QCoreApplication::translate("DiagramScene", "Can't open the picture '%1'.\n%2")
                             .arg(file.fileName(), why));
        return QPixmap();
    }
    return QPixmap::fromImage(read.image);
}

}  // namespace pictor
