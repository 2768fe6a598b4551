// NavigationDialog: the hand-over to the sibling programs, the presentation
// program, the desktop toggle, the registry reads and the Wi-Fi camera link.
#include "pictor/NavigationDialog.h"
#include "presenter/PictorLog.h"

#include "platform/DesktopWindows.h"
#include "platform/Prompter.h"
#include "platform/RegistryStore.h"
#include "platform/UserFolders.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLibrary>
#include <QNetworkInterface>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace pictor {

// Each outside effect of the dialog goes through one of these callables, which the dialog's
// methods reach as tools_. The programFolder member is not filled here; while it is empty,
// handOver uses platform::programDir().
NavigationTools NavigationTools::real()
{
    NavigationTools tools;
    tools.makeHelperProcess = [] { return std::make_unique<QtHelperProcess>(); };
    tools.startDetached = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    tools.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    tools.findOnPath = [](const QString &name) { return QStandardPaths::findExecutable(name); };
    tools.fileExists = [](const QString &path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    };
    // Blocks the caller: up to 30 seconds for the start and up to 30 more for the end. The return
    // value says whether the command started, not how it ended; the exit code is not looked at.
    tools.runCommand = [](const QString &program, const QStringList &arguments, QByteArray *output) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments, QIODevice::ReadOnly);
        if (!process.waitForStarted(30000))
            return false;
        process.waitForFinished(30000);
        // Read before the kill below, so a command that is still running yields what it has
        // written so far. Standard error is merged in, and the text is cut to 64 KiB.
        if (output)
            *output = process.readAll().left(64 * 1024);
        // A command that outlasts the wait is killed and still counts as run.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(1000);
        }
        return true;
    };
    tools.interfaces = [] {
        QList<navigation::InterfaceAddress> list;
        for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
            navigation::InterfaceAddress entry;
            entry.index = iface.index();
            entry.name = iface.name();
            // Just the first address is kept, so interfaceIndexFor matches on that one. An
            // interface without addresses stays in the list with an empty firstAddress, which that
            // search skips.
            const QList<QNetworkAddressEntry> addresses = iface.addressEntries();
            if (!addresses.isEmpty())
                entry.firstAddress = addresses.first().ip().toString();
            list << entry;
        }
        return list;
    };
    // Returns 0 when the entry was called, 1 when the library did not load and 2 when it has no
    // such entry; startWifiConnect turns 1 and 2 into messages. What the entry itself returns is
    // dropped, so 0 does not mean that the camera answered.
    tools.callWifiLibrary = [](const QByteArray &address) {
        QLibrary library(QStringLiteral("Brisel.dll"));
        if (!library.load()) {
            // With the bare name QLibrary tries the platform's own prefix and suffix, for example
            // libBrisel.so on Linux.
            library.setFileName(QStringLiteral("Brisel"));
            if (!library.load())
                return 1;
        }
        using ParamSet = int (*)(const char *);
        auto entry = reinterpret_cast<ParamSet>(library.resolve("ftr_param_set"));
        int result = 2;
        if (entry) {
            entry(address.constData());
            result = 0;
        }
        library.unload();
        return result;
    };
    return tools;
}

}  // namespace pictor

// Clears the screen for a sibling program first and starts it last, so a failed start has to be
// undone. The steps are: leave the mode, hide the window, close the camera, enter desktop mode,
// start the program.
void NavigationDialog::handOver(QPushButton *button, const QString &fileName)
{
    // Must come first: a refusal here returns before the mode, the window or the camera has been
    // touched.
    if (!mayLeave(button))
        return;
    leaveCurrentMode();
    // The checked state also records that this hand-over is still the current mode; the handler
    // set below tests it before it brings the live view back.
    button->setChecked(true);
    QWidget *window = host_->mainWindow();
    if (window)
        window->hide();
    host_->closeCurrentCamera();
    host_->enterDesktopMode();
    if (window)
        window->hide();
    host_->setPointerBarShown(false);

    const QString title = window ? window->windowTitle() : QString();
    const QString folder = tools_.programFolder.isEmpty() ? platform::programDir() : tools_.programFolder;
    // When the program ends on its own, the live view comes back, unless the
    // user has gone to another mode meanwhile.
    QPointer<QPushButton> handedTo = button;
    // Set before start(), so a program that ends at once is still noticed. The QPointer turns null
    // if the button is deleted in the meantime, and the zero timer runs backToCamera from the
    // event loop rather than inside the hand-over's own callback.
    handover_->setChildEndedHandler([this, handedTo] {
        if (handedTo && handedTo->isChecked())
            QTimer::singleShot(0, this, &NavigationDialog::backToCamera);
    });
    const pictor::HelperHandover::StartResult result = handover_->start(folder, fileName, title);
    if (result == pictor::HelperHandover::StartResult::Started)
        return;
    QString text;
    switch (result) {
    case pictor::HelperHandover::StartResult::PreviousStillRunning:
        text = tr("The program started before is still running, please close it first!");
        break;
    case pictor::HelperHandover::StartResult::NotFound:
        text = tr("Can't find the program ") + fileName;
        break;
    default:
        text = tr("Can't start the program ") + fileName;
        break;
    }
    qCDebug(lcPictor) << "hand-over failed:" << fileName << int(result);
    host_->prompter().warning(this, tr("Warnning"), text);
    // The window is hidden and the camera closed by now, so without this call a failed start would
    // leave the user without the live view.
    backToCamera();
}

void NavigationDialog::on_btnScanner_clicked()
{
    handOver(ui->btnScanner, QStringLiteral("scrvhost.dll"));
}

void NavigationDialog::on_btnMarking_clicked()
{
    handOver(ui->btnMarking, QStringLiteral("qzmkhost.dll"));
}

void NavigationDialog::ToggleDesktop()
{
    platform::DesktopWindows *desktop = host_ ? host_->desktop() : nullptr;
    if (!desktop || !desktop->toggleShowingDesktop())
        qCDebug(lcPictor) << "ToggleDesktop: the desktop cannot be shown here";
}

QString NavigationDialog::ReadUserRegString(const QString &subKey, const QString &name) const
{
    // A null host gives the search a null store, and the result is then an empty string, the same
    // as the search gives without a registry.
    return pictor::navigation::PresentationProgramSearch(host_ ? host_->registry() : nullptr)
        .readUserString(subKey, name);
}

QString NavigationDialog::ReadMachineRegString(const QString &subKey, const QString &name) const
{
    return pictor::navigation::PresentationProgramSearch(host_ ? host_->registry() : nullptr)
        .readMachineString(subKey, name);
}

// Looks for an open PowerPoint window first, then for an installed program to start. The mode
// changes after one of the two has worked; otherwise the user gets the warning and the mode
// buttons are not switched.
void NavigationDialog::on_btnPPT_clicked()
{
    // The click checked the button: its marker waits until the mode is on,
    // so the panel never shows two modes while the program is looked for.
    ui->btnPPT->setChecked(false);
    if (!mayLeave(nullptr))
        return;
    HideWhiteBoardWin();
    Close3thApp();

    bool ready = false;
    platform::DesktopWindows *desktop = host_->desktop();
    if (desktop) {
        // A window that is already open is restored instead of starting the program again. An id
        // of zero means that none was found. Just "powerpoint" is looked for here, while
        // checkPresentation accepts the titles of other programs as well.
        if (const platform::WindowId id = desktop->findContains(QStringLiteral("powerpoint"), Qt::CaseInsensitive)) {
            desktop->restoreMaximised(id);
            ready = true;
        }
    }
    if (!ready) {
        const pictor::navigation::PresentationProgramSearch search(host_->registry(), tools_.fileExists,
                                                                   tools_.findOnPath);
        const pictor::navigation::ProgramStart program = search.find();
        if (program.isValid()) {
            // Success means that the process was started, not that its window came up;
            // watchPresentation follows that up.
            ready = tools_.startDetached(program.program, program.arguments);
            if (!ready)
                qCDebug(lcPictor) << "on_btnPPT_clicked: failed to start" << program.program;
            else
                watchPresentation(program.program);
        }
    }
    if (!ready) {
        ui->btnPPT->setChecked(false);
        host_->prompter().warning(this, QStringLiteral("Warning"),
                                  QStringLiteral("Can't find PowerPoint software, Please install it first!"),
                                  QMessageBox::Ok);
        return;
    }
    UncheckModeButtons();
    ui->btnPPT->setChecked(true);
    host_->enterPresentationMode();
    activateWindow();
}

// A second start while the watch is running replaces the program name and restarts the clock, so
// the full waiting time counts from the latest start.
void NavigationDialog::watchPresentation(const QString &program)
{
    platform::DesktopWindows *desktop = host_ ? host_->desktop() : nullptr;
    if (!desktop || !desktop->isSupported())
        return;  // nothing to look for its window with
    presentationProgram_ = program;
    presentationClock_.start();
    // The connection is made again at each new watch; UniqueConnection keeps it single, otherwise
    // one tick would run checkPresentation several times.
    if (!presentationWatch_.isActive()) {
        connect(&presentationWatch_, &QTimer::timeout, this, &NavigationDialog::checkPresentation,
                Qt::UniqueConnection);
        presentationWatch_.start(250);
    }
}

// Ends the watch in one of three ways: there is no desktop to ask, a window with a presentation
// title exists, or the waiting time is used up. Until then each tick returns and leaves the timer
// running.
void NavigationDialog::checkPresentation()
{
    platform::DesktopWindows *desktop = host_ ? host_->desktop() : nullptr;
    if (!desktop) {
        presentationWatch_.stop();
        return;
    }
    for (const platform::WindowId id : desktop->topLevelWindows())
        if (pictor::navigation::isPresentationWindowTitle(desktop->title(id))) {
            presentationWatch_.stop();
            return;
        }
    if (presentationClock_.elapsed() < presentationWaitMs_)
        return;
    // Stopped before the notice, which does not block: a timer left running would raise the same
    // notice again 250 ms later.
    presentationWatch_.stop();
    // Not waited for: the live view and the panel keep working while it
    // shows, and it stays clear of the panel, which stays on top. Owned by
    // the main window, as the panel is: it stays above the window as the
    // panel does.
    QWidget *owner = host_->mainWindow() ? host_->mainWindow() : this;
    // Dividing by 1000.0 keeps fractions, so a wait of 2500 ms is shown as 2.5 seconds.
    host_->prompter().notifyWarning(owner, tr("Warning"),
                                    tr("The presentation program %1 did not open within %2 seconds.")
                                        .arg(QFileInfo(presentationProgram_).fileName())
                                        .arg(presentationWaitMs_ / 1000.0),
                                    frameGeometry());
}

QString NavigationDialog::FindInterfaceIndex(const QString &prefix)
{
    return pictor::navigation::interfaceIndexFor(prefix, tools_.interfaces());
}

// Sets a host route to the camera, then passes its address to the library. The library is called
// even when no interface matched or the route command failed; those cases are just logged.
void NavigationDialog::startWifiConnect()
{
    Close3thApp();
    const QString address = QStringLiteral("10.10.10.254");
    const QList<pictor::navigation::InterfaceAddress> interfaces = tools_.interfaces();
    const QString index = pictor::navigation::interfaceIndexFor(QStringLiteral("10.10.10."), interfaces);
    const QStringList arguments =
        pictor::navigation::hostRouteArguments(address, pictor::navigation::interfaceNameFor(index, interfaces));
    if (arguments.isEmpty()) {
        qCDebug(lcPictor) << "startWifiConnect: no network interface on 10.10.10.";
    } else {
        QByteArray output;
        // The true branch also covers an ip command that ended with an error; its message is then
        // in the logged output.
        if (tools_.runCommand(QStringLiteral("ip"), arguments, &output))
            qCDebug(lcPictor) << output;
        else
            qCDebug(lcPictor) << "Failed to start";
    }
    const int result = tools_.callWifiLibrary(address.toLatin1());
    if (result == 1)
        host_->prompter().warning(this, tr("Error"), tr("No Brisel.dll file!"));
    else if (result == 2)
        host_->prompter().warning(this, tr("Error"), tr("Brisel.dll has no entry ftr_param_set!"));
}
