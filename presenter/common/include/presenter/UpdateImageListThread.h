#pragma once
// Replaces the placeholders of a freshly loaded image list with the real
// pictures, one file at a time, 10 ms pauses before and after each. It works
// on its own copy of the list (each thumbnail's key and path, taken on the GUI
// thread) and hands each picture back by value through pictureLoaded, which
// the list receives on the GUI thread; it never touches a thumbnail, so the
// list may add, delete and rename while it runs. It never waits for the GUI
// thread, so the list may wait for it.

#include <QImage>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>

class ImageListWin;

class UpdateImageListThread : public QThread {
    Q_OBJECT

public:
    struct Job {
        quint64 key = 0;  // the thumbnail's key in its list
        QString path;
    };

    UpdateImageListThread(ImageListWin *list, QVector<Job> jobs, QObject *parent = nullptr);

    // Written by the GUI thread, read after every thumbnail.
    std::atomic<bool> stop{false};
    // Pause before and after each picture, in milliseconds.
    int pauseMs = 10;

signals:
    void pictureLoaded(quint64 key, QString path, QImage image);

protected:
    void run() override;

private:
    ImageListWin *list;
    const QVector<Job> jobs;
};
