/*
 * Polls for a file on a timer and emits ready once it can be opened, or gaveUp after the set
 * number of failed checks. With a manual clock the timer stays off and tick() has to be called
 * from outside.
 */
#include "scanner_ocrdoc/TextFileWait.h"

#include <QFile>

namespace scanner {

TextFileWait::TextFileWait(QObject *parent) : QObject(parent)
{
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, &TextFileWait::tick);
}

bool TextFileWait::fileReady(const QString &path)
{
    QFile f(path);
    // Asks for write access as well; ExistingOnly keeps the check from creating the file.
    return f.exists() && f.open(QIODevice::ReadWrite | QIODevice::Text | QIODevice::ExistingOnly);
}

void TextFileWait::start(const QString &path, int rounds, int intervalMs)
{
    path_ = path;
    rounds_ = rounds > 0 ? rounds : 1;
    checked_ = 0;
    waiting_ = true;
    timer_.setInterval(intervalMs > 0 ? intervalMs : 1);
    if (!manual_)
        timer_.start();
}

void TextFileWait::cancel()
{
    waiting_ = false;
    timer_.stop();
}

void TextFileWait::setManualClock(bool manual)
{
    manual_ = manual;
    if (manual_)
        timer_.stop();
    else if (waiting_)
        timer_.start();
}

void TextFileWait::tick()
{
    if (!waiting_)
        return;
    ++checked_;
    if (fileReady(path_)) {
        // Waiting ends before the signal goes out, so a slot may call start() again.
        cancel();
        emit ready(path_);
        return;
    }
    if (checked_ >= rounds_) {
        cancel();
        emit gaveUp();
    }
}

}  // namespace scanner
