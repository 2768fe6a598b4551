/*
 * Answers prompts without showing anything, so that a program can run with nobody at the screen.
 * Messages and inputs get the answer that a defaultAnswer() overload picks from the request alone,
 * and file choosers count as cancelled. Each prompt is written to stderr with its outcome, which
 * makes the choices traceable afterwards.
 */
#include "platform/HeadlessPrompter.h"

#include <cstdio>

namespace platform {

namespace {

const char *iconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return "information";
    case MessageIcon::Warning: return "warning";
    case MessageIcon::Critical: return "critical";
    case MessageIcon::Question: return "question";
    }
    // Reached only by a value that is none of the cases above.
    return "message";
}

QString buttonName(QMessageBox::StandardButton button)
{
    static const QMap<int, const char *> names = {
        {QMessageBox::Ok, "Ok"},       {QMessageBox::Save, "Save"},     {QMessageBox::SaveAll, "SaveAll"},
        {QMessageBox::Open, "Open"},   {QMessageBox::Yes, "Yes"},       {QMessageBox::YesToAll, "YesToAll"},
        {QMessageBox::No, "No"},       {QMessageBox::NoToAll, "NoToAll"}, {QMessageBox::Abort, "Abort"},
        {QMessageBox::Retry, "Retry"}, {QMessageBox::Ignore, "Ignore"}, {QMessageBox::Close, "Close"},
        {QMessageBox::Cancel, "Cancel"}, {QMessageBox::Discard, "Discard"}, {QMessageBox::Help, "Help"},
        {QMessageBox::Apply, "Apply"}, {QMessageBox::Reset, "Reset"},
        {QMessageBox::RestoreDefaults, "RestoreDefaults"}};
    // A value missing from the table is reported as "NoButton".
    return QLatin1String(names.value(button, "NoButton"));
}

void report(const QString &line)
{
    std::fprintf(stderr, "prompt (headless): %s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

}  // namespace

QMessageBox::StandardButton defaultAnswer(const MessageRequest &request)
{
    const QMessageBox::StandardButtons buttons = request.buttons;
    // QMessageBox adds an Ok button itself when none is asked for, so Ok is the answer here too.
    if (buttons == QMessageBox::NoButton)
        return QMessageBox::Ok;
    // The default button counts only when it is among the offered ones; otherwise the choice goes
    // on below.
    if (request.defaultButton != QMessageBox::NoButton && buttons.testFlag(request.defaultButton))
        return request.defaultButton;
    // The order is the priority: Yes and No give Yes, while Save, Discard and Cancel give Save.
    static const QMessageBox::StandardButton accepting[] = {
        QMessageBox::Ok,      QMessageBox::Save,  QMessageBox::Open,   QMessageBox::Yes,   QMessageBox::YesToAll,
        QMessageBox::SaveAll, QMessageBox::Retry, QMessageBox::Ignore, QMessageBox::Apply, QMessageBox::Close};
    for (QMessageBox::StandardButton button : accepting)
        if (buttons.testFlag(button))
            return button;
    // No accepting button is offered, so the lowest set bit wins: No and Cancel give No, whose bit
    // comes first.
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (buttons & bit)
            return static_cast<QMessageBox::StandardButton>(bit);
    // Left for button sets whose bits all lie outside the standard range.
    return QMessageBox::Ok;
}

InputAnswer defaultAnswer(const InputRequest &request)
{
    InputAnswer answer;
    switch (request.kind) {
    case InputKind::Text:
        answer.ok = true;
        answer.value = request.text;
        break;
    case InputKind::Item:
        // An index outside the list, or an empty list, leaves the answer as it was made;
        // askInput() reports it as "cancelled" if ok is not set.
        if (request.current >= 0 && request.current < request.items.size()) {
            answer.ok = true;
            answer.value = request.items.at(request.current);
        }
        break;
    case InputKind::Int:
        answer.ok = true;
        // A preset value outside the limits is pulled to the nearer one: 150 with limits 1 and 100
        // gives 100. The cast makes the stored value an int.
        answer.value = static_cast<int>(qBound(request.minimum, request.value, request.maximum));
        break;
    case InputKind::Double:
        answer.ok = true;
        answer.value = qBound(request.minimum, request.value, request.maximum);
        break;
    }
    return answer;
}

QMessageBox::StandardButton HeadlessPrompter::ask(const MessageRequest &request)
{
    const QMessageBox::StandardButton answer = defaultAnswer(request);
    // All texts go into one arg() call, so a "%1" inside a title or message is printed as it is
    // and not replaced.
    report(QStringLiteral("%1 \"%2\": %3 -> %4")
               .arg(QLatin1String(iconName(request.icon)), request.title, request.text, buttonName(answer)));
    return answer;
}

void HeadlessPrompter::notify(const MessageRequest &request, MessageAnswered answered)
{
    // The prompt is reported at once, in the same way as for ask(); only handing over the answer
    // is left to answerLater().
    const QMessageBox::StandardButton answer = ask(request);
    answerLater(answered, answer);
}

FileAnswer HeadlessPrompter::askFiles(const FileRequest &request)
{
    report(QStringLiteral("file chooser \"%1\" in %2 -> cancelled").arg(request.caption, request.dir));
    // A default-made answer stands for a cancelled chooser, so callers must cope with getting no
    // file.
    return FileAnswer();
}

InputAnswer HeadlessPrompter::askInput(const InputRequest &request)
{
    const InputAnswer answer = defaultAnswer(request);
    report(QStringLiteral("input \"%1\": %2 -> %3")
               .arg(request.title, request.label,
                    answer.ok ? answer.value.toString() : QStringLiteral("cancelled")));
    return answer;
}

}  // namespace platform
