/*
 * Remembers the one picture whose file name is being recognised, from begin() to end(), and
 * supplies the messages for the user. propose() hands the result to the caller's rename function.
 */
#include "presenter/PictureNaming.h"

#include <QFileInfo>

namespace presenter {

bool PictureNaming::begin(const QString &picture)
{
    if (picture.isEmpty() || busy())
        return false;
    picture_ = picture;
    return true;
}

QString PictureNaming::end()
{
    QString picture;
    // Swapping with an empty string hands the picture out and clears the field in one step.
    picture.swap(picture_);
    return picture;
}

QString PictureNaming::propose(const QString &picture, const QString &name,
                               const std::function<bool(const QString &, const QString &)> &rename)
{
    // An empty return means renamed; a missing picture, no function or a refusal gives the
    // message.
    if (picture.isEmpty() || !rename || !rename(picture, name))
        return goneText(picture);
    return QString();
}

QString PictureNaming::busyText(const QString &picture)
{
    return tr("A file name is still being recognised for %1. Please ask again when it has been proposed.")
        .arg(QFileInfo(picture).fileName());
}

QString PictureNaming::goneText(const QString &picture)
{
    return tr("%1 is no longer in the list, so it is not renamed.").arg(QFileInfo(picture).fileName());
}

}  // namespace presenter
