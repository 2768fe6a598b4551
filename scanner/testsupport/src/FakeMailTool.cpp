/*
 * Writes a shell script into a temporary folder, puts that folder first on PATH and reads back the
 * log the script appends to. PATH is saved on construction and restored on destruction, so objects
 * that overlap must end in reverse order.
 */
#include "scanner_testsupport/FakeMailTool.h"

#include "scanner_testsupport/ScannerTestSupport.h"

namespace scanner_test {

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

FakeMailTool::FakeMailTool(int exitCode) : savedPath_(qgetenv("PATH"))
{
    QFile f(dir_.filePath(QStringLiteral("xdg-email")));
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo '<end>'; } >> \"" +
            QFile::encodeName(log()) + "\"\n");
    if (exitCode != 0)
        f.write("echo 'xdg-email: no method available for opening mailto:' >&2\nexit " + QByteArray::number(exitCode)
                + "\n");
    // Closed before anyone runs it: Linux refuses to execute a file still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(dir_.path()) + ":" + savedPath_);
}

FakeMailTool::~FakeMailTool()
{
    qputenv("PATH", savedPath_);
}

QStringList FakeMailTool::calls(int count) const
{
    if (!waitFor([&] { return fileBytes(log()).count("<end>\n") >= count; }, 30000))
        return {QStringLiteral("<no call>")};
    QStringList lines = QString::fromUtf8(fileBytes(log())).split(QLatin1Char('\n'));
    // The log ends in a newline, so split() leaves an empty last item: "a\n<end>\n" gives "a",
    // "<end>" and "".
    lines.removeLast();
    return lines;
}

}  // namespace scanner_test
