#pragma once
// Whether an existing file may be replaced by a new one renamed over it. A
// rename needs only the folder to be writable, so a file the user made
// read-only would be replaced all the same: the writers that write a
// temporary file beside the target ask here first, right before the rename.

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace picturefile {

// Empty when `path` names no file (a new one is made) or a file that may be
// written; else the reason it is kept: "the file is read-only" when it has no
// write permission for its owner (or for anyone), the system's reason when the
// caller may not write it.
inline QString replacementRefusal(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return QString();  // nothing there (a folder fails the rename itself)
    const bool anyWrite = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    const bool ownerWrite = (st.st_mode & S_IWUSR) != 0;
    if (!anyWrite || (st.st_uid == ::geteuid() && !ownerWrite))
        return QStringLiteral("the file is read-only");
    if (::access(name.constData(), W_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

}  // namespace picturefile
