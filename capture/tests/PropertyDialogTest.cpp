/*
 * Exercises the camera property dialog against the virtual camera, from the widget down to the
 * control value. A test opens slot 0 through the manager, calls openPropertyPages, finds the
 * resulting dialog among the application's top-level widgets and reaches its editors by V4L2
 * control id. After a widget is moved, the value is read back from the manager or from
 * VirtualCamera, not from the widget, so the check covers the whole path to the device. The
 * fixture makes the QApplication before all else and closes the dialogs before the manager is torn
 * down.
 */
#include "ManagerFixture.h"
#include "capture/CameraPropertyDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <cstdlib>

#include <linux/videodev2.h>

using namespace capture;

namespace {

QApplication& app()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static like the application itself. All tests share the one instance.
    static int argc = 1;
    static char name[] = "capture_dialog_tests";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

CameraPropertyDialog* openDialog()
{
    // Returns the first visible dialog, or null when there is none. With several open, the list
    // order decides which one a test gets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CameraPropertyDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

class DialogTest : public ManagerTest {
protected:
    void SetUp() override
    {
        // Widgets need an application object, so it comes first. Clearing the opener makes
        // openPropertyPages show the real dialog, whatever an earlier test had installed.
        app();
        ManagerTest::SetUp();
        setPropertyPageOpener(nullptr);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        // Deletions put off with deleteLater need an event loop, and none runs between tests.
        // Delivering them here keeps a closed dialog from lasting into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ManagerTest::TearDown();
    }
};

}  // namespace

TEST_F(DialogTest, MovingTheBrightnessSliderChangesTheCameraControl)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    m().openPropertyPages(0);  // returns at once: the dialog is modeless
    CameraPropertyDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->windowTitle(), "Virtual Document Camera");
    auto* slider = qobject_cast<QSlider*>(d->editorFor(V4L2_CID_BRIGHTNESS));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), -64);
    EXPECT_EQ(slider->maximum(), 64);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_PageUp);  // one page step (a tenth of the range) as the user would
    QTest::keyClick(slider, Qt::Key_Right);
    // The sum fits a start at 0, a page step of 13 for the range of 128, and a single step of 1. A
    // change to the virtual camera's brightness range or start value shifts it.
    EXPECT_EQ(slider->value(), 14);
    long mn, mx, st, cur, fl, df;
    ASSERT_TRUE(m().readPictureControl(0, 0, mn, mx, st, cur, fl, df));
    EXPECT_EQ(cur, 14);
    slider->setValue(-30);
    ASSERT_TRUE(m().readPictureControl(0, 0, mn, mx, st, cur, fl, df));
    EXPECT_EQ(cur, -30);
    // One editor per control, of the control's kind.
    EXPECT_NE(qobject_cast<QCheckBox*>(d->editorFor(V4L2_CID_FOCUS_AUTO)), nullptr);
    EXPECT_NE(qobject_cast<QComboBox*>(d->editorFor(V4L2_CID_POWER_LINE_FREQUENCY)), nullptr);
    // Sixteen controls less these twelve sliders leave four for check boxes and menus.
    EXPECT_EQ(d->findChildren<QSlider*>().size(), 12);
}

TEST_F(DialogTest, AutomaticModesDisableTheirManualValue)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    m().openPropertyPages(0);
    CameraPropertyDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    QWidget* focus = d->editorFor(V4L2_CID_FOCUS_ABSOLUTE);
    auto* autoFocus = qobject_cast<QCheckBox*>(d->editorFor(V4L2_CID_FOCUS_AUTO));
    ASSERT_TRUE(focus && autoFocus);
    EXPECT_TRUE(autoFocus->isChecked());
    EXPECT_FALSE(focus->isEnabled());
    autoFocus->click();
    EXPECT_TRUE(focus->isEnabled());
    // Starts at the opposite of the expected value, so that 0 can only come from the camera.
    long v = 1;
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_FOCUS_AUTO, v));
    EXPECT_EQ(v, 0);
    auto* menu = qobject_cast<QComboBox*>(d->editorFor(V4L2_CID_POWER_LINE_FREQUENCY));
    // For this menu the entry's position and the control's value agree: index 2 arrives as 2.
    menu->setCurrentIndex(2);
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_POWER_LINE_FREQUENCY, v));
    EXPECT_EQ(v, 2);
    d->restoreDefaults();
    // The defaults must reach the camera and not just the widgets: the value falls from the 2
    // chosen above to 1.
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_POWER_LINE_FREQUENCY, v));
    EXPECT_EQ(v, 1);
}

TEST_F(DialogTest, DialogOutlivesTheSlotAndGreysOutWhenTheDeviceGoes)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    m().openPropertyPages(0);
    m().openPropertyPages(0);  // every call opens a further dialog
    int dialogs = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) dialogs += qobject_cast<CameraPropertyDialog*>(w) ? 1 : 0;
    EXPECT_EQ(dialogs, 2);
    CameraPropertyDialog* d = openDialog();
    m().stopDevice(0);
    // Stopping the slot closes the manager's use of the camera, yet this dialog must go on
    // working.
    auto* slider = qobject_cast<QSlider*>(d->editorFor(V4L2_CID_CONTRAST));
    slider->setValue(40);  // still works on its own handle
    long v = 0;
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_CONTRAST, v));
    EXPECT_EQ(v, 40);
    // Nothing tells the dialog directly. qWaitFor keeps the event loop turning until the slider is
    // disabled, for up to 30 seconds.
    VirtualCamera::unplug(0, true);
    // The dialog notices on its next look at the device.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !slider->isEnabled(); }, 30000));
}

TEST_F(DialogTest, PagesOfASlotThatIsNotOpenDoNothing)
{
    // Neither a valid slot that is closed nor a negative index may open a dialog or crash.
    m().openPropertyPages(0);
    m().openPropertyPages(-1);
    EXPECT_EQ(openDialog(), nullptr);
    int calls = 0;
    std::string title;
    // An installed opener takes the place of the dialog and becomes the owner of the controls,
    // which are released when the lambda returns. It counts a call only if it was really given
    // controls.
    setPropertyPageOpener([&](std::unique_ptr<CameraControls> c, const std::string& t) {
        calls += c ? 1 : 0;
        title = t;
    });
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    m().openPropertyPages(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(title, "Virtual Document Camera");
    // The opener holds references to calls and title, so it must be gone before they are.
    setPropertyPageOpener(nullptr);
}

namespace {

// The text of the row label of a control's editor.
QLabel* rowLabel(CameraPropertyDialog* d, uint32_t id)
{
    // A row's label is tied to its editor as a buddy. Null means that the control has no row of
    // its own, as with the automatic switches that sit beside their value.
    QWidget* editor = d->editorFor(id);
    for (QLabel* l : d->findChildren<QLabel*>())
        if (l->buddy() == editor) return l;
    return nullptr;
}

}  // namespace

TEST_F(DialogTest, RowsHaveReadableNamesAndSwitchesSitBesideTheirValues)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    m().openPropertyPages(0);
    CameraPropertyDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    // Each entry pairs a manual value with the control that switches it to automatic, and names
    // the one label the two share.
    const struct {
        uint32_t value, automatic;
        const char* label;
    } pairs[] = {{V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO, "Focus"},
                 {V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO, "Exposure"},
                 {V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE, "White balance temperature"}};
    for (const auto& p : pairs) {
        QWidget* value = d->editorFor(p.value);
        QWidget* automatic = d->editorFor(p.automatic);
        ASSERT_TRUE(value && automatic) << p.label;
        EXPECT_EQ(value->parentWidget(), automatic->parentWidget()) << p.label;  // one row
        QLabel* label = rowLabel(d, p.value);
        ASSERT_NE(label, nullptr) << p.label;
        EXPECT_EQ(label->text(), p.label);
        EXPECT_EQ(rowLabel(d, p.automatic), nullptr) << p.label;  // no row of its own
    }
    EXPECT_EQ(qobject_cast<QCheckBox*>(d->editorFor(V4L2_CID_FOCUS_AUTO))->text(), "Auto");
    EXPECT_EQ(d->editorFor(V4L2_CID_FOCUS_AUTO)->accessibleName(), "Automatic focus");
    // Every row label in sentence case, free of the driver's decorations.
    int rows = 0;
    for (QLabel* l : d->findChildren<QLabel*>()) {
        if (!l->buddy()) continue;
        ++rows;
        const QString t = l->text();
        EXPECT_FALSE(t.contains(',') || t.contains('(')) << t.toStdString();
        // Beyond the first letter nothing may be upper case: "White balance temperature" passes,
        // "White Balance Temperature" does not.
        EXPECT_EQ(t.mid(1), t.mid(1).toLower()) << t.toStdString();
    }
    EXPECT_EQ(rows, 13);  // 16 controls, 3 switches in their value's row
    for (QSlider* s : d->findChildren<QSlider*>()) {
        // A page step is a tenth of the range, give or take one: a range of 128 allows 11 to 13.
        // For small ranges max() keeps both bounds at 1, so a range of 5 needs a step of exactly
        // 1.
        const int range = s->maximum() - s->minimum();
        EXPECT_GE(s->pageStep(), std::max(1, range / 10 - 1)) << s->accessibleName().toStdString();
        EXPECT_LE(s->pageStep(), std::max(1, range / 10 + 1)) << s->accessibleName().toStdString();
    }
    // Optional aid for looking at the dialog: with the variable set, a picture of it is saved
    // under that name. Waiting for exposure makes sure the window is on screen first.
    if (const char* out = std::getenv("SUITE_DIALOG_GRAB")) {
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d, 30000));
        d->grab().save(QString::fromLocal8Bit(out));
    }
}

TEST_F(DialogTest, InactiveRowsAreDisabledWithTheirLabelAndValue)
{
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    m().openPropertyPages(0);
    CameraPropertyDialog* d = openDialog();
    ASSERT_NE(d, nullptr);
    QWidget* focus = d->editorFor(V4L2_CID_FOCUS_ABSOLUTE);
    // The label that shows the current number has no buddy, so it is found by its object name,
    // built from the control id.
    auto* value = d->findChild<QLabel*>(QStringLiteral("value_%1").arg(V4L2_CID_FOCUS_ABSOLUTE));
    QLabel* label = rowLabel(d, V4L2_CID_FOCUS_ABSOLUTE);
    auto* autoFocus = qobject_cast<QCheckBox*>(d->editorFor(V4L2_CID_FOCUS_AUTO));
    ASSERT_TRUE(focus && value && label && autoFocus);
    EXPECT_EQ(value->text(), "68");
    EXPECT_FALSE(focus->isEnabled());
    EXPECT_FALSE(value->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    EXPECT_TRUE(autoFocus->isEnabled());  // the switch stays usable
    autoFocus->click();
    EXPECT_TRUE(focus->isEnabled());
    EXPECT_TRUE(value->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    qobject_cast<QSlider*>(focus)->setValue(300);
    EXPECT_EQ(value->text(), "300");
    // The exposure menu switches the exposure value the same way.
    auto* mode = qobject_cast<QComboBox*>(d->editorFor(V4L2_CID_EXPOSURE_AUTO));
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(rowLabel(d, V4L2_CID_EXPOSURE_ABSOLUTE)->isEnabled());
    // The entry is looked up by the V4L2 value stored with it, so its position in the menu does
    // not matter.
    mode->setCurrentIndex(mode->findData(QVariant::fromValue(qlonglong(V4L2_EXPOSURE_MANUAL))));
    EXPECT_TRUE(rowLabel(d, V4L2_CID_EXPOSURE_ABSOLUTE)->isEnabled());
    EXPECT_TRUE(d->editorFor(V4L2_CID_EXPOSURE_ABSOLUTE)->isEnabled());
    // A gone device greys out every row.
    VirtualCamera::unplug(0, true);
    const auto rowsGrey = [&] {
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->buddy() && l->isEnabled()) return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(rowsGrey, 30000));
    // If the wait above ran out, this names each row that is still enabled.
    for (QLabel* l : d->findChildren<QLabel*>())
        if (l->buddy()) {
            EXPECT_FALSE(l->isEnabled()) << l->text().toStdString();
        }
}
