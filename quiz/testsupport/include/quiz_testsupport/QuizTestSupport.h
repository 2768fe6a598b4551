#pragma once
// Test support for Quizmark's window.

#include "quizapp/QuizServices.h"

#include "suite_testsupport/Screens.h"
#include "suite_testsupport/TestSupport.h"

#include "platform/ScriptedPrompter.h"
#include "platform/SoundPlayer.h"

#include <QDate>
#include <QImage>
#include <QJsonArray>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QVector>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class MainDialog;
class QProcess;
class QWidget;

namespace quiz_test {

using suite_test::grab;
using suite_test::saveGrab;
using suite_test::ScopedEnv;
using suite_test::TempUserFolders;
using suite_test::waitFor;
using suite_test::WindowManager;

// HOME, the XDG folders and the data root (SUITE_QUIZ_ROOT) in a fresh
// temporary folder while it lives.
class TempQuizFolders {
public:
    TempQuizFolders();
    QString root() const { return user_.root(); }
    QString dataRoot() const { return user_.root() + QStringLiteral("/Quizroot/"); }
    // The folder of a test made on a day from `since` to today (a run may
    // pass midnight): the one that exists, else the one of `since`. Ends in "/".
    QString testFolder(const QString &subject, const QString &unit, const QDate &since) const;

private:
    TempUserFolders user_;
    ScopedEnv dataRootEnv_;
};

// Generated answer cards of one class: students "001".."<count>" named
// "Student <n>", an answer key of 20 questions (value 1 each), and one card
// picture per student. Student n answers the first (n % 6) questions wrong.
struct CardSet {
    QString folder;
    QString studentsXls;
    QString answersXls;
    QStringList pictures;
    QStringList ids;
    QMap<QString, int> scores;  // id -> expected score
    static constexpr int kQuestions = 20;
};
// Writes the set into `folder`; false with the reason.
bool makeCardSet(const QString &folder, int students, CardSet *set, QString *why);

// One student of a class set: the card's number, the list's name; a student
// who is not listed has a card but no row in students.xls.
struct CardStudent {
    QString id;
    QString name;
    bool listed = true;
};
// The same for a class of one's own: the students of `students` that are
// listed go into students.xls as given (names may be shared); the n-th card
// (from 1) answers the first (n % 6) questions wrong. `pictures` and `ids`
// follow `students`.
bool makeClassCardSet(const QString &folder, const QVector<CardStudent> &students, CardSet *set, QString *why);

// Services for a window under test: a counting sound, recorded URLs.
struct FakeQuizServices {
    platform::CountingSoundPlayer sound;
    QStringList openedUrls;
    bool desktopOpens = true;  // false: as on a desktop without a file manager
    // True: the desktop answers later, when the test calls the kept `done`
    // (as a handler that takes seconds to end); false: at once.
    bool desktopAnswersLater = false;
    std::vector<std::function<void(bool)>> pendingOpens;
    QString programDir;
    quiz::QuizServices services();
};

// A click as the user makes it: the widget must be visible and be what lies
// under its centre on screen (not covered, not scrolled away); then a press
// and release there. False (no click) otherwise.
bool clickOnScreen(QWidget *widget, QPoint at = QPoint(-1, -1));
// Keys typed into the widget that has the focus.
void typeText(const QString &text);
void pressKey(Qt::Key key);

// The active modal dialog of the given class (null when none).
QWidget *activeModal(const char *className = nullptr);

// The first sheet of a workbook as xlrd, another reader, reads it: a list of
// rows, each a list of the cells' texts; empty, with the reason in `why`,
// when xlrd cannot read it.
QJsonArray readSheetWithXlrd(const QString &path, QString *why = nullptr);

}  // namespace quiz_test
