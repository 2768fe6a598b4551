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
    std::function<bool(const QUrl &)> openUrl;
    QString dataRoot;    // empty: defaultDataRoot()
    QString programDir;  // empty: the executable's folder
};

}  // namespace quiz
