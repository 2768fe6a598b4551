#pragma once
// Bounded wait for a condition while the event loop runs.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template <class Predicate>
bool waitUntil(Predicate done, int limitMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}
