/*
 * Stores a new interface language and starts Pictor so that it comes up in it. A Pictor already
 * running is found through its shared segment, asked to close and waited for before the new one
 * starts.
 */
#include "scanner/LanguageRestart.h"

#include "presenter/Services.h"

#include "platform/DesktopWindows.h"
#include "platform/SuiteInstance.h"
#include "platform/UiLanguage.h"
#include "platform/UserFolders.h"

#include <QDeadlineTimer>
#include <QThread>

namespace scanner {

namespace {
constexpr int kCloseWaitMs = 5000;

// Looks every 20 ms and gives up at the timeout without reporting which of the two happened.
void waitSegmentGone(const QString &key, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (platform::SuiteInstance::isPresent(key) && !deadline.hasExpired())
        QThread::msleep(20);
}
}  // namespace

LanguageRestartResult restartPictorInLanguage(int language, platform::RegistryStore &registry,
                                              platform::DesktopWindows &desktop, presenter::DesktopLauncher &launcher)
{
    LanguageRestartResult result;
    result.stored = platform::writeUiLanguage(registry, language);

    const QString key = QString::fromLatin1(platform::kPictorSegmentKey);
    const QString title = QString::fromUtf8(platform::SuiteInstance::payload(key));
    const qint64 owner = platform::SuiteInstance::ownerPid(key);
    if (!title.isEmpty() && owner > 0) {
        for (const platform::WindowId id : desktop.windowsOfPid(owner)) {
            // Only the window whose title matches the segment's text is asked to close; other
            // windows of that process are left alone.
            if (desktop.title(id) == title) {
                result.pictorAsked = desktop.requestClose(id);
                // The new Pictor would find the old one's segment and end:
                // wait, bounded, for the old one to go.
                if (result.pictorAsked && desktop.waitGone(id, kCloseWaitMs))
                    waitSegmentGone(key, kCloseWaitMs);
                break;
            }
        }
    }

    // Started whether or not the old one went away, after at most two waits of kCloseWaitMs.
    result.startedProgram = platform::siblingProgram(QString::fromLatin1(platform::kPictorExe));
    result.started = launcher.startDetached(result.startedProgram, QStringList());
    return result;
}

}  // namespace scanner
