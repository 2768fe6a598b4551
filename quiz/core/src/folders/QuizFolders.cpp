/*
 * Maps subjects, dates and tests onto nested folders below one root and keeps no index, so
 * listings are read from the disk at each call. The only state is root_, which ends with '/',
 * because paths are made by joining strings; names are therefore screened by folderNameOf before a
 * folder is made or removed. Creating a test checks its input first, then makes the folder and
 * copies the lists, taking both back when a copy fails. The clean-up of interrupted writes walks
 * the same three levels and decides for each hidden file whether it is finished or removed.
 */
#include "quiz/QuizFolders.h"

#include "quiz/CardFiles.h"
#include "quiz/ListLoaders.h"
#include "quiz/ResultsTable.h"
#include "quiz/StudentsList.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include "imaging/PictureEnds.h"

#include <QImageReader>

#include <cstdio>

namespace quiz {

// kMaxOwnSubjects in the header subtracts a literal 9 from kMaxSubjects (15 - 9 = 6), so a name
// added or dropped here needs that number changed too.
QStringList builtInSubjects()
{
    return {QStringLiteral("Chinese"),   QStringLiteral("Mathematics"), QStringLiteral("English"),
            QStringLiteral("Physics"),   QStringLiteral("Chemistry"),   QStringLiteral("History"),
            QStringLiteral("Geography"), QStringLiteral("Biology"),     QStringLiteral("Politics")};
}

QString defaultDataRoot()
{
    QString root = QString::fromLocal8Bit(qgetenv("SUITE_QUIZ_ROOT"));
    // An unset variable and one set to nothing both arrive here as an empty string and fall back
    // to the home folder.
    if (root.isEmpty())
        root = QDir::home().filePath(QStringLiteral("Quizroot"));
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

// Compares the cleaned name with the merely trimmed one, so whatever safeFileName had to alter is
// refused: " Physics " gives "Physics", but "a/b" would be cleaned to "a_b" and gives an empty
// string. A name over safeFileName's 200-byte limit fails the same way.
QString folderNameOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QString clean = safeFileName(text);
    if (clean.isEmpty() || clean != trimmed)
        return QString();
    return clean;
}

bool isTestDate(const QString &text)
{
    // The length test keeps out text that goes on after the date, such as a time; the parse
    // refuses days that do not exist, such as 2023-02-29.
    return text.size() == 10 && QDate::fromString(text, Qt::ISODate).isValid();
}

QuizFolders::QuizFolders(const QString &root) : root_(root)
{
    if (!root_.endsWith(QLatin1Char('/')))
        root_ += QLatin1Char('/');
}

bool QuizFolders::ensureRoot() const
{
    // mkpath also succeeds when the folder is already there, so this can be called repeatedly.
    return QDir().mkpath(root_);
}

QString QuizFolders::subjectFolder(const QString &subject) const
{
    return root_ + subject + QLatin1Char('/');
}

QString QuizFolders::testFolder(const QString &subject, const QString &date, const QString &test) const
{
    return root_ + subject + QLatin1Char('/') + date + QLatin1Char('/') + test + QLatin1Char('/');
}

namespace {
// Names starting with a dot are left out because QDir::Hidden is not asked for. A missing path
// gives an empty list, so the nested walks need no check of their own.
QStringList folders(const QString &path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}
}  // namespace

QStringList QuizFolders::ownSubjects(const QStringList &builtIn) const
{
    QStringList own;
    for (const QString &name : folders(root_)) {
        // The limit counts only names already taken, so built-in folders use up no place; with
        // more than six own folders the first six by name are kept.
        if (own.size() >= kMaxOwnSubjects)
            break;
        if (!builtIn.contains(name))
            own << name;
    }
    return own;
}

QVector<DateEntry> QuizFolders::tree(const QString &subject) const
{
    QVector<DateEntry> dates;
    // An empty subject would make the path root_ + "/", and the subjects would then be listed as
    // dates.
    if (folderNameOf(subject).isEmpty())
        return dates;
    const QString subjectPath = subjectFolder(subject);
    for (const QString &date : folders(subjectPath)) {
        DateEntry entry;
        entry.name = date;
        const QString datePath = subjectPath + date + QLatin1Char('/');
        for (const QString &test : folders(datePath)) {
            TestEntry testEntry;
            testEntry.name = test;
            const QFileInfoList files =
                QDir(datePath + test).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
            // The suffix is what follows the last dot and the base name all before it, so
            // "A.B.jpg" is listed as "A.B", while "A.JPG" is skipped.
            for (const QFileInfo &file : files)
                if (file.suffix() == QLatin1String("jpg"))
                    testEntry.cards << file.completeBaseName();
            entry.tests << testEntry;
        }
        dates << entry;
    }
    return dates;
}

namespace {
// A JPEG written to its end: its blocks reach the end marker, and it decodes.
bool isWholeJpeg(const QString &path)
{
    QFile file(path);
    // The end of the file is checked as well as the decoding, since a JPEG decoder can still
    // return a picture for a file that was cut short.
    if (!file.open(QIODevice::ReadOnly) || !picturefile::pictureFileComplete(file.readAll()))
        return false;
    file.close();
    QImageReader reader(path, "jpeg");
    return !reader.read().isNull();
}

// The hidden card pictures of one test folder: finished or removed.
void finishPictures(const QString &folder, QuizFolders::Interrupted &done)
{
    QStringList pending;
    // The wildcard only narrows the listing; isPendingCardPictureName makes the decision. Links
    // are passed over, so they are neither renamed nor removed.
    for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral(".*.jpg.*")},
                                                            QDir::Files | QDir::Hidden | QDir::System))
        if (!file.isSymLink() && isPendingCardPictureName(file.fileName()))
            pending << file.fileName();
    // Leaves before the two workbooks are loaded, which keeps the walk cheap for folders with
    // nothing pending.
    if (pending.isEmpty())
        return;
    // The rows stored, by card file (the students list names the files).
    StudentsList students;
    const bool listed = loadStudentsList(students, QDir(folder).filePath(QStringLiteral("students.xls"))).isEmpty();
    const LoadedResults results = loadResultsWorkbook(QDir(folder).filePath(QStringLiteral("results.xls")));
    for (const QString &name : pending) {
        QString card;
        isPendingCardPictureName(name, &card);
        const QString hidden = QDir(folder).filePath(name);
        const QString target = QDir(folder).filePath(card + QStringLiteral(".jpg"));
        // All conditions must hold, with the costly decoding last. The test for an existing target
        // matters because rename would replace that file on POSIX systems. If either workbook
        // cannot be loaded, no picture of the folder is wanted and the loop removes them.
        const bool wanted = listed && results.ok && !QFileInfo::exists(target) &&
                            rowOfCardFile(students, results.rows, card) >= 0 && isWholeJpeg(hidden);
        // Both names lie in the same folder, so this is a plain rename without copying. When it
        // fails, the hidden file goes to the removal branch and counts as removed.
        if (wanted && std::rename(QFile::encodeName(hidden).constData(), QFile::encodeName(target).constData()) == 0)
            ++done.picturesFinished;
        else if (QFile::remove(hidden))
            ++done.picturesRemoved;
    }
}
}  // namespace

// Run this before any card is being stored: files are recognised by name alone, so one that a
// writer is still using would be treated as left behind.
QuizFolders::Interrupted QuizFolders::finishInterruptedWrites() const
{
    Interrupted done;
    done.resultsRemoved = removeUnfinishedResults();
    for (const QString &subject : folders(root_)) {
        const QString subjectPath = root_ + subject + QLatin1Char('/');
        for (const QString &date : folders(subjectPath)) {
            const QString datePath = subjectPath + date + QLatin1Char('/');
            for (const QString &test : folders(datePath))
                finishPictures(datePath + test, done);
        }
    }
    return done;
}

int QuizFolders::removeUnfinishedResults() const
{
    // The workbook writer's own temporary names: "." + target + "." + 6 letters or digits.
    static const QRegularExpression unfinished(QStringLiteral("^\\.results\\.xls\\.[A-Za-z0-9]{6}$"));
    int removed = 0;
    for (const QString &subject : folders(root_)) {
        const QString subjectPath = root_ + subject + QLatin1Char('/');
        for (const QString &date : folders(subjectPath)) {
            const QString datePath = subjectPath + date + QLatin1Char('/');
            for (const QString &test : folders(datePath)) {
                // Hidden must be requested because the names start with a dot. The wildcard is
                // wider than the pattern applied below: ".results.xls.ab12Cd" passes both,
                // ".results.xls.backup1" has seven characters at the end and stays.
                const QFileInfoList files = QDir(datePath + test)
                                                .entryInfoList({QStringLiteral(".results.xls.*")},
                                                               QDir::Files | QDir::Hidden | QDir::System);
                for (const QFileInfo &file : files)
                    if (!file.isSymLink() && unfinished.match(file.fileName()).hasMatch() &&
                        QFile::remove(file.filePath()))
                        ++removed;
            }
        }
    }
    return removed;
}

FolderResult QuizFolders::addSubject(const QString &name, const QStringList &builtIn) const
{
    const QString clean = folderNameOf(name);
    if (clean.isEmpty())
        return {FolderError::InvalidName, name};
    const QString path = subjectFolder(clean);
    // A built-in name is refused even when its folder has not been made yet. The comparison uses
    // the list passed in, which may hold translated names.
    if (QFileInfo::exists(path) || builtIn.contains(clean))
        return {FolderError::Exists, path};
    if (!QDir().mkpath(path))
        return {FolderError::CreateFailed, path};
    return {};
}

FolderResult QuizFolders::removeSubject(const QString &name) const
{
    const QString clean = folderNameOf(name);
    // Stricter than addSubject: the name must match without trimming, so that a deletion hits
    // exactly the folder named. An empty name must stop here, or the path below would be the root.
    if (clean.isEmpty() || clean != name)
        return {FolderError::InvalidName, name};
    // Built without the trailing '/' of subjectFolder, since with it a link would be resolved to
    // its target and isSymLink could not see it.
    const QString path = root_ + clean;
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so the link is tested separately and
    // can still be removed.
    if (!info.exists() && !info.isSymLink())
        return {FolderError::NotFound, path};
    if (info.isSymLink() || !info.isDir()) {  // a link (or a file) goes, never what it points at
        if (!QFile::remove(path))
            return {FolderError::RemoveFailed, path};
        return {};
    }
    if (!QDir(path).removeRecursively())
        return {FolderError::RemoveFailed, path};
    return {};
}

FolderResult QuizFolders::addTest(const QString &date, const QString &subject, const QString &name,
                                  const QString &studentsSource, const QString &answersSource) const
{
    const QString cleanSubject = folderNameOf(subject);
    const QString cleanName = folderNameOf(name);
    if (cleanSubject.isEmpty() || cleanSubject != subject)
        return {FolderError::InvalidName, subject};
    if (cleanName.isEmpty())
        return {FolderError::InvalidName, name};
    if (!isTestDate(date))
        return {FolderError::InvalidName, date};
    const QString folder = testFolder(cleanSubject, date, cleanName);
    if (QFileInfo::exists(folder))
        return {FolderError::Exists, folder};
    // Both sources are checked before anything is created, so a missing list leaves the disk
    // untouched.
    for (const QString &source : {studentsSource, answersSource})
        if (!QFileInfo(source).isFile())
            return {FolderError::NotFound, source};
    // Remember which of the folders above the test are new, to take them away again.
    QStringList made;
    // Prepending puts the date folder before the subject folder, the order in which undo must
    // remove them. Folders that existed before are not recorded and so stay.
    for (const QString &path : {subjectFolder(cleanSubject), subjectFolder(cleanSubject) + date + QLatin1Char('/')})
        if (!QFileInfo::exists(path))
            made.prepend(path);
    if (!QDir().mkpath(folder))
        return {FolderError::CreateFailed, folder};
    // The test folder goes with its contents, but the folders above it go through rmdir, which
    // removes only empty ones; anything put there meanwhile is kept.
    auto undo = [&] {
        QDir(folder).removeRecursively();
        for (const QString &path : made)
            QDir().rmdir(path);
    };
    const struct {
        const QString &source;
        QString target;
    } copies[] = {{studentsSource, folder + QStringLiteral("students.xls")},
                  {answersSource, folder + QStringLiteral("answers.xls")}};
    for (const auto &copy : copies) {
        if (!QFile::copy(copy.source, copy.target)) {
            undo();
            return {FolderError::CopyFailed, copy.source};
        }
        // The copy takes over the source's permissions, so a list copied from a read-only file
        // would otherwise be read-only for its owner too.
        QFile::setPermissions(copy.target, QFile::permissions(copy.target) | QFile::WriteOwner);
    }
    return {};
}

}  // namespace quiz
