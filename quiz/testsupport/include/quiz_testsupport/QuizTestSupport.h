#pragma once
// Test support for Quizmark's window.

#include "quizapp/QuizServices.h"

#include "platform/ScriptedPrompter.h"
#include "platform/SoundPlayer.h"

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class MainDialog;
class QProcess;
class QWidget;

namespace quiz_test {

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *name_;
    bool had_;
    QByteArray saved_;
};

// HOME, the XDG folders and the data root (SUITE_QUIZ_ROOT) in a fresh
// temporary folder while it lives.
class TempQuizFolders {
public:
    TempQuizFolders();
    ~TempQuizFolders();
    QString root() const { return dir_.path(); }
    QString dataRoot() const { return dir_.path() + QStringLiteral("/Quizroot/"); }

private:
    QTemporaryDir dir_;
    std::vector<std::unique_ptr<ScopedEnv>> env_;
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

// Services for a window under test: a counting sound, recorded URLs.
struct FakeQuizServices {
    platform::CountingSoundPlayer sound;
    QStringList openedUrls;
    QString programDir;
    quiz::QuizServices services();
};

// A window manager (openbox) on the test's X display while it lives.
class WindowManager {
public:
    ~WindowManager();
    bool start();
    void stop();

private:
    std::unique_ptr<QProcess> process_;
};

// A click as the user makes it: the widget must be visible and be what lies
// under its centre on screen (not covered, not scrolled away); then a press
// and release there. False (no click) otherwise.
bool clickOnScreen(QWidget *widget, QPoint at = QPoint(-1, -1));
// Keys typed into the widget that has the focus.
void typeText(const QString &text);
void pressKey(Qt::Key key);

// Polls `done` while events run, up to `ms`; true when it held.
bool waitFor(const std::function<bool()> &done, int ms);

// The active modal dialog of the given class (null when none).
QWidget *activeModal(const char *className = nullptr);

// Saves a grab under build*/screenshots/<name>.png; returns the path.
QString saveGrab(const QImage &image, const QString &name);
QImage grab(QWidget *widget);

}  // namespace quiz_test
