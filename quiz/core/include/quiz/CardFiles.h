#pragma once
// Names and writing of the card pictures kept in a test folder.

#include <QString>
#include <QStringList>
#include <QVector>

class QImage;
class StudentsList;

namespace quiz {

// A text (a student, subject or test name) made safe as one file name:
// path separators become '_', control characters go, surrounding blanks are
// trimmed, ".." and leading dots become '_' (so no "." or ".." is left to
// name a folder),
// and the result is cut to at most 200 bytes of UTF-8. Empty when nothing is left.
QString safeFileName(const QString &text);

// The card picture's file name in the test folder: "<name>.jpg", or
// "<name>_<student number>.jpg" when several students of the list share the
// name or the number is not in the list ("Unknow Name_438.jpg"); the number
// stands in for a name that leaves nothing.
QString cardFileName(const StudentsList &students, const QString &studentId, const QString &studentName);

// Writes the picture as JPEG: to a temporary file beside the target, renamed
// over it only when complete, so the target is either the new picture or
// left as it was. False with the reason otherwise.
// The row of `rows` (student number, name, ...) whose card file is
// `<cardBase>.jpg`; -1 when none.
int rowOfCardFile(const StudentsList &students, const QVector<QStringList> &rows, const QString &cardBase);

bool writeCardPicture(const QImage &picture, const QString &path, QString *error = nullptr);

// A card picture written in two steps: whole to a hidden file beside its
// place (".<name>.jpg.XXXXXX", on disk before write() returns), then renamed
// into place by commit(). Until then the test's tree does not list it; a
// picture never committed is removed with its keeper. A failure gives the
// system's reason ("No space left on device").
class PendingCardPicture {
public:
    PendingCardPicture() = default;
    ~PendingCardPicture();
    PendingCardPicture(const PendingCardPicture &) = delete;
    PendingCardPicture &operator=(const PendingCardPicture &) = delete;

    bool write(const QImage &picture, const QString &path, QString *reason);
    bool commit(QString *reason);
    // Removes the hidden file (nothing once committed).
    void discard();
    QString hiddenPath() const { return hidden_; }

private:
    QString hidden_, target_;
};

// Whether `name` is the hidden file of a card picture in the making
// (".<name>.jpg.XXXXXX"); `card` gets "<name>".
bool isPendingCardPictureName(const QString &name, QString *card = nullptr);

}  // namespace quiz
