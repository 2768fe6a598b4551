/*
 * Tests how mail requests become xdg-email command lines, first as a plain argument list and then
 * through the C-style SendEmail. The Mail fixture puts a recording script in front of the real
 * program, so no mail is sent. The script runs as a process of its own, so recorded() has to wait
 * for its file before the arguments can be compared. PATH is shared by the whole process and is
 * put back after each use.
 */
#include <imaging/PdfExport.h>

#include "TestTools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace testtools;

namespace {

std::u16string utf16(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

// Puts a fake xdg-email first on PATH; it writes its arguments, NUL-separated, to a file.
class Mail : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        record = dir.filePath("argv");
        const QString script = dir.filePath("xdg-email");
        // The script writes to a .tmp name and renames it when done. The record therefore appears
        // complete, and its existence is enough for recorded() to go on.
        writeFile(script, QByteArray("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"") + QFile::encodeName(record)
                              + ".tmp\"\nmv \"" + QFile::encodeName(record) + ".tmp\" \""
                              + QFile::encodeName(record) + "\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        // The old PATH stays behind the new folder, because the script still needs to find mv.
        qputenv("PATH", QFile::encodeName(dir.path()) + ":" + oldPath);
    }
    void TearDown() override { qputenv("PATH", oldPath); }

    QStringList recorded()
    {
        QElapsedTimer t;
        t.start();
        // Looks every 20 ms and gives up after 20 seconds, so a script that is not started cannot
        // hang the test.
        while (!QFile::exists(record) && t.elapsed() < 20000)
            QThread::msleep(20);
        const QByteArray raw = readFile(record);
        QStringList args;
        for (const QByteArray& a : raw.split('\0'))
            args << QString::fromUtf8(a);
        // Each argument ends with a NUL, so "a\0b\0" splits into "a", "b" and an empty rest that
        // is no argument.
        if (!args.isEmpty())
            args.removeLast();  // after the last NUL
        return args;
    }

    QTemporaryDir dir;
    QString record;
    QByteArray oldPath;
};

} // namespace

TEST(MailArguments, Order)
{
    EXPECT_EQ(mail::xdgEmailArguments("S", "B", {"/a/x.jpg", "/b/y.pdf"}, {"p@q.r", "s@t.u"}),
              QStringList({"--subject", "S", "--body", "B", "--attach", "/a/x.jpg", "--attach", "/b/y.pdf",
                           "p@q.r", "s@t.u"}));
    // An empty subject or body leaves out its option altogether.
    EXPECT_EQ(mail::xdgEmailArguments("", "", {}, {"a@b.c"}), QStringList({"a@b.c"}));
    // A relative attachment is resolved against the current folder.
    EXPECT_EQ(mail::xdgEmailArguments("", "", {"rel.jpg"}, {}),
              QStringList({"--attach", QDir::current().absoluteFilePath("rel.jpg")}));
}

TEST_F(Mail, PresentationCaseOneAttachmentNoRecipient)
{
    const QString attach = dir.filePath("101530.jpg");
    const std::u16string a = utf16(attach);
    // The list holds untyped pointers to UTF-16 text, so the string must stay alive until the call
    // returns.
    void* attachments[] = {const_cast<char16_t*>(a.c_str())};
    // A single blank is not empty, so both options are passed on with it.
    char subject[] = " ";
    char body[] = " ";
    SendEmail(nullptr, 0, subject, body, attachments, 1);
    EXPECT_EQ(recorded(), QStringList({"--subject", " ", "--body", " ", "--attach", attach}));
}

TEST_F(Mail, BlanksNonAsciiAndEveryRecipient)
{
    const QString attach1 = dir.filePath(QString::fromUtf8("my scan ÄÖ 東京.pdf"));
    const QString attach2 = dir.filePath("second file.jpg");
    const std::u16string a1 = utf16(attach1), a2 = utf16(attach2);
    const std::u16string r1 = utf16(QString::fromUtf8("Zoë <zoe@example.org>")), r2 = utf16("b@example.org");
    void* attachments[] = {const_cast<char16_t*>(a1.c_str()), const_cast<char16_t*>(a2.c_str())};
    void* recipients[] = {const_cast<char16_t*>(r1.c_str()), const_cast<char16_t*>(r2.c_str())};
    // The subject travels in the local 8-bit encoding. The expected text is decoded from these
    // same bytes, so the check does not assume that the locale can express every letter.
    QByteArray subject = QString::fromUtf8("Bericht für Q3").toLocal8Bit();
    QByteArray body = QByteArray("line one\nline two");
    SendEmail(recipients, 2, subject.data(), body.data(), attachments, 2);
    EXPECT_EQ(recorded(), QStringList({"--subject", QString::fromLocal8Bit(subject), "--body", "line one\nline two",
                                       "--attach", attach1, "--attach", attach2,
                                       QString::fromUtf8("Zoë <zoe@example.org>"), "b@example.org"}));
}

TEST(MailNoClient, ReturnsAtOnce)
{
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir empty;
    // With an empty folder as the whole PATH, no mail program can be found.
    qputenv("PATH", QFile::encodeName(empty.path()));
    EXPECT_FALSE(mail::sendMail("s", "b", {"/x.jpg"}, {}));
    char s[] = "s";
    SendEmail(nullptr, 0, s, s, nullptr, 0);  // nothing happens
    qputenv("PATH", oldPath);
}
