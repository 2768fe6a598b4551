// Windows the navigation panel opens over the live view, by real clicks
// through the X server, with and without a compositing manager: the
// record-area chooser lets the live picture show through it (also at Full
// Screen) with a readable "Rec Audio"; the warning that a started
// presentation program showed no window leaves Pictor working, shows its OK
// and stands clear of the panel.
#include "pictor/DiagramScene.h"
#include "pictor/MainWindow.h"
#include "pictor/ModeTables.h"
#include "pictor/NavigationDialog.h"
#include "pictor/QMyView.h"
#include "pictor/RecordAreaRules.h"
#include "pictor/RecordSelectDialog.h"

#include "presenter/Translators.h"
#include "presenter/WorkModes.h"

#include "ClickRoad.h"
#include "LivePictor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace pictor_test;
using namespace road::live;

namespace {

// The program's own style sheet, as it sets it at its start, for the life of
// this object.
class ProgramStyle {
public:
    ProgramStyle() : saved_(qApp->styleSheet())
    {
        qApp->setStyleSheet(QString::fromUtf8(presenter::readWholeFile(QStringLiteral(":main.qss"))));
    }
    ~ProgramStyle() { qApp->setStyleSheet(saved_); }
    bool isSet() const { return !qApp->styleSheet().isEmpty(); }

private:
    QString saved_;
};

bool nearDesk(const QColor &c)
{
    return qAbs(c.red() - kDesk.red()) < 40 && qAbs(c.green() - kDesk.green()) < 40 &&
           qAbs(c.blue() - kDesk.blue()) < 40;
}

// The share of `area` (screen coordinates) of a grab that shows the desk.
double deskShare(const QImage &shot, const QRect &area)
{
    const QRect r = area.intersected(shot.rect());
    int desk = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); y += 3)
        for (int x = r.left(); x <= r.right(); x += 3, ++all)
            desk += nearDesk(shot.pixelColor(x, y));
    return all ? double(desk) / all : 0;
}

// Relative luminance of an sRGB colour.
double luminance(const QColor &c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

// The contrast of a text on the screen: its most frequent colour (the
// ground) against the colour farthest from it in luminance (the letters).
double textContrast(const QImage &shot, const QRect &area)
{
    const QRect r = area.intersected(shot.rect());
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000u];
    if (counts.empty())
        return 0;
    const QRgb ground = std::max_element(counts.begin(), counts.end(), [](const auto &a, const auto &b) {
                            return a.second < b.second;
                        })->first;
    const double g = luminance(QColor(ground));
    double best = 1;
    for (const auto &entry : counts) {
        const double l = luminance(QColor(entry.first));
        best = std::max(best, (std::max(l, g) + 0.05) / (std::min(l, g) + 0.05));
    }
    return best;
}

// The label part of a check box on the screen.
QRect checkBoxText(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect local = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    return QRect(box->mapToGlobal(local.topLeft()), local.size());
}

class PanelWindowsRoad : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(PanelWindowsRoad, RecordAreaChooserLetsTheLivePictureShowThrough)
{
    ProgramStyle style;
    ASSERT_TRUE(style.isSet());
    Pictor pictor(GetParam(), true);
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(GetParam());
    NavigationDialog *panel = namedChild<NavigationDialog>(&w, "navigationPanel");
    auto *chooser = qobject_cast<RecordSelectDialog *>(panel->recordDialog());
    ASSERT_NE(chooser, nullptr);
    Ui_RecordSelectDialog *form = chooser->form();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The chooser's middle, away from its edges and button row.
    const auto middle = [chooser] {
        const int g = pictor::kRecordGripSize;
        return chooser->geometry().adjusted(g + 10, g + 10, -g - 10, -(chooser->form()->pushButton->height() + g + 12));
    };
    QImage shot;
    double contrast = 0;
    QString finalShot;

    road::Script script(30000);
    script.onFailure = [&] { saveGrab(screenShot(), QStringLiteral("panel_road_chooser_failure_") + tag); };
    script.add(
        "the chooser shows its buttons",
        [&] {
            if (!chooser->isVisible() || !road::showsAt(form->pushButton, form->pushButton->mapToGlobal(
                                                                               form->pushButton->rect().center())))
                return false;
            shot = screenShot();
            return road::shownShare(shot, form->pushButton) > 0.9;
        },
        [&] {
            contrast = textContrast(shot, checkBoxText(form->checkBoxRecAudio));
            return true;
        });
    script.add(
        "the live picture shows through its middle",
        [&] {
            shot = screenShot();
            return deskShare(shot, middle()) > 0.3;
        },
        [&] {
            saveGrab(shot, QStringLiteral("panel_road_chooser_") + tag);
            return true;
        });
    script.add("Full Screen", [] { return true; }, [&] { return realClick(form->pushButton_6); });
    script.add(
        "the whole screen shows through, the panel too",
        [&] {
            if (chooser->geometry() != screen)
                return false;
            shot = screenShot();
            // The chooser's edge band may cover the panel's outer edge.
            return deskShare(shot, middle()) > 0.3 && road::shownShare(shot, panel->getUi()->btnVisualizor) > 0.5;
        },
        [&] {
            finalShot = saveGrab(shot, QStringLiteral("panel_road_chooser_full_screen_") + tag);
            return true;
        });
    script.add("Close", [] { return true; }, [&] { return realClick(form->pushButton_2); });
    script.start();
    ASSERT_TRUE(realClick(panel->getUi()->btnRecordVideo)) << road::under(panel->getUi()->btnRecordVideo);
    ASSERT_TRUE(waitFor([&] { return script.finished(); }, 150000));
    EXPECT_TRUE(script.failure().isEmpty()) << script.failure().toStdString();
    EXPECT_FALSE(finalShot.isEmpty());
    // "Rec Audio" reads well on the chooser's dark ground.
    EXPECT_GE(contrast, 4.5);
    EXPECT_TRUE(waitFor([&] { return !chooser->isVisible(); }));
}

TEST_P(PanelWindowsRoad, LatePresentationWarningLeavesPictorWorking)
{
    // A presentation program that starts and ends without a window.
    QTemporaryDir bin;
    const QString program = bin.filePath(QStringLiteral("libreoffice"));
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
    }
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ScopedEnv path("PATH", QFile::encodeName(bin.path()) + ':' + qgetenv("PATH"));

    Pictor pictor(GetParam(), true);
    ASSERT_NO_FATAL_FAILURE(pictor.start());
    MainWindow &w = *pictor.window;
    const QString tag = screenTag(GetParam());
    pictor.live.fakes.prompter.showNotices(true);
    NavigationDialog *panel = namedChild<NavigationDialog>(&w, "navigationPanel");
    panel->setPresentationWait(1500);

    ASSERT_TRUE(realClick(panel->getUi()->btnPPT)) << road::under(panel->getUi()->btnPPT);
    ASSERT_TRUE(waitFor([&] { return w.currentWorkMode() == presenter::PresentationMode; }, 10000));
    QMessageBox *box = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(top); b && b->isVisible())
                box = b;
        return box != nullptr;
    }, 20000)) << "no warning";
    EXPECT_TRUE(box->text().contains(QStringLiteral("did not open within 1.5 seconds"))) << box->text().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    // Its OK shows, drawn, the box lies inside the screen and clear of the panel.
    EXPECT_TRUE(road::waitShown(ok, ok->rect().center())) << road::under(ok);
    EXPECT_TRUE(waitFor([&] { return road::shownShare(screenShot(), ok) > 0.9; }, 10000));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(waitFor([&] { return screen.contains(box->frameGeometry()); }, 5000))
        << box->frameGeometry().x() << "," << box->frameGeometry().y();
    EXPECT_FALSE(box->frameGeometry().intersects(panel->frameGeometry()));
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("panel_road_late_warning_") + tag).isEmpty());

    // While it shows, the panel takes clicks: "Presenter" brings the live
    // view back, and its picture moves on the screen.
    QPushButton *presenter = panel->getUi()->btnVisualizor;
    ASSERT_NO_FATAL_FAILURE(presenterBringsLiveViewBack(w, presenter));
    QWidget *live = w.activeView()->viewport();
    const QRect liveArea(live->mapToGlobal(QPoint(0, 0)), live->size());
    const QImage first = screenShot().copy(liveArea);
    EXPECT_TRUE(waitFor([&] { return screenShot().copy(liveArea) != first; }, 20000));
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(waitFor([&] { return road::shownShare(screenShot(), ok) > 0.9; }, 10000)) << "the warning went under";
    EXPECT_FALSE(saveGrab(screenShot(), QStringLiteral("panel_road_late_warning_live_") + tag).isEmpty());

    // OK closes it.
    ASSERT_TRUE(realClick(ok)) << road::under(ok);
    EXPECT_TRUE(waitFor([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(top) && top->isVisible())
                return false;
        return true;
    }, 10000));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, PanelWindowsRoad, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("OpenboxWithXcompmgr") : std::string("OpenboxAlone");
                         });
