// The unwired shell components: title bar, video-source form, default Wi-Fi
// dialog, cross-thread picture widget, test dialog, dock and graphics proxy.
#include "pictor/DefaultWifiDlg.h"
#include "pictor/DialogTest.h"
#include "pictor/DockWidget.h"
#include "pictor/NetworkListProvider.h"
#include "pictor/SDLRenderer2.h"
#include "pictor/TitleBar.h"
#include "pictor/Ui_dlgIPSelect.h"
#include "pictor/WebViewContainer.h"
#include "pictor_testsupport/PictorTestSupport.h"

#include "platform/UserFolders.h"

#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace pictor_test;

namespace {

// The hint is 46 by 20 for a horizontal bar and swaps to 20 by 46 once the dock carries the
// vertical title bar feature. The bar takes the direction from its parent dock at the time of the
// call, so no notification is needed after setFeatures.
TEST(TitleBar, MinimumSizeFollowsTheDocksTitleBarDirection)
{
    QDockWidget dock;
    auto *bar = new TitleBar(QStringLiteral("Folders"), &dock);
    dock.setTitleBarWidget(bar);
    EXPECT_EQ(bar->minimumSizeHint(), QSize(46, 20));
    EXPECT_EQ(bar->sizeHint(), QSize(46, 20));
    // Or-ing keeps the features the dock already had.
    dock.setFeatures(dock.features() | QDockWidget::DockWidgetVerticalTitleBar);
    EXPECT_EQ(bar->minimumSizeHint(), QSize(20, 46));
    EXPECT_EQ(bar->sizeHint(), QSize(20, 46));

    // Vertical: the title runs upwards along the left edge.
    dock.resize(200, 150);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock, 30000));
    EXPECT_EQ(bar->width(), 20);
    EXPECT_FALSE(saveGrab(dock.grab().toImage(), QStringLiteral("pictor_title_bar_vertical")).isEmpty());

    // Without a parent dock there is no direction to read, and the horizontal size applies.
    TitleBar loose(QStringLiteral("x"), nullptr);
    EXPECT_EQ(loose.minimumSizeHint(), QSize(46, 20));
}

// Delivers a buttonless move straight to the widget, in its own coordinates. sendEvent returns
// after handling, so the hover state can be checked at once, without a real pointer.
void hover(QWidget *widget, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Sends the press without a release: the title bar's buttons act on the press alone.
void press(QWidget *widget, QPoint pos)
{
    QMouseEvent event(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(TitleBar, PaintsItsButtonsAndTheyCloseAndToggle)
{
    QDockWidget dock;
    auto *bar = new TitleBar(QStringLiteral("Folders"), &dock);
    dock.setTitleBarWidget(bar);
    dock.resize(300, 200);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock, 30000));

    QImage image(bar->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    bar->render(&image);
    EXPECT_FALSE(bar->closeRect().isNull());
    // QRect::right() is the last column inside the rectangle, hence the extra 1. In a bar 300 wide
    // the button would end at column 289, leaving 290 to 299 as the margin of 10.
    EXPECT_EQ(bar->closeRect().right(), bar->width() - 10 - 1);
    // The background colour around the title.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(QStringLiteral("#d1c7b7")));
    // The centre of this rectangle is the target of the moves and presses below, so an empty one
    // ends the test here.
    ASSERT_FALSE(bar->autoHideRect().isEmpty());
    EXPECT_FALSE(saveGrab(dock.grab().toImage(), QStringLiteral("pictor_title_bar")).isEmpty());

    hover(bar, bar->autoHideRect().center());
    EXPECT_TRUE(bar->autoHideHovered());
    EXPECT_FALSE(bar->closeHovered());
    press(bar, bar->autoHideRect().center());
    EXPECT_TRUE(bar->autoHide());
    // The press also clears the hover mark, although no leave event was sent.
    EXPECT_FALSE(bar->autoHideHovered());
    press(bar, bar->autoHideRect().center());
    EXPECT_FALSE(bar->autoHide());

    hover(bar, bar->closeRect().center());
    EXPECT_TRUE(bar->closeHovered());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bar, &leave);
    EXPECT_FALSE(bar->closeHovered());
    // The bar closes the dock it belongs to, not just itself.
    press(bar, bar->closeRect().center());
    EXPECT_FALSE(dock.isVisible());
}

TEST(DlgIPSelect, StylesTheDialogItIsGiven)
{
    QDialog dialog;
    Ui_dlgIPSelect form;
    form.setupUi(&dialog);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgIPSelect"));
    EXPECT_EQ(dialog.size(), QSize(686, 280));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择视频源"));
    EXPECT_EQ(dialog.styleSheet(), QStringLiteral("background-color: rgb(188, 188, 188);"));
    EXPECT_FALSE(dialog.isSizeGripEnabled());
    // Covers the disabled and inactive groups as well, so the dialog keeps its grey in those
    // states.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
            EXPECT_EQ(dialog.palette().color(group, role), QColor(188, 188, 188));

    QDialog named;
    // setupUi names a dialog only if it has no name yet; one set beforehand survives.
    named.setObjectName(QStringLiteral("mine"));
    form.setupUi(&named);
    EXPECT_EQ(named.objectName(), QStringLiteral("mine"));
}

// Hands out a fixed list and counts the requests. The dialog holds a pointer to it, so the tests
// declare it first and it outlives the dialog.
class FakeNetworks : public pictor::NetworkListProvider {
public:
    QList<pictor::WifiNetwork> list;
    int calls = 0;
    QList<pictor::WifiNetwork> networks() override
    {
        ++calls;
        return list;
    }
};

// The INI file as text, read without QSettings.
QString iniText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives a null string, so a missing file fails the callers' text
    // checks.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

TEST(DefaultWifiDlg, OkWritesTheChosenNetwork)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ptdeamonset.ini"));
    FakeNetworks networks;
    networks.list = {{QStringLiteral("Office"), 80}, {QStringLiteral("Lab 2"), 40}, {QStringLiteral("Café"), 10}};
    defaultWifiDlg dialog(nullptr, Qt::WindowFlags(), &networks, path);
    // The constructor asks for the networks, once, so the list has to be filled before the dialog
    // is created.
    EXPECT_EQ(networks.calls, 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("set default wifi"));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    ASSERT_EQ(dialog.networkCombo()->count(), 3);
    EXPECT_EQ(dialog.networkCombo()->itemText(2), QStringLiteral("Café"));
    dialog.show();
    // Picks an entry other than the first, so the file shows the choice and not a default.
    dialog.networkCombo()->setCurrentIndex(1);
    EXPECT_FALSE(saveGrab(dialog.grab().toImage(), QStringLiteral("pictor_default_wifi_dialog")).isEmpty());
    dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    EXPECT_FALSE(dialog.isVisible());
    const QString text = iniText(path);
    // Qt's INI writer keeps a group named "general" as "[%General]".
    EXPECT_TRUE(text.startsWith(QStringLiteral("[%General]\n"))) << text.toStdString();
    // The line breaks on both sides pin the whole line: a longer key or a quoted value would not
    // match.
    EXPECT_TRUE(text.contains(QStringLiteral("\ndefaultwifiname=Lab 2\n"))) << text.toStdString();
    // Masks out the two read bits and expects neither: group and others may not read the file.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST(DefaultWifiDlg, NoWirelessInterfaceWritesAnEmptyName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ptdeamonset.ini"));
    pictor::NoNetworkList none;
    defaultWifiDlg dialog(nullptr, Qt::WindowFlags(), &none, path);
    EXPECT_EQ(dialog.networkCombo()->count(), 0);
    // Calls the slot directly. With an empty list the key is still written, with nothing after the
    // equals sign.
    dialog.onClose();
    const QString text = iniText(path);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[%General]\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\ndefaultwifiname=\n"))) << text.toStdString();
    // A single equals sign means a single key in the file.
    EXPECT_EQ(text.count(QLatin1Char('=')), 1) << text.toStdString();
}

TEST(DefaultWifiDlg, TheSettingsFileLivesInTheUsersConfigFolder)
{
    TempUserFolders folders;
    FakeNetworks networks;
    networks.list = {{QStringLiteral("Home"), 70}};
    // No path is passed, so the dialog works out its own. The temporary folders must exist by
    // then, or the user's real settings would be written.
    defaultWifiDlg dialog(nullptr, Qt::WindowFlags(), &networks);
    EXPECT_EQ(dialog.settingsFile(), platform::configFile(QStringLiteral("ptdeamonset.ini")));
    EXPECT_TRUE(dialog.settingsFile().startsWith(folders.root()));
    dialog.onClose();
    EXPECT_TRUE(iniText(dialog.settingsFile()).contains(QStringLiteral("defaultwifiname=Home")));
}

QImage solid(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The widget painted into an image that starts all white.
QImage paint(SDLRenderer2 &widget)
{
    QImage out(widget.size(), QImage::Format_ARGB32);
    out.fill(Qt::white);
    // The empty flags leave out the window background that render() draws by default, so a pixel
    // stays white unless the widget's own painting covers it.
    widget.render(&out, QPoint(), QRegion(), QWidget::RenderFlags());
    return out;
}

TEST(SDLRenderer2, NothingSetPaintsNothing)
{
    SDLRenderer2 widget(3);
    widget.resize(40, 30);
    const QImage out = paint(widget);
    EXPECT_EQ(out, solid(40, 30, Qt::white));
}

TEST(SDLRenderer2, FrozenPaintsTheCopyLivePaintsTheCurrentPictureScaled)
{
    SDLRenderer2 widget(1);
    widget.resize(40, 30);
    // 4 by 3 and 40 by 30 have the same proportions, so the scaled picture reaches both opposite
    // corners.
    widget.setPicture(solid(4, 3, Qt::red));
    QImage out = paint(widget);
    EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(39, 29), QColor(Qt::red));

    widget.setFrozen(true);
    EXPECT_TRUE(widget.isFrozen());
    // A picture set while frozen is kept but not shown; it appears once the freeze is lifted,
    // without being set again.
    widget.setPicture(solid(4, 3, Qt::blue));
    out = paint(widget);
    // The frozen copy in its own size at the top-left, the rest untouched.
    EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(3, 2), QColor(Qt::red));
    // This point lies outside the 4 by 3 copy, which shows that the frozen picture is not scaled
    // up.
    EXPECT_EQ(out.pixelColor(10, 10), QColor(Qt::white));

    widget.setFrozen(false);
    out = paint(widget);
    EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(out.pixelColor(39, 29), QColor(Qt::blue));
}

TEST(SDLRenderer2, APictureFromAnotherThreadAsksForARepaint)
{
    SDLRenderer2 widget(7);
    widget.resize(20, 20);
    QSignalSpy repaint(&widget, SIGNAL(repaintMe()));
    QThread *thread = QThread::create([&] { widget.setPicture(solid(2, 2, Qt::green)); });
    thread->start();
    // Waiting for the thread to end comes before the spy and the widget are read, so the two
    // threads do not overlap, and before the thread object is deleted.
    ASSERT_TRUE(thread->wait(5000));
    delete thread;
    EXPECT_EQ(repaint.count(), 1);
    EXPECT_EQ(paint(widget).pixelColor(10, 10), QColor(Qt::green));

    QSignalSpy clicks(&widget, SIGNAL(sigMouseDoubleClick(int)));
    QTest::mouseDClick(&widget, Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 1);
    // The number given to the constructor comes back as the signal's argument, telling the
    // receiver which widget was clicked.
    EXPECT_EQ(clicks.first().first().toInt(), 7);
}

TEST(SmallComponents, DialogDockAndProxy)
{
    DialogTest dialog;
    EXPECT_EQ(dialog.view().parentWidget(), &dialog);
    EXPECT_EQ(dialog.view().geometry(), QRect(20, 50, 80, 100));
    EXPECT_EQ(dialog.view().styleSheet(), QStringLiteral("QWidget{margin: 0px}"));

    DockWidget dock;
    // Qt stores the opacity in steps of 1/255, so 0.5 comes back as 127/255, about 0.498; hence
    // the tolerance.
    EXPECT_NEAR(dock.windowOpacity(), 0.5, 0.01);

    QGraphicsScene scene;
    auto *proxy = new webViewContainer;
    EXPECT_EQ(proxy->parentItem(), nullptr);
    // The scene takes ownership of the proxy and deletes it.
    scene.addItem(proxy);
    QMimeData data;
    QGraphicsSceneDragDropEvent enter(QEvent::GraphicsSceneDragEnter);
    enter.setMimeData(&data);
    enter.setPossibleActions(Qt::CopyAction | Qt::MoveAction);
    enter.setProposedAction(Qt::CopyAction);
    // Events start out accepted. Ignoring this one, and proposing a copy, means that the
    // acceptance and the move action seen below must come from the proxy's handler.
    enter.ignore();
    scene.sendEvent(proxy, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
}

}  // namespace
