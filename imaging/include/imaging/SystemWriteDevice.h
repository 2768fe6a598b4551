#pragma once
// A write-only device straight onto an open file descriptor, unbuffered, that
// keeps the system's reason when a write fails (a full disk, a file size
// limit). Qt's file devices lose it when a write stops part-way and report
// "Unknown error".

#include <QIODevice>
#include <QString>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace picturefile {

class SystemWriteDevice : public QIODevice {
public:
    explicit SystemWriteDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return true; }
    // The system's reason for the first failed write; empty when none failed.
    QString failure() const { return failure_; }
    bool failed() const { return !failure_.isEmpty(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (failed())
            return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int why = n < 0 ? errno : ENOSPC;
                failure_ = QString::fromLocal8Bit(std::strerror(why));
                setErrorString(failure_);
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int fd_;
    QString failure_;
};

}  // namespace picturefile
