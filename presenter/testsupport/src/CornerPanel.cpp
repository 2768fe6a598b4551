/*
 * Puts a small always-on-top panel in the corner of the work area and checks that the program's
 * own windows stay out from under it. The panel reserves a strip of the screen, and clearOfPanel
 * then compares places as the X server reports them, so it needs a panel that has been shown.
 */
#include "suite_testsupport/CornerPanel.h"

#include "suite_testsupport/OtherProgram.h"
#include "suite_testsupport/TestSupport.h"

#include "platform/DesktopPanel.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace suite_test {

namespace {

QString placeText(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

std::unique_ptr<QWidget> showCornerPanel()
{
    auto panel = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel->setObjectName(QStringLiteral("cornerPanel"));
    auto *column = new QVBoxLayout(panel.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const char *text : {"Hide", "Settings", "Capture", "PPT", "Record", "Scanner", "Compare", "Presenter",
                             "Desktop", "Exit", "Menu"})
        column->addWidget(new QPushButton(QLatin1String(text)));
    panel->setFixedSize(64, 330);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // In a 1920 x 1040 work area starting at (0,0), the 64 x 330 panel goes to (1856,710).
    panel->move(available.width() - panel->width(), available.height() - panel->height());
    platform::markAsDesktopPanel(panel.get());
    platform::reserveScreenStrip(panel.get());
    panel->show();
    return panel;
}

bool clearOfPanel(QWidget *panel, QWidget *shown, QString *why)
{
    // Declared outside the condition so that the failure text reports the places from the last
    // round of polling.
    QRect frame, place;
    QStringList under;
    const bool clear = waitFor(
        [&] {
            frame = nativeWindowOnScreen(panel->internalWinId());
            place = shown ? widgetOnScreen(shown) : QRect();
            under = controlsOver(frame, panel);
            // An empty frame intersects nothing and would pass the other checks, so an unmapped
            // panel has to be ruled out first.
            return !frame.isEmpty() && (!shown || (!place.isEmpty() && !place.intersects(frame))) && under.isEmpty();
        },
        20000);
    if (!clear && why)
        *why = QStringLiteral("panel at %1; %2 at %3; controls under it: %4")
                   .arg(placeText(frame), shown ? shown->objectName() : QString(), placeText(place),
                        under.join(QStringLiteral(", ")));
    return clear;
}

}  // namespace suite_test
