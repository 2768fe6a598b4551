// Mail hand-off to the desktop's mail client through xdg-email.
#include <imaging/PdfExport.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <memory>
#include <new>

namespace mail {

// Empty values are left out together with their option, so no option stands without its value.
// Recipients come last, as plain arguments without an option.
QStringList xdgEmailArguments(const QString& subject, const QString& body, const QStringList& attachments,
                              const QStringList& recipients)
{
    QStringList args;
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    for (const QString& path : attachments) {
        // Made absolute against this process's current directory, since the mail client may be
        // running in another one.
        if (!path.isEmpty())
            args << QStringLiteral("--attach") << QFileInfo(path).absoluteFilePath();
    }
    for (const QString& recipient : recipients) {
        if (!recipient.isEmpty())
            args << recipient;
    }
    return args;
}

// True means that xdg-email was started, not that it succeeded or that a mail was sent.
// handOffMail() is the variant that waits for its exit code.
bool sendMail(const QString& subject, const QString& body, const QStringList& attachments,
              const QStringList& recipients)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return false;
    // Each list entry reaches the program as one argument with no shell in between, so spaces and
    // quotes in a subject need no escaping here.
    return QProcess::startDetached(program, xdgEmailArguments(subject, body, attachments, recipients));
}

// Returns at once and reports through finished, which may be empty. When the program is not found
// the callback runs before this function returns; otherwise it depends on the calling thread's
// event loop.
void handOffMail(const QString& subject, const QString& body, const QStringList& attachments,
                 const QStringList& recipients, std::function<void(bool handedOver, const QString& output)> finished)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        if (finished)
            finished(false, QStringLiteral("xdg-email was not found"));
        return;
    }
    // No parent: a closing window does not end the user's mail program.
    auto* process = new QProcess;
    // Error text joins the normal output, so the callback receives both in one string.
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Both handlers below share the one callback. They are connected before start() so that an
    // early failure is not missed.
    auto report = std::make_shared<std::function<void(bool, const QString&)>>(std::move(finished));
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     [process, report](int code, QProcess::ExitStatus status) {
                         const QString output = QString::fromLocal8Bit(process->readAll()).trimmed();
                         if (*report)
                             (*report)(status == QProcess::NormalExit && code == 0, output);
                         // The process is still emitting this signal, so it is deleted later from
                         // the event loop.
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        // A program that never started emits no finished signal, so that case is reported here.
        // After a crash finished does follow, and handling it here too would report twice.
        if (error != QProcess::FailedToStart)
            return;
        if (*report)
            (*report)(false, process->errorString());
        process->deleteLater();
    });
    process->start(program, xdgEmailArguments(subject, body, attachments, recipients));
}

} // namespace mail

namespace {
// Each item points to UTF-16 text ending in a zero unit. Null items are skipped, so the list can
// be shorter than count.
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

// The subject and text are in the locale's 8-bit encoding, unlike the two UTF-16 lists. A null
// subject or text becomes an empty string, whose option is then left out.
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
