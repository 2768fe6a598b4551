#pragma once
// What Quizmark takes from outside: the card sound, opening a folder on the
// desktop, the data root and the program's folder. Tests hand their own.

#include <QString>
#include <QUrl>

#include <functional>

namespace platform {
class SoundPlayer;
}

namespace quiz {

struct QuizServices {
    platform::SoundPlayer *sound = nullptr;
    // Opens a folder on the desktop; `done` tells, later on the event loop,
    // whether it opened (the window goes on meanwhile).
    std::function<void(const QUrl &, std::function<void(bool opened)> done)> openUrl;
    QString dataRoot;    // empty: defaultDataRoot()
    QString programDir;  // empty: the executable's folder
};

}  // namespace quiz
