// Mail hand-off to the desktop's mail client through xdg-email.
#include <imaging/PdfExport.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <new>

namespace mail {

QStringList xdgEmailArguments(const QString& subject, const QString& body, const QStringList& attachments,
                              const QStringList& recipients)
{
    QStringList args;
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    for (const QString& path : attachments) {
        if (!path.isEmpty())
            args << QStringLiteral("--attach") << QFileInfo(path).absoluteFilePath();
    }
    for (const QString& recipient : recipients) {
        if (!recipient.isEmpty())
            args << recipient;
    }
    return args;
}

bool sendMail(const QString& subject, const QString& body, const QStringList& attachments,
              const QStringList& recipients)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, xdgEmailArguments(subject, body, attachments, recipients));
}

} // namespace mail

namespace {
QStringList utf16List(void** items, int count)
{
    QStringList list;
    if (!items)
        return list;
    for (int i = 0; i < count; ++i) {
        if (items[i])
            list << QString::fromUtf16(static_cast<const char16_t*>(items[i]));
    }
    return list;
}
} // namespace

void SendEmail(void** recipients, int recipientCount, char* subject, char* text, void** attachments,
               int attachmentCount)
{
    try {
        mail::sendMail(subject ? QString::fromLocal8Bit(subject) : QString(),
                       text ? QString::fromLocal8Bit(text) : QString(), utf16List(attachments, attachmentCount),
                       utf16List(recipients, recipientCount));
    } catch (const std::bad_alloc&) {
        // nothing is reported to the caller
    }
}
