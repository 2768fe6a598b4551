#pragma once
// openbox on the test's display while the object lives.

#include <QProcess>
#include <QString>

class OpenboxSession {
public:
    OpenboxSession() = default;
    ~OpenboxSession();
    OpenboxSession(const OpenboxSession &) = delete;
    OpenboxSession &operator=(const OpenboxSession &) = delete;

    // Starts it and waits until it manages the display and answers: a window
    // mapped while it is still starting up can go unmanaged. Empty when it
    // runs, else what went wrong.
    QString start();
    qint64 pid() const { return process_.processId(); }

private:
    QProcess process_;
};
