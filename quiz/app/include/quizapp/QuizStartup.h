#pragma once
// Quizmark's start: only while Pictor runs, one instance, the language,
// the main dialog, the event loop.

#include <QString>

namespace platform {
class DesktopWindows;
}

namespace quiz {

// The translation resources of a language index: program and Qt's own;
// empty for English (0) and unknown indexes.
struct QuizTranslationFiles {
    QString program;
    QString qt;
};
QuizTranslationFiles quizTranslationFiles(int language);

// Pictor is running, or SUITE_QUIZ_ALONE=1 says to start without it (tests, demos).
bool presenterRunning();

// A second start: the running copy's window, found by the program title in
// the installed language, shown maximised and in front. False when none.
bool restoreRunningCopy(platform::DesktopWindows &desktop);

// The whole program; returns 0 on every path.
int runQuizmark(int argc, char **argv);

}  // namespace quiz
