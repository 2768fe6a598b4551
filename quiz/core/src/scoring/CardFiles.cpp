/*
 * Names the picture file of a checked card and puts the picture on disk in two steps.
 * PendingCardPicture first writes the whole JPEG to a hidden file beside the target, and commit
 * then renames it into place, so the caller can store other data in between. Until commit
 * succeeds, discard or the destructor removes the hidden file. Names are built from the student's
 * name, with the number added where the name alone is not enough.
 */
#include "quiz/CardFiles.h"

#include "quiz/StudentsList.h"

#include "imaging/PictureWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace quiz {

namespace {
constexpr int kMaxNameBytes = 200;
}  // namespace

QString safeFileName(const QString &text)
{
    QString name;
    name.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            name.append(QLatin1Char('_'));
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            name.append(c);
    }
    name = name.trimmed();
    // Leading dots would hide the file: "..x" becomes "__x".
    for (int i = 0; i < name.size() && name[i] == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    name.replace(QStringLiteral(".."), QStringLiteral("__"));
    // Cut whole characters (a surrogate pair stays together) to the byte limit.
    if (name.size() > kMaxNameBytes)
        name.truncate(kMaxNameBytes);
    // The cut may have split a surrogate pair, and half of one is not valid text.
    if (!name.isEmpty() && name.at(name.size() - 1).isHighSurrogate())
        name.chop(1);
    // The limit is in UTF-8 bytes, not characters: 100 Chinese characters of 3 bytes each shrink
    // to 66, which is 198 bytes.
    while (name.toUtf8().size() > kMaxNameBytes) {
        name.chop(1);
        if (!name.isEmpty() && name.at(name.size() - 1).isHighSurrogate())
            name.chop(1);
    }
    return name.trimmed();
}

QString cardFileName(const StudentsList &students, const QString &studentId, const QString &studentName)
{
    QString base = safeFileName(studentName);
    const QString id = safeFileName(studentId);
    if (base.isEmpty())
        base = id;
    else if (students.nameCount(studentName) > 1 || !students.contains(studentId))
        base += QLatin1Char('_') + id;
    return base + QStringLiteral(".jpg");
}

// Rebuilds each row's file name instead of parsing cardBase, so it finds the row only while the
// list gives the same names as when the card was saved. The first match wins.
int rowOfCardFile(const StudentsList &students, const QVector<QStringList> &rows, const QString &cardBase)
{
    const QString file = cardBase + QStringLiteral(".jpg");
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].size() >= 2 && cardFileName(students, rows[r][0], rows[r][1]) == file)
            return r;
    return -1;
}

bool writeCardPicture(const QImage &picture, const QString &path, QString *error)
{
    // Card pictures are JPEG whatever their name says.
    return picturefile::writePicture(path, picture, picturefile::Format::Jpeg, -1, error);
}

namespace {
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
}  // namespace

PendingCardPicture::~PendingCardPicture()
{
    discard();
}

void PendingCardPicture::discard()
{
    if (!hidden_.isEmpty())
        QFile::remove(hidden_);
    hidden_.clear();
    target_.clear();
}

bool PendingCardPicture::write(const QImage &picture, const QString &path, QString *reason)
{
    // A picture left from an earlier write is dropped first, so one object tracks at most one
    // hidden file.
    discard();
    auto failed = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (path.isEmpty())
        return failed(QStringLiteral("no file name"));
    QString why;
    const QByteArray bytes = picturefile::encodePicture(picture, picturefile::Format::Jpeg, -1, &why);
    if (bytes.isEmpty())
        return failed(why.isEmpty() ? QStringLiteral("no picture") : why);
    const QFileInfo target(path);
    // The same folder means the same file system, which the later rename needs.
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return failed(file.errorString());
    // Straight onto the descriptor, so that a full disk gives its own reason.
    const int fd = file.handle();
    for (qint64 done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes is reported as a full disk, since retrying could loop forever.
        if (n <= 0)
            return failed(systemReason(n < 0 ? errno : ENOSPC));
        done += n;
    }
    // The data must reach the disk before the rename, or a crash could leave a damaged picture
    // under the final name.
    if (::fsync(fd) != 0)
        return failed(systemReason(errno));
    // Temporary files are created for the owner only, so the target's permissions, or ordinary
    // ones, are set here.
    file.setPermissions(target.exists() ? QFile::permissions(path)
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Up to here every failure lets QTemporaryFile delete the file; from now on this object owns
    // it.
    file.setAutoRemove(false);
    hidden_ = file.fileName();
    target_ = path;
    file.close();
    return true;
}

bool PendingCardPicture::commit(QString *reason)
{
    if (hidden_.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("no picture written");
        return false;
    }
    if (std::rename(QFile::encodeName(hidden_).constData(), QFile::encodeName(target_).constData()) != 0) {
        if (reason)
            *reason = systemReason(errno);
        discard();
        return false;
    }
    hidden_.clear();
    target_.clear();
    return true;
}

bool isPendingCardPictureName(const QString &name, QString *card)
{
    // Matches the names write() makes for .jpg targets: ".Ann.jpg.Ab3dE9" yields "Ann".
    static const QRegularExpression pending(QStringLiteral("^\\.(.+)\\.jpg\\.[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = pending.match(name);
    if (!match.hasMatch())
        return false;
    if (card)
        *card = match.captured(1);
    return true;
}

}  // namespace quiz
