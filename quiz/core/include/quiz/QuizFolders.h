#pragma once
// The tests on disk: <root><subject>/<date>/<test name>/ holding students.xls,
// answers.xls, results.xls and one <name>.jpg per card read.

#include <QString>
#include <QStringList>
#include <QVector>

namespace quiz {

// The nine subjects that always have a button, in button order.
QStringList builtInSubjects();
constexpr int kMaxSubjects = 15;
constexpr int kMaxOwnSubjects = kMaxSubjects - 9;

// The data root: $SUITE_QUIZ_ROOT when set, else $HOME/Quizroot/; always
// ends with '/'.
QString defaultDataRoot();

enum class FolderError {
    None,
    InvalidName,   // empty after cleaning, or holding separators, "..", control characters
    Exists,        // the subject or test folder is there already
    NotFound,      // a list to copy or a folder to remove is missing
    CreateFailed,  // a folder could not be made
    CopyFailed,    // a list could not be copied
    RemoveFailed,  // a folder could not be removed (partly removed)
};

struct FolderResult {
    FolderError error = FolderError::None;
    QString detail;  // what failed, for the warning
    bool ok() const { return error == FolderError::None; }
};

// A name the user typed as one folder name: the name trimmed when it is
// usable as it stands, else empty. Separators, "..", leading dots and control
// characters make it unusable rather than being changed behind the user's back.
QString folderNameOf(const QString &text);
// "yyyy-MM-dd" of a real date.
bool isTestDate(const QString &text);

struct TestEntry {
    QString name;
    QStringList cards;  // card files' names without ".jpg", by name
};
struct DateEntry {
    QString name;
    QVector<TestEntry> tests;
};

class QuizFolders {
public:
    explicit QuizFolders(const QString &root = defaultDataRoot());

    QString root() const { return root_; }
    // Creates the root with its parents; false when it cannot.
    bool ensureRoot() const;

    QString subjectFolder(const QString &subject) const;
    QString testFolder(const QString &subject, const QString &date, const QString &test) const;

    // Folders of the root that are not built-in subjects, by name, at most six.
    // `builtIn` is the built-in buttons' texts (translated); builtInSubjects() by default.
    QStringList ownSubjects(const QStringList &builtIn = builtInSubjects()) const;
    // Dates, their tests and the tests' cards (suffix exactly "jpg"), by name.
    QVector<DateEntry> tree(const QString &subject) const;

    // Removes the half-written results files (".results.xls.XXXXXX") that a
    // program ended while writing left in the test folders; the count removed.
    int removeUnfinishedResults() const;

    // What a program ended while storing a card left in the test folders,
    // put right at start: the hidden results files are removed (the stored
    // results.xls is the last complete one); a hidden card picture
    // (".<name>.jpg.XXXXXX") is put in place when it is whole, its card has a
    // row in results.xls and no picture of that name is there, and removed
    // otherwise. A card in the tree then always has its row.
    struct Interrupted {
        int resultsRemoved = 0;
        int picturesFinished = 0;
        int picturesRemoved = 0;
    };
    Interrupted finishInterruptedWrites() const;

    // A built-in subject's name counts as existing.
    FolderResult addSubject(const QString &name, const QStringList &builtIn = builtInSubjects()) const;
    // Removes the subject's folder with everything in it; links inside are
    // removed, never followed. Never the root itself.
    FolderResult removeSubject(const QString &name) const;
    // Makes the test folder and copies the two lists into it as students.xls
    // and answers.xls. On a failure nothing of the new test is left.
    FolderResult addTest(const QString &date, const QString &subject, const QString &name,
                         const QString &studentsSource, const QString &answersSource) const;

private:
    QString root_;
};

}  // namespace quiz
