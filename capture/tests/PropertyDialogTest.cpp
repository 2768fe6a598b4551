#include "ManagerFixture.h"
#include "capture/CameraPropertyDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QTest>

#include <linux/videodev2.h>

using namespace capture;

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "capture_dialog_tests";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

CameraPropertyDialog* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CameraPropertyDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

class DialogTest : public ManagerTest {
protected:
    void SetUp() override
    {
        app();
        ManagerTest::SetUp();
        setPropertyPageOpener(nullptr);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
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
    QTest::keyClick(slider, Qt::Key_PageUp);  // one page step as the user would
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->value(), 2);
    long mn, mx, st, cur, fl, df;
    ASSERT_TRUE(m().readPictureControl(0, 0, mn, mx, st, cur, fl, df));
    EXPECT_EQ(cur, 2);
    slider->setValue(-30);
    ASSERT_TRUE(m().readPictureControl(0, 0, mn, mx, st, cur, fl, df));
    EXPECT_EQ(cur, -30);
    // One editor per control, of the control's kind.
    EXPECT_NE(qobject_cast<QCheckBox*>(d->editorFor(V4L2_CID_FOCUS_AUTO)), nullptr);
    EXPECT_NE(qobject_cast<QComboBox*>(d->editorFor(V4L2_CID_POWER_LINE_FREQUENCY)), nullptr);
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
    long v = 1;
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_FOCUS_AUTO, v));
    EXPECT_EQ(v, 0);
    auto* menu = qobject_cast<QComboBox*>(d->editorFor(V4L2_CID_POWER_LINE_FREQUENCY));
    menu->setCurrentIndex(2);
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_POWER_LINE_FREQUENCY, v));
    EXPECT_EQ(v, 2);
    d->restoreDefaults();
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
    auto* slider = qobject_cast<QSlider*>(d->editorFor(V4L2_CID_CONTRAST));
    slider->setValue(40);  // still works on its own handle
    long v = 0;
    ASSERT_TRUE(VirtualCamera::controlValue(0, V4L2_CID_CONTRAST, v));
    EXPECT_EQ(v, 40);
    VirtualCamera::unplug(0, true);
    QTest::qWait(1200);
    EXPECT_FALSE(slider->isEnabled());
}

TEST_F(DialogTest, PagesOfASlotThatIsNotOpenDoNothing)
{
    m().openPropertyPages(0);
    m().openPropertyPages(-1);
    EXPECT_EQ(openDialog(), nullptr);
    int calls = 0;
    std::string title;
    setPropertyPageOpener([&](std::unique_ptr<CameraControls> c, const std::string& t) {
        calls += c ? 1 : 0;
        title = t;
    });
    ASSERT_TRUE(m().openCamera(0, 640, 480));
    m().openPropertyPages(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(title, "Virtual Document Camera");
    setPropertyPageOpener(nullptr);
}
