#include "quiz/CardFiles.h"

#include "quiz/StudentsList.h"

#include "imaging/PictureWriter.h"

#include <QImage>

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
    for (int i = 0; i < name.size() && name[i] == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    name.replace(QStringLiteral(".."), QStringLiteral("__"));
    // Cut whole characters (a surrogate pair stays together) to the byte limit.
    if (name.size() > kMaxNameBytes)
        name.truncate(kMaxNameBytes);
    if (!name.isEmpty() && name.at(name.size() - 1).isHighSurrogate())
        name.chop(1);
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

}  // namespace quiz
