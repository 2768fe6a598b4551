#pragma once
// The desktop's mail tool stood in for: an "xdg-email" first on PATH for the
// life of the object. It appends its arguments to a log, one a line and
// "<end>" after each call, then ends with `exitCode` (3 is xdg-email's "no
// mail program").

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace scanner_test {

class FakeMailTool {
public:
    explicit FakeMailTool(int exitCode = 0);
    ~FakeMailTool();
    FakeMailTool(const FakeMailTool &) = delete;
    FakeMailTool &operator=(const FakeMailTool &) = delete;

    QString log() const { return dir_.filePath(QStringLiteral("argv.txt")); }
    // The arguments of the calls once `count` calls were made (waits up to
    // 30 s), each closed by "<end>"; {"<no call>"} when they were not.
    QStringList calls(int count) const;

private:
    QTemporaryDir dir_;
    QByteArray savedPath_;
};

}  // namespace scanner_test
