/*
 * Offers calls shaped like Qt's static dialog functions and turns each into a request for ask(),
 * notify(), askFiles() or askInput(). The answers are unpacked into Qt-style results, including
 * what a cancel returns. prompter() chooses who answers: an installed prompter comes first,
 * otherwise a headless or a widget one according to isHeadless(). Callers that go through
 * prompter() therefore need not know whether a person is there to answer.
 */
#include "platform/Prompter.h"

#include "platform/HeadlessPrompter.h"
#include "platform/WidgetPrompter.h"

#include <QApplication>
#include <QMetaObject>

#include <atomic>

namespace platform {

namespace {
// Null means nothing is installed. Atomic, so that one thread can swap the prompter while another
// looks it up.
std::atomic<Prompter *> g_installed{nullptr};

// The filter is copied by value and a null pointer becomes an empty string, so the request never
// points at the caller's variable; the callers write the chosen filter back themselves.
FileRequest fileRequest(FileDialogKind kind, QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter, const QString *selectedFilter, QFileDialog::Options options)
{
    FileRequest request;
    request.kind = kind;
    request.parent = parent;
    request.caption = caption;
    request.dir = dir;
    request.filter = filter;
    request.selectedFilter = selectedFilter ? *selectedFilter : QString();
    request.options = options;
    return request;
}
}  // namespace

Prompter::~Prompter() = default;

// Queues the answer so that the callback runs from the event loop, in the application object's
// thread, and not inside the call that asked. The lambda keeps its own copy of the callback, so
// the caller's may be gone by then. Without an application object nothing would deliver the queued
// call, so it is made directly. An empty callback is ignored.
void Prompter::answerLater(const MessageAnswered &answered, QMessageBox::StandardButton answer)
{
    if (!answered)
        return;
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [answered, answer] { answered(answer); }, Qt::QueuedConnection);
    else
        answered(answer);
}

QMessageBox::StandardButton Prompter::message(MessageIcon icon, QWidget *parent, const QString &title,
                                              const QString &text, QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    MessageRequest request;
    request.icon = icon;
    request.parent = parent;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return ask(request);
}

// This and the three methods after it differ only in the icon they hand to message().
QMessageBox::StandardButton Prompter::information(QWidget *parent, const QString &title, const QString &text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    return message(MessageIcon::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompter::warning(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    return message(MessageIcon::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompter::critical(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return message(MessageIcon::Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompter::question(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return message(MessageIcon::Question, parent, title, text, buttons, defaultButton);
}

// Goes through notify() with a callback, unlike message(), which returns the answer. The buttons
// are not set here, so the defaults of MessageRequest apply.
void Prompter::notifyWarning(QWidget *parent, const QString &title, const QString &text, const QRect &keepClear,
                             MessageAnswered answered)
{
    MessageRequest request;
    request.icon = MessageIcon::Warning;
    request.parent = parent;
    request.title = title;
    request.text = text;
    request.keepClear = keepClear;
    notify(request, std::move(answered));
}

// Shared by the calls that return a single path. A cancel shows as an empty path list: the result
// is then a null string and *selectedFilter keeps the caller's value.
QString Prompter::oneFile(FileDialogKind kind, QWidget *parent, const QString &caption, const QString &dir,
                          const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    const FileAnswer answer = askFiles(fileRequest(kind, parent, caption, dir, filter, selectedFilter, options));
    if (answer.paths.isEmpty())
        return QString();
    if (selectedFilter)
        *selectedFilter = answer.selectedFilter;
    return answer.paths.first();
}

QString Prompter::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                  const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    return oneFile(FileDialogKind::OpenFile, parent, caption, dir, filter, selectedFilter, options);
}

// Follows the same rule as oneFile(): the caller's filter changes only when something was chosen.
QStringList Prompter::getOpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                       const QString &filter, QString *selectedFilter,
                                       QFileDialog::Options options)
{
    const FileAnswer answer = askFiles(fileRequest(FileDialogKind::OpenFiles, parent, caption, dir, filter, selectedFilter, options));
    if (!answer.paths.isEmpty() && selectedFilter)
        *selectedFilter = answer.selectedFilter;
    return answer.paths;
}

QString Prompter::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                  const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    return oneFile(FileDialogKind::SaveFile, parent, caption, dir, filter, selectedFilter, options);
}

// Folders have no filter, so the null pointer makes oneFile() skip both reading and writing it.
QString Prompter::getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir,
                                       QFileDialog::Options options)
{
    return oneFile(FileDialogKind::Directory, parent, caption, dir, QString(), nullptr, options);
}

// A cancel and an accepted empty text both give an empty string; only *ok tells them apart.
QString Prompter::getText(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode echo,
                          const QString &text, bool *ok)
{
    InputRequest request;
    request.kind = InputKind::Text;
    request.parent = parent;
    request.title = title;
    request.label = label;
    request.echo = echo;
    request.text = text;
    const InputAnswer answer = askInput(request);
    if (ok)
        *ok = answer.ok;
    return answer.ok ? answer.value.toString() : QString();
}

// The range check on cancel matters for a `current` of -1 or past the end: with three items, 2
// gives the last one back and 3 gives a null string.
QString Prompter::getItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                          int current, bool editable, bool *ok)
{
    InputRequest request;
    request.kind = InputKind::Item;
    request.parent = parent;
    request.title = title;
    request.label = label;
    request.items = items;
    request.current = current;
    request.editable = editable;
    const InputAnswer answer = askInput(request);
    if (ok)
        *ok = answer.ok;
    // Like QInputDialog::getItem: a cancel gives the item that was current.
    if (!answer.ok)
        return current >= 0 && current < items.size() ? items.at(current) : QString();
    return answer.value.toString();
}

// A cancel returns the `value` passed in, even if it lies outside minimum and maximum, so callers
// need *ok to tell it from an accepted unchanged number.
int Prompter::getInt(QWidget *parent, const QString &title, const QString &label, int value, int minimum,
                     int maximum, int step, bool *ok)
{
    InputRequest request;
    request.kind = InputKind::Int;
    request.parent = parent;
    request.title = title;
    request.label = label;
    request.value = value;
    request.minimum = minimum;
    request.maximum = maximum;
    request.step = step;
    const InputAnswer answer = askInput(request);
    if (ok)
        *ok = answer.ok;
    return answer.ok ? answer.value.toInt() : value;
}

// Cancel works as in getInt(): the starting value comes back exactly as given, not rounded to
// `decimals`.
double Prompter::getDouble(QWidget *parent, const QString &title, const QString &label, double value,
                           double minimum, double maximum, int decimals, bool *ok)
{
    InputRequest request;
    request.kind = InputKind::Double;
    request.parent = parent;
    request.title = title;
    request.label = label;
    request.value = value;
    request.minimum = minimum;
    request.maximum = maximum;
    request.decimals = decimals;
    const InputAnswer answer = askInput(request);
    if (ok)
        *ok = answer.ok;
    return answer.ok ? answer.value.toDouble() : value;
}

// Any single test is enough for headless. The variable can only switch it on: "0", "false", "no"
// or blank text, in any case and with spaces around, merely leaves the decision to the tests
// below.
bool isHeadless()
{
    const QByteArray flag = qgetenv("SUITE_HEADLESS").trimmed().toLower();
    if (!flag.isEmpty() && flag != "0" && flag != "false" && flag != "no")
        return true;
    // Widgets need a QApplication; with none yet, or just a QCoreApplication, no dialog could be
    // shown. Passing this test also means that there is a platform name to ask for.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

// The choice is made anew on each call, so a prompter installed later, or an application created
// later, takes effect at the next call. The two built-in prompters are created on the first call
// that finds nothing installed and last until the program ends.
Prompter &prompter()
{
    if (Prompter *installed = g_installed.load())
        return *installed;
    static HeadlessPrompter headless;
    static WidgetPrompter widgets;
    if (isHeadless())
        return headless;
    return widgets;
}

// Returns the previous prompter so that a caller can put it back; null returns to the built-in
// choice. Just the raw pointer is kept, so the caller owns the object and must keep it alive while
// it is installed.
Prompter *setPrompter(Prompter *prompter)
{
    return g_installed.exchange(prompter);
}

}  // namespace platform
