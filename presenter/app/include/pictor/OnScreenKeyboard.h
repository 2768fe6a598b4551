#pragma once
// The on-screen keyboard shown while a text is edited: a configurable program
// started detached, with an argument list and no shell. A missing program is
// passed over without a word; while the keyboard this object started still
// runs, no second one is started.

#include <QString>

#include <functional>

namespace pictor {

class OnScreenKeyboard {
public:
    // Starts `program` (resolved to an absolute path) and gives its pid;
    // false when it cannot be found or started.
    using Starter = std::function<bool(const QString &program, qint64 *pid)>;
    // Whether the process still runs.
    using Liveness = std::function<bool(qint64 pid)>;

    static constexpr const char *kDefaultProgram = "onboard";

    explicit OnScreenKeyboard(QString program = QString::fromLatin1(kDefaultProgram), Starter starter = {},
                              Liveness liveness = {});

    QString program() const { return program_; }
    // True when a keyboard was started by this call.
    bool start();
    // The pid of the keyboard started last (0: none).
    qint64 pid() const { return pid_; }
    bool running() const;

    // A live process (not a zombie) by its pid, read from /proc.
    static bool processRuns(qint64 pid);

private:
    QString program_;
    Starter starter_;
    Liveness liveness_;
    qint64 pid_ = 0;
};

}  // namespace pictor
