#pragma once
// Replaces the placeholders of a freshly loaded image list with the real
// pictures, one file at a time, at low priority (the list starts it so). It works
// on its own copy of the list (each thumbnail's key and path, taken on the GUI
// thread) and never touches a thumbnail: each picture goes into a queue that
// the list empties on the GUI thread (takeResults) when told to, so the list
// may add, delete and rename while it runs. It never waits for the GUI
// thread, so the list may wait for it.

#include <QImage>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>
#include <mutex>

class ImageListWin;

class UpdateImageListThread : public QThread {
    Q_OBJECT

public:
    struct Job {
        quint64 key = 0;  // the thumbnail's key in its list
        QString path;
    };
    struct Result {
        quint64 key = 0;
        QString path;
        QImage image;  // fitted into 70 x 64; null when unreadable
    };

    UpdateImageListThread(ImageListWin *list, QVector<Job> jobs, QObject *parent = nullptr);

    // GUI thread: the pictures loaded since the last call.
    QVector<Result> takeResults();
    // GUI thread: asks the loop to end and waits until it has.
    void stopAndWait();

    // Written by the GUI thread, read after every thumbnail.
    std::atomic<bool> stop{false};

protected:
    void run() override;

private:
    ImageListWin *list;
    const QVector<Job> jobs;
    std::mutex mutex_;  // guards results_ and orders the end of run() before stopAndWait()
    QVector<Result> results_;
};
