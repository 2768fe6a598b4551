#pragma once
// Waits, without blocking the event loop, for a text file that another
// program writes: one check per round, `rounds` rounds `intervalMs` apart,
// the first one interval after start(). A check succeeds when the file
// exists and opens for reading and writing as text. ready() or gaveUp()
// ends every wait that is not cancelled.

#include <QObject>
#include <QString>
#include <QTimer>

namespace scanner {

class TextFileWait : public QObject {
    Q_OBJECT
public:
    explicit TextFileWait(QObject *parent = nullptr);

    void start(const QString &path, int rounds = 30, int intervalMs = 100);
    void cancel();
    bool isWaiting() const { return waiting_; }
    // Rounds checked so far in the current (or last) wait.
    int roundsChecked() const { return checked_; }
    QString path() const { return path_; }

    // Rounds come only from tick(), not from the timer (tests drive the clock).
    void setManualClock(bool manual);

    // The file can be used now.
    static bool fileReady(const QString &path);

public slots:
    // One round: checks the file, then ends the wait or goes on.
    void tick();

signals:
    void ready(const QString &path);
    void gaveUp();

private:
    QTimer timer_;
    QString path_;
    int rounds_ = 0;
    int checked_ = 0;
    bool waiting_ = false;
    bool manual_ = false;
};

}  // namespace scanner
