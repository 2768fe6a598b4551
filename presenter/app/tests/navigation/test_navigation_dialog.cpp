/*
 * Checks the navigation side panel against fakes, so no real program, camera, registry or network
 * command is touched. The fixture builds a dialog whose outside calls are replaced by lambdas that
 * append to lists, and a fake host logs what the panel asks of the main window. A test arranges
 * files, registry values or desktop windows, builds the panel, clicks a button, then compares the
 * logs, the checked buttons and the scripted message boxes. Logs are compared as whole ordered
 * lists in many places, so an extra call or a changed order fails a test. Host state and logs last
 * for a whole test, which is why several tests clear them between steps.
 */
#include "FakeNavigation.h"

#include "pictor/NavigationDialog.h"
#include "pictor/NavigationRules.h"

#include "pictor_testsupport/PictorTestSupport.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include <functional>

using navigation_test::FakeHelperProcess;
using navigation_test::FakeNavigationHost;

namespace {

// Nothing is built in SetUp: a test first sets the screen, the files or the host flags it needs
// and then calls build(), because the panel already takes its size and its set of shown buttons
// while it is being built.
class PanelTest : public ::testing::Test {
protected:
    // The saved geometry is a global that collapsing the panel overwrites. Resetting it to a
    // rectangle of negative size, which is not valid, keeps one test's collapse from reaching the
    // next.
    void SetUp() override { pictor::savedPanelGeometry = QRect(0, 0, -1, -1); }
    // Returns a pointer that the fixture still owns. A second call constructs the new panel before
    // the old one is deleted, so tests that build in a loop reset the panel first and never have
    // two alive.
    NavigationDialog *build()
    {
        pictor::NavigationTools tools;
        // The temporary folder stands for the program folder, so makeProgram() decides which
        // companion programs count as installed.
        tools.programFolder = dir.path();
        tools.makeHelperProcess = [this] {
            auto process = std::make_unique<FakeHelperProcess>(host.desktopWindows, events);
            // The pointer is taken before ownership leaves with the return. It gives tests a way
            // to steer the fake process, and it is valid only while the receiver keeps that object
            // alive.
            child = process.get();
            return process;
        };
        tools.startDetached = [this](const QString &program, const QStringList &arguments) {
            // Program and arguments are joined with blanks into one string, so a test compares a
            // plain command line. The true result means the start itself succeeded; whether a
            // window then appears is decided separately by the fake desktop.
            started << (QStringList{program} + arguments).join(QLatin1Char(' '));
            return true;
        };
        tools.openUrl = [this](const QUrl &url) {
            opened << url;
            return true;
        };
        // A name that was not inserted yields an empty string from QMap::value, which is how a
        // program missing from the search path looks here.
        tools.findOnPath = [this](const QString &name) { return onPath.value(name); };
        // The output parameter is left unnamed and untouched, so a caller gets success with no
        // output text.
        tools.runCommand = [this](const QString &program, const QStringList &arguments, QByteArray *) {
            commands << (QStringList{program} + arguments).join(QLatin1Char(' '));
            return true;
        };
        tools.interfaces = [] {
            // One address on interface 3 is enough for the Wi-Fi test: the prefix 10.10.10. finds
            // it and 192.168. does not.
            return QList<pictor::navigation::InterfaceAddress>{{3, QStringLiteral("wlan0"), QStringLiteral("10.10.10.7")}};
        };
        tools.callWifiLibrary = [this](const QByteArray &address) {
            wifiCalls << address;
            return wifiResult;
        };
        // The parent is null because the unique_ptr owns the dialog; a Qt parent would delete it a
        // second time.
        panel = std::make_unique<NavigationDialog>(nullptr, &host, tools);
        panel->handover().setCloseWait(300);
        return panel.get();
    }
    void TearDown() override
    {
        // The panel goes first, while the host and the lists its callbacks write to still exist.
        // The style sheet belongs to the whole application, so leaving it set would change the
        // sizes later tests measure.
        panel.reset();
        qApp->setStyleSheet(QString());
    }
    // The panel shown at 1920x1080 under the suite's style sheet (taken off
    // again at the end of the test).
    void showUnderSuiteStyle()
    {
        // The ASSERT macros here only leave this helper, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, which stops them before they use a
        // panel that was never built.
        QFile style(QStringLiteral(":main.qss"));
        ASSERT_TRUE(style.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
        // Style sheet and screen are both set before build(), since the panel computes its size
        // during construction.
        host.screen = QRect(0, 0, 1920, 1080);
        build();
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), 30000));
    }
    Ui_NavigationDialog *ui() { return panel->getUi(); }
    // Eleven of the sixteen buttons, those whose checked state is tied to a mode. Exit, Settings,
    // Hide, WiFiMode and PIP are left out. The Menu button is in the list but is not checkable, so
    // setChecked() has no effect on it.
    QList<QPushButton *> modeButtons()
    {
        return {ui()->btnCapturePicture, ui()->btnCompare, ui()->btnDesktop,   ui()->btnMenu,
                ui()->btnPPT,            ui()->btnRecordVideo, ui()->btnScanner, ui()->btnVisualizor,
                ui()->btnWhiteBoard,     ui()->btnMarking,  ui()->btnResources};
    }
    // Names come back in the order of modeButtons(). Comparing the result with a one-element list
    // proves two things at once: that button is checked and the other ten are not.
    QStringList checkedModeButtons()
    {
        QStringList names;
        for (QPushButton *b : modeButtons())
            if (b->isChecked())
                names << b->objectName();
        return names;
    }
    // Creates an empty file, with its parent folders, below the program folder. Only the execute
    // permission makes it count as a program; its content is never needed because starts go
    // through the fakes.
    void makeProgram(const QString &relative)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    // Returns the full path. The data is flushed and the file closed when the local QFile goes out
    // of scope. EXPECT is used because ASSERT cannot be used in a function that returns a value.
    QString writeFile(const QString &name)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
        return file.fileName();
    }

    QTemporaryDir dir;
    FakeNavigationHost host;
    // Filled through the fake helper process with entries such as "start scrvhost.dll" and "end
    // <pid>", which lets a test check that one program ended before the next began.
    QStringList events;
    QStringList started;
    QStringList commands;
    QList<QUrl> opened;
    QList<QByteArray> wifiCalls;
    // What the fake Wi-Fi library call returns: 1 leads the panel to report a missing library, 0
    // produces no message.
    int wifiResult = 0;
    QMap<QString, QString> onPath;
    // Does not own the process; it stays null until the panel has asked for one.
    FakeHelperProcess *child = nullptr;
    // Declared last and so destroyed first, before the members its callbacks refer to.
    std::unique_ptr<NavigationDialog> panel;
};

}  // namespace

TEST_F(PanelTest, FormHasSixteenButtonsInTheirRowsWithElevenShown)
{
    build();
    struct Row {
        QPushButton *button;
        int row;
        const char *caption;
        bool checkable, shown;
    };
    // Grid row, caption, checkable, shown. Rows 1, 3 and 8 hold no button, and eleven entries are
    // marked as shown, the number the size test multiplies by the button height.
    const Row rows[] = {
        {ui()->btnExit, 18, "Exit", false, true},          {ui()->btnVisualizor, 14, "Presenter", true, true},
        {ui()->btnAbout, 2, "Settings", false, true},      {ui()->btnWIFI_Switch, 16, "WiFiMode", true, false},
        {ui()->btnWhiteBoard, 15, "Bordane", true, false}, {ui()->btnMain, 0, "Hide", false, true},
        {ui()->btnResources, 4, "Resources", true, false}, {ui()->btnDesktop, 17, "Desktop", true, true},
        {ui()->btnMarking, 9, "Marking", true, false},     {ui()->btnCapturePicture, 5, "Capture", true, true},
        {ui()->btnCompare, 13, "Compare", true, true},     {ui()->btnScanner, 12, "Scanner", true, true},
        {ui()->btnPIP, 6, "PIP", true, true},              {ui()->btnRecordVideo, 11, "Record", true, true},
        {ui()->btnPPT, 10, "PPT", true, true},             {ui()->btnMenu, 7, "Menu", false, false},
    };
    ASSERT_EQ(ui()->buttons().size(), 16);
    for (const Row &r : rows) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        ui()->gridLayout->getItemPosition(ui()->gridLayout->indexOf(r.button), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, r.row) << r.caption;
        EXPECT_EQ(column, 0);
        EXPECT_EQ(r.button->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(r.button->isCheckable(), r.checkable) << r.caption;
        // isHidden() is used rather than isVisible() because the panel has not been shown:
        // isVisible() would be false for each child, while isHidden() is true only for those
        // hidden explicitly.
        EXPECT_EQ(!r.button->isHidden(), r.shown) << r.caption;
    }
    EXPECT_EQ(ui()->gridLayout->spacing(), 0);
    // The two style sheets differ in their last character: one ends in a newline, the other does
    // not. The size test accepts two endings for the same reason, as the font size is appended to
    // whatever text is there.
    EXPECT_TRUE(ui()->btnCapturePicture->styleSheet().endsWith(QLatin1String("255, 255, 255);\n")));
    EXPECT_TRUE(ui()->btnPPT->styleSheet().endsWith(QLatin1String("255, 255, 255);")));
}

TEST_F(PanelTest, SizeFromTheScreenAndTheShownButtonsBeforeAnyShow)
{
    struct Case {
        int width;
        QSize size;
        bool bigFont;
    };
    // Twice the screen width doubles both sides: eleven buttons of 30 pixels give 64 x 330 at
    // 1920, eleven of 60 give 128 x 660 at 3840. Only the larger screen adds the 26 pixel font.
    for (const Case &c : {Case{1920, QSize(64, 330), false}, Case{3840, QSize(128, 660), true}}) {
        // The height follows from 16:9, so 1920 gives 1080 and 3840 gives 2160.
        host.screen = QRect(0, 0, c.width, c.width * 9 / 16);
        build();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(panel->shownButtonCount(), 11);
        EXPECT_EQ(panel->size(), c.size) << c.width;
        EXPECT_EQ(panel->pos(), QPoint(0, 0));
        // Equal minimum and maximum sizes pin the button area, so the layout cannot stretch or
        // squeeze it when the style or a caption changes.
        EXPECT_EQ(ui()->gridLayoutWidget->minimumSize(), c.size);
        EXPECT_EQ(ui()->gridLayoutWidget->maximumSize(), c.size);
        // The comparison runs both ways: on the large screen each button must end with the font
        // size, on the small one none may.
        for (QPushButton *b : ui()->buttons())
            EXPECT_EQ(b->styleSheet().endsWith(QLatin1String("rgb(255, 255, 255);font-size : 26px"))
                          || b->styleSheet().endsWith(QLatin1String("rgb(255, 255, 255);\nfont-size : 26px")),
                      c.bigFont)
                << b->objectName().toStdString();
        panel->show();
        // Shown, every visible button has the same height: 30 or 60 pixels.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get(), 30000));
        EXPECT_EQ(ui()->btnDesktop->height(), c.size.height() / 11);
        // QRect::bottom() is top + height - 1, so a button that fills the panel to its last pixel
        // ends at 329 for a height of 330.
        EXPECT_EQ(ui()->btnExit->geometry().bottom(), c.size.height() - 1);
        EXPECT_FALSE(pictor_test::saveGrab(pictor_test::grab(panel.get()),
                                           QStringLiteral("navigation_panel_%1").arg(c.width))
                         .isEmpty());
        panel.reset();
    }
}

// The marking button is offered when the answer-card program lies runnable
// beside Pictor; the panel then grows by one button.
TEST_F(PanelTest, TheMarkingButtonShowsWhenTheTestProgramIsInstalled)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        bool shown;
        int count;
        QSize size;
    };
    // The cases build on each other in the same folder and must run in this order: the scanner
    // file from the second stays in place, and the folder from the third has to go before the
    // fourth can create a file of that name.
    const Case cases[] = {
        {"nothing installed", [] {}, false, 11, QSize(64, 330)},
        {"only the scanner", [this] { makeProgram(QStringLiteral("scrvhost.dll")); }, false, 11, QSize(64, 330)},
        {"a folder of that name", [this] { QDir(dir.path()).mkpath(QStringLiteral("qzmkhost.dll")); }, false, 11,
         QSize(64, 330)},
        {"installed", [this] {
             // While a folder holds this name the file could not be opened for writing, and
             // makeProgram() would fail.
             QDir(dir.path()).rmdir(QStringLiteral("qzmkhost.dll"));
             makeProgram(QStringLiteral("qzmkhost.dll"));
         },
         true, 12, QSize(64, 360)},
    };
    host.screen = QRect(0, 0, 1920, 1080);
    for (const Case &c : cases) {
        c.arrange();
        build();
        EXPECT_EQ(!ui()->btnMarking->isHidden(), c.shown) << c.what;
        EXPECT_EQ(panel->shownButtonCount(), c.count) << c.what;
        EXPECT_EQ(panel->size(), c.size) << c.what;
        panel.reset();
    }
    // Not runnable: no button.
    QFile program(dir.filePath(QStringLiteral("qzmkhost.dll")));
    // setPermissions() replaces the whole set, so the execute right is gone while the file stays.
    // Existence alone must not bring the button up.
    ASSERT_TRUE(program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    build();
    EXPECT_TRUE(ui()->btnMarking->isHidden());
}

// Under the suite's style sheet every shown caption fits its 64-pixel button.
TEST_F(PanelTest, CaptionsFitTheButtonsUnderTheSuiteStyle)
{
    ASSERT_NO_FATAL_FAILURE(showUnderSuiteStyle());
    for (QPushButton *b : ui()->buttons()) {
        // Hidden buttons take no part in the layout, so their width says nothing about the fit.
        if (b->isHidden())
            continue;
        EXPECT_EQ(b->width(), 64);
        // The size hint is the room the styled caption asks for; anything above the real width
        // would be cut off.
        EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
    }
}

TEST_F(PanelTest, TheCheckedCaptionClearsItsMarkerAndAHoveredButtonDoesNotLookChecked)
{
    ASSERT_NO_FATAL_FAILURE(showUnderSuiteStyle());
    QPushButton *presenter = ui()->btnVisualizor;
    QPushButton *compare = ui()->btnCompare;
    presenter->setChecked(true);
    compare->setChecked(false);
    // The check works on rendered pixels because the marker and the padding come from the style
    // sheet and have no widget geometry of their own. Converting to RGB32 gives pixels that can be
    // read the same way whatever the grab delivered.
    const QImage checked = presenter->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The orange marker's right edge and the caption's left edge (light pixels).
    int markerRight = -1, captionLeft = checked.width();
    for (int y = 0; y < checked.height(); ++y)
        for (int x = 0; x < checked.width(); ++x) {
            const QColor c = QColor::fromRgb(checked.pixel(x, y));
            // Strong red with little green and blue counts as marker, so (240, 130, 40) does. A
            // light pixel with nearly equal red and blue, such as (230, 230, 230), counts as
            // caption. Dark background fits neither test and is skipped.
            if (c.red() > 200 && c.green() < 150 && c.blue() < 90)
                markerRight = std::max(markerRight, x);
            else if (qGray(c.rgb()) > 170 && std::abs(c.red() - c.blue()) < 40)
                captionLeft = std::min(captionLeft, x);
        }
    EXPECT_GE(markerRight, 0) << "no marker";
    EXPECT_GT(captionLeft, markerRight) << "the caption starts under the marker";
    EXPECT_LE(presenter->sizeHint().width(), presenter->width());

    // The pointer over another button lightens it, without the checked face.
    compare->setAttribute(Qt::WA_UnderMouse, true);
    const QImage hovered = compare->grab().toImage().convertToFormat(QImage::Format_RGB32);
    compare->setAttribute(Qt::WA_UnderMouse, false);
    int orange = 0;
    for (int y = 0; y < hovered.height(); ++y)
        for (int x = 0; x < hovered.width(); ++x) {
            const QColor c = QColor::fromRgb(hovered.pixel(x, y));
            if (c.red() > 200 && c.green() < 150 && c.blue() < 90)
                ++orange;
        }
    // The button was unchecked beforehand, so a single marker-coloured pixel could only come from
    // the hover style.
    EXPECT_EQ(orange, 0);
}

TEST_F(PanelTest, EachModeSlotLeavesExactlyItsButtonChecked)
{
    makeProgram(QStringLiteral("scrvhost.dll"));
    makeProgram(QStringLiteral("qzmkhost.dll"));
    // With no Office path in the registry store, this entry is what lets the PPT button find a
    // program instead of warning.
    onPath.insert(QStringLiteral("libreoffice"), QStringLiteral("/usr/bin/libreoffice"));
    build();
    struct Case {
        QPushButton *button;
        std::function<void()> run;
    };
    const Case cases[] = {
        {ui()->btnVisualizor, [this] { ui()->btnVisualizor->click(); }},
        {ui()->btnCompare, [this] { ui()->btnCompare->click(); }},
        {ui()->btnDesktop, [this] { ui()->btnDesktop->click(); }},
        {ui()->btnScanner, [this] { ui()->btnScanner->click(); }},
        {ui()->btnMarking, [this] { ui()->btnMarking->click(); }},
        {ui()->btnPPT, [this] { ui()->btnPPT->click(); }},
        {ui()->btnCapturePicture, [this] { ui()->btnCapturePicture->click(); }},
        {ui()->btnWhiteBoard, [this] { ui()->btnWhiteBoard->click(); }},
        {ui()->btnResources, [this] { ui()->btnResources->click(); }},
    };
    for (const Case &c : cases) {
        // The worst starting point: the other checkable mode buttons are on and the target is off.
        // The click itself toggles the target on, so the slot has to clear the rest. click() also
        // works on buttons that are hidden, such as Bordane and Resources.
        for (QPushButton *b : modeButtons())
            b->setChecked(b != c.button);
        c.run();
        EXPECT_EQ(checkedModeButtons(), QStringList{c.button->objectName()});
    }
    EXPECT_EQ(host.scripted.messages().size(), 0);
}

// With unsaved edits the window asks before each button leaves its mode; a
// Cancel leaves everything as it was, the clicked button unchecked.
TEST_F(PanelTest, EveryModeButtonAsksFirstAndCancelChangesNothing)
{
    makeProgram(QStringLiteral("scrvhost.dll"));
    makeProgram(QStringLiteral("qzmkhost.dll"));
    onPath.insert(QStringLiteral("libreoffice"), QStringLiteral("/usr/bin/libreoffice"));
    build();
    // Makes the host answer that the user stays in the current mode.
    host.staying = true;
    for (QPushButton *button : {ui()->btnVisualizor, ui()->btnCompare, ui()->btnDesktop, ui()->btnScanner,
                                ui()->btnMarking, ui()->btnPPT, ui()->btnCapturePicture, ui()->btnWhiteBoard,
                                ui()->btnResources}) {
        SCOPED_TRACE(button->objectName().toStdString());
        for (QPushButton *b : modeButtons())
            b->setChecked(false);
        host.calls.clear();
        host.window.show();
        // The counter is read before the click so that exactly one question per click can be
        // required, not merely at least one.
        const int asked = host.leaveQuestions;
        button->click();
        EXPECT_EQ(host.leaveQuestions, asked + 1);
        EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(QLatin1Char(',')).toStdString();
        // A click on a checkable button has already checked it when the slot runs, so an empty
        // list shows that the panel took that back.
        EXPECT_EQ(checkedModeButtons(), QStringList());
        EXPECT_TRUE(host.window.isVisible());
        EXPECT_TRUE(started.isEmpty());
    }
    EXPECT_EQ(host.scripted.messages().size(), 0);

    // Answered: the road goes on.
    host.staying = false;
    ui()->btnDesktop->click();
    EXPECT_TRUE(host.calls.contains(QStringLiteral("EnterDesktopMode")));
    EXPECT_EQ(checkedModeButtons(), QStringList{QStringLiteral("btnDesktop")});
}

TEST_F(PanelTest, ASecondClickOnPresenterOrCompareChangesNothing)
{
    build();
    for (QPushButton *button : {ui()->btnVisualizor, ui()->btnCompare}) {
        for (QPushButton *b : modeButtons())
            b->setChecked(false);
        // The click toggles this button off before its slot runs, so the slot has to check it
        // again. Record is checked too, to show that a repeated click does not clear the other
        // buttons.
        button->setChecked(true);
        ui()->btnRecordVideo->setChecked(true);
        host.calls.clear();
        host.window.hide();
        button->click();
        EXPECT_TRUE(button->isChecked());
        EXPECT_TRUE(ui()->btnRecordVideo->isChecked());
        EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(host.window.isHidden());
    }
}

TEST_F(PanelTest, PresenterAndCompareBringTheMainWindowBack)
{
    build();
    host.window.hide();
    host.pointerBarShown = false;
    // A checked Presenter button would make this a second click, which does nothing, so it is
    // unchecked first.
    ui()->btnVisualizor->setChecked(false);
    ui()->btnVisualizor->click();
    EXPECT_EQ(host.calls, QStringList{"Enter_Projection_cameraMode"});
    EXPECT_FALSE(host.window.isHidden());
    EXPECT_TRUE(host.pointerBarShown);

    host.calls.clear();
    host.pointerBarShown = false;
    ui()->btnCompare->click();
    EXPECT_EQ(host.calls, QStringList{"Enter_CompareMode"});
    EXPECT_FALSE(host.window.isHidden());
    EXPECT_TRUE(host.pointerBarShown);
}

TEST_F(PanelTest, CollapseAndExpandRestoreTheGeometryAfterAMove)
{
    build();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), 30000));
    EXPECT_EQ(ui()->btnMain->text(), QStringLiteral("Hide"));
    // Two places are used so that the second round fails if the geometry saved in the first were
    // kept. With the panel at (300, 200), Exit is the last of eleven 30 pixel rows and starts at y
    // = 200 + 300 = 500, where the collapsed panel must appear.
    for (const QPoint &place : {QPoint(300, 200), QPoint(1700, 50)}) {
        panel->move(place);
        const QRect expanded = panel->geometry();
        ASSERT_EQ(expanded.size(), QSize(64, 330));
        const QPoint exitAt = ui()->btnExit->mapToGlobal(QPoint(0, 0));
        ui()->btnMain->click();
        EXPECT_EQ(ui()->btnMain->text(), QStringLiteral("Visualizer"));
        // Collapsed, the panel is exactly one button high and sits where Exit was, so its bottom
        // edge does not move.
        EXPECT_EQ(panel->size(), QSize(64, 30));
        EXPECT_EQ(panel->pos(), exitAt);
        // Saved before shrinking: the expanded rectangle, not the collapsed one, is what the next
        // click restores.
        EXPECT_EQ(pictor::savedPanelGeometry, expanded);
        ui()->btnMain->click();
        EXPECT_EQ(ui()->btnMain->text(), QStringLiteral("Hide"));
        EXPECT_EQ(panel->geometry(), expanded);
    }
}

TEST_F(PanelTest, EscapeNeverClosesThePanel)
{
    build();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), 30000));
    QTest::keyClick(panel.get(), Qt::Key_Escape);
    // Escape reaches a QDialog through reject(), so the direct call covers other ways into the
    // same path.
    panel->reject();
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(PanelTest, ScannerHandOverHidesTheWindowAndStartsTheProgramWithTheTitle)
{
    makeProgram(QStringLiteral("scrvhost.dll"));
    makeProgram(QStringLiteral("qzmkhost.dll"));
    build();
    host.window.show();
    ui()->btnScanner->click();
    // The camera is closed before desktop mode is entered, and the list is compared in order.
    EXPECT_EQ(host.calls, (QStringList{"closeCurrentCamera", "EnterDesktopMode"}));
    EXPECT_TRUE(host.window.isHidden());
    EXPECT_FALSE(host.pointerBarShown);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->programs, QStringList{QDir(dir.path()).absoluteFilePath(QStringLiteral("scrvhost.dll"))});
    EXPECT_EQ(child->argumentLists.value(0), QStringList{"KELVARO Visualizer"});
    EXPECT_EQ(checkedModeButtons(), QStringList{"btnScanner"});

    // The test program next: the scanner's window is closed and the scanner
    // has ended before the test program starts.
    const qint64 scannerPid = child->pid();
    const platform::WindowId scannerWindow = host.desktopWindows.findExact(QStringLiteral("Scanner"));
    child->windowTitle = QStringLiteral("Quizmark");
    ui()->btnMarking->click();
    // The "end" entry between the two starts is the point: the programs never overlap. The desktop
    // log holds just one close request, so the scanner was ended through its window.
    EXPECT_EQ(events, (QStringList{"start scrvhost.dll", QStringLiteral("end %1").arg(scannerPid), "start qzmkhost.dll"}));
    EXPECT_EQ(host.desktopWindows.log(), QStringList{QStringLiteral("close %1").arg(scannerWindow)});
    EXPECT_EQ(checkedModeButtons(), QStringList{"btnMarking"});

    // Back to the camera: the test program is asked to close, the window returns.
    ui()->btnVisualizor->click();
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(host.window.isHidden());
    EXPECT_EQ(host.scripted.messages().size(), 0);
}

TEST_F(PanelTest, ScannerClosedByTheUserBringsTheLiveViewBack)
{
    makeProgram(QStringLiteral("scrvhost.dll"));
    build();
    host.window.show();
    ui()->btnScanner->click();
    ASSERT_TRUE(child);
    ASSERT_TRUE(host.window.isHidden());
    host.calls.clear();
    // The user closes the scanner: the window and its camera come back.
    child->endOnItsOwn();
    // The return to the live view runs from the event loop and not inside endOnItsOwn(), so the
    // test polls for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!host.window.isHidden(), 5000);
    EXPECT_EQ(checkedModeButtons(), QStringList{"btnVisualizor"});
    EXPECT_TRUE(host.calls.contains("Enter_Projection_cameraMode"));

    // Closed for the next program, it brings nothing back.
    makeProgram(QStringLiteral("qzmkhost.dll"));
    ui()->btnScanner->click();
    ASSERT_TRUE(host.window.isHidden());
    child->windowTitle = QStringLiteral("Quizmark");
    ui()->btnMarking->click();
    // A queued return to the live view would run here.
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.window.isHidden());
    EXPECT_EQ(checkedModeButtons(), QStringList{"btnMarking"});
}

TEST_F(PanelTest, AFailedHandOverWarnsAndGoesBackToTheCamera)
{
    makeProgram(QStringLiteral("scrvhost.dll"));
    build();
    struct Case {
        const char *what;
        std::function<void()> arrange;
        QPushButton *button;
    };
    // The order matters: the first case has no marking program on disk, the second makes the start
    // fail, and the third clears that flag, starts the scanner for real and then clicks it again
    // while it refuses to close.
    const Case cases[] = {
        {"missing program", [] {}, ui()->btnMarking},
        {"start fails", [this] { child->failStart = true; }, ui()->btnScanner},
        {"previous refuses to close",
         [this] {
             child->failStart = false;
             child->refuseCloses = 1000;
             ui()->btnScanner->click();
             ASSERT_TRUE(child->isRunning());
         },
         ui()->btnScanner},
    };
    for (const Case &c : cases) {
        c.arrange();
        // Cleared after arrange(), because the third case already performs a hand-over there. The
        // message count is taken at the same point for the same reason.
        host.calls.clear();
        host.window.show();
        const int before = host.scripted.messages().size();
        c.button->click();
        ASSERT_EQ(host.scripted.messages().size(), before + 1) << c.what;
        EXPECT_EQ(host.scripted.messages().last().title, QStringLiteral("Warnning"));
        EXPECT_EQ(checkedModeButtons(), QStringList{"btnVisualizor"}) << c.what;
        EXPECT_FALSE(host.window.isHidden()) << c.what;
        EXPECT_TRUE(host.pointerBarShown);
        // Checked as the last call, since a hand-over may have closed the camera before it failed.
        EXPECT_EQ(host.calls.last(), QStringLiteral("Enter_Projection_cameraMode")) << c.what;
    }
}

TEST_F(PanelTest, PowerPointFromTheSeededStore)
{
    makeProgram(QStringLiteral("Office14/powerpnt.exe"));
    // The stored path ends in a slash and the program name is appended to it, giving
    // Office14/powerpnt.exe. This test uses the Wow6432Node key and later ones the plain key, so
    // both places are covered.
    host.registryStore.seed(platform::Hive::LocalMachine,
                            QStringLiteral("SOFTWARE\\Wow6432Node\\Microsoft\\Office\\14.0\\PowerPoint\\InstallRoot\\"),
                            QStringLiteral("Path"), dir.filePath(QStringLiteral("Office14")) + QLatin1Char('/'));
    build();
    ui()->btnPPT->click();
    EXPECT_EQ(started, QStringList{dir.filePath(QStringLiteral("Office14/powerpnt.exe"))});
    EXPECT_EQ(checkedModeButtons(), QStringList{"btnPPT"});
    EXPECT_EQ(host.calls, QStringList{"EnterPPT"});
    EXPECT_EQ(panel->ReadMachineRegString(
                  QStringLiteral("SOFTWARE\\Wow6432Node\\Microsoft\\Office\\14.0\\PowerPoint\\InstallRoot\\"),
                  QStringLiteral("Path")),
              dir.filePath(QStringLiteral("Office14")) + QLatin1Char('/'));
    // A value that was never stored reads as an empty string.
    EXPECT_EQ(panel->ReadUserRegString(QStringLiteral("Software\\Kingsoft\\Office\\6.0\\common\\"),
                                       QStringLiteral("InstallRoot")),
              QString());
}

TEST_F(PanelTest, AStartedPresentationProgramThatShowsNoWindowIsReported)
{
    makeProgram(QStringLiteral("Office14/powerpnt.exe"));
    host.registryStore.seed(platform::Hive::LocalMachine,
                            QStringLiteral("SOFTWARE\\Microsoft\\Office\\14.0\\PowerPoint\\InstallRoot\\"),
                            QStringLiteral("Path"), dir.filePath(QStringLiteral("Office14/")));
    build();
    // Milliseconds; the message below shows the same value as 500 / 1000 = 0.5 seconds.
    panel->setPresentationWait(500);
    ui()->btnPPT->click();
    ASSERT_EQ(started.size(), 1);
    // The click returns at once and the wait goes on in the event loop, so no message can exist
    // yet.
    EXPECT_TRUE(panel->waitingForPresentation());
    EXPECT_TRUE(host.scripted.messages().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->waitingForPresentation(); }, 10000));
    ASSERT_EQ(host.scripted.messages().size(), 1);
    // Shown without waiting for it, clear of the panel.
    ASSERT_EQ(host.scripted.notices().size(), 1);
    EXPECT_EQ(host.scripted.notices().first().keepClear, panel->frameGeometry());
    EXPECT_EQ(host.scripted.messages().first().title, QStringLiteral("Warning"));
    EXPECT_EQ(host.scripted.messages().first().text,
              QStringLiteral("The presentation program powerpnt.exe did not open within 0.5 seconds."));

    // A window that comes in time ends the wait quietly.
    panel->setPresentationWait(60000);
    ui()->btnPPT->click();
    EXPECT_TRUE(panel->waitingForPresentation());
    // Added after the click: a presentation window that was already open would be brought forward
    // and nothing would be started.
    host.desktopWindows.addWindow(QStringLiteral("Untitled 1 - LibreOffice Impress"), 91);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->waitingForPresentation(); }, 10000));
    EXPECT_EQ(host.scripted.messages().size(), 1);
}

TEST(NavigationRules, PresentationWindowTitles)
{
    for (const char *title : {"Lesson.pptx - PowerPoint", "Untitled 1 - LibreOffice Impress", "WPS Presentation"})
        EXPECT_TRUE(pictor::navigation::isPresentationWindowTitle(QString::fromLatin1(title))) << title;
    // The suite's name is not enough: Writer and Impress share "LibreOffice", and only Impress
    // counts.
    for (const char *title : {"", "Pictor", "report.odt - LibreOffice Writer"})
        EXPECT_FALSE(pictor::navigation::isPresentationWindowTitle(QString::fromLatin1(title))) << title;
}

TEST_F(PanelTest, NoPresentationProgramWarnsAndUnchecks)
{
    build();
    // Shows that the search for a program comes before any change of mode: Presenter stays checked
    // and the host receives no call.
    ui()->btnVisualizor->setChecked(true);
    ui()->btnPPT->click();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(ui()->btnPPT->isChecked());
    EXPECT_TRUE(ui()->btnVisualizor->isChecked());
    EXPECT_TRUE(host.calls.isEmpty());
    ASSERT_EQ(host.scripted.messages().size(), 1);
    const platform::MessageRequest box = host.scripted.messages().first();
    EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
    EXPECT_EQ(box.title, QStringLiteral("Warning"));
    EXPECT_EQ(box.text, QStringLiteral("Can't find PowerPoint software, Please install it first!"));
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.parent, panel.get());
}

TEST_F(PanelTest, ARunningPresentationIsBroughtBackAndNothingStarts)
{
    // An installed program is available, so the empty start list shows a preference for the
    // running one and not a lack of choice.
    makeProgram(QStringLiteral("Office14/powerpnt.exe"));
    host.registryStore.seed(platform::Hive::LocalMachine,
                            QStringLiteral("SOFTWARE\\Microsoft\\Office\\14.0\\PowerPoint\\InstallRoot\\"),
                            QStringLiteral("Path"), dir.filePath(QStringLiteral("Office14/")));
    const platform::WindowId running = host.desktopWindows.addWindow(QStringLiteral("Lesson 3.pptx - POWERPOINT"), 77);
    host.desktopWindows.minimise(running);
    build();
    ui()->btnPPT->click();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(host.desktopWindows.window(running).maximised);
    EXPECT_FALSE(host.desktopWindows.window(running).minimised);
    EXPECT_TRUE(host.desktopWindows.log().contains(QStringLiteral("restore %1").arg(running)));
    EXPECT_EQ(checkedModeButtons(), QStringList{"btnPPT"});
    EXPECT_EQ(host.calls, QStringList{"EnterPPT"});
}

TEST_F(PanelTest, RecordButtonBlinksWhileRecording)
{
    build();
    host.recording = true;
    panel->watchRecording(dir.filePath(QStringLiteral("r.mp4")), QString(), QString());
    EXPECT_TRUE(ui()->btnRecordVideo->isChecked());
    EXPECT_TRUE(panel->timer().isActive());
    EXPECT_EQ(panel->timer().interval(), 1000);
    QStringList texts;
    // Calling the slot directly replaces four one-second ticks. The caption alternates between
    // empty and "Recording", starting with the empty one.
    for (int i = 0; i < 4; ++i) {
        panel->RefreshRecordBtn();
        texts << ui()->btnRecordVideo->text();
    }
    EXPECT_EQ(texts, (QStringList{"", "Recording", "", "Recording"}));
    EXPECT_TRUE(panel->timer().isActive());
}

TEST_F(PanelTest, RecordButtonWaitsForTheRecorderWindowThenCleansUpAndAsks)
{
    // Different spellings of the recorder's window title, in upper and lower case and with text
    // around the name. The last contains Chinese characters, which is why the title is decoded as
    // UTF-8.
    for (const char *title : {"Vidrun", "vidrun - screen", "C:\\命令行 ffmpeg"}) {
        build();
        const QString file = writeFile(QStringLiteral("rec.mp4"));
        const QString part = writeFile(QStringLiteral("rec_part1.mp4"));
        const QString sound = writeFile(QStringLiteral("rec.wav"));
        panel->watchRecording(file, part, sound);
        const platform::WindowId recorder = host.desktopWindows.addWindow(QString::fromUtf8(title), 55);
        panel->RefreshRecordBtn();
        EXPECT_EQ(ui()->btnRecordVideo->text(), QStringLiteral("Saving file...")) << title;
        // While a recorder window is open the partial files may still be needed, so they must
        // survive this tick and the timer must keep running.
        EXPECT_TRUE(QFile::exists(part));
        EXPECT_TRUE(QFile::exists(sound));
        EXPECT_TRUE(panel->timer().isActive());
        EXPECT_TRUE(host.scripted.messages().isEmpty());

        host.desktopWindows.removeWindow(recorder);
        // The answer is queued beforehand because the question is asked and answered inside the
        // next refresh.
        host.scripted.answerMessage(QMessageBox::Yes);
        panel->RefreshRecordBtn();
        EXPECT_FALSE(QFile::exists(part));
        EXPECT_FALSE(QFile::exists(sound));
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_FALSE(panel->timer().isActive());
        EXPECT_EQ(ui()->btnRecordVideo->text(), QStringLiteral("Record"));
        ASSERT_EQ(host.scripted.messages().size(), 1);
        const platform::MessageRequest box = host.scripted.messages().first();
        EXPECT_EQ(box.title, QStringLiteral("Record finished!"));
        EXPECT_EQ(box.text, QStringLiteral("Record finished, Open the file now? file saved at ") + file);
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.parent, &host.window);
        EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(file)});
        opened.clear();
        panel.reset();
        // The host outlives the panel, so its messages are dropped here; otherwise the count of
        // one would fail for the next title.
        host.scripted = platform::ScriptedPrompter();
    }
}

TEST_F(PanelTest, RecordWatchKeepsGoingWhileTheFileIsMissingAndNoMeansNoOpen)
{
    build();
    const QString file = dir.filePath(QStringLiteral("later.mp4"));
    const QString part = writeFile(QStringLiteral("later_part.mp4"));
    panel->watchRecording(file, part, QString());
    panel->RefreshRecordBtn();
    // No recorder window is open, yet the finished file does not exist. The watch goes on and
    // keeps the part, which is deleted only once the result is there.
    EXPECT_TRUE(panel->timer().isActive());
    EXPECT_TRUE(QFile::exists(part));
    writeFile(QStringLiteral("later.mp4"));
    host.scripted.answerMessage(QMessageBox::No);
    panel->RefreshRecordBtn();
    EXPECT_FALSE(panel->timer().isActive());
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PanelTest, RecordButtonStopsARunningRecordingWithTheMainWindowShown)
{
    host.withRecordDialog = true;
    build();
    host.recording = true;
    host.window.hide();
    host.audio = false;
    ui()->btnRecordVideo->click();
    // The window was hidden before the click, and the logged hidden=0 shows it was visible during
    // the call; afterwards it is hidden again. The second number of the audio entry follows
    // host.audio.
    EXPECT_EQ(host.calls, (QStringList{"audio 1 0", "start_Record 0 0 -1 -1 hidden=0"}));
    EXPECT_TRUE(host.window.isHidden());
    EXPECT_EQ(host.recordDialogsMade, 1);
    host.audio = true;
    ui()->btnRecordVideo->click();
    EXPECT_EQ(host.recordDialogsMade, 1);  // made once
    // The log is not cleared between the clicks, so entries 0 and 1 belong to the first and entry
    // 2 opens the second. value() gives an empty string if the entry is absent.
    EXPECT_EQ(host.calls.value(2), QStringLiteral("audio 1 1"));
}

TEST_F(PanelTest, RecordButtonWithoutAnAreaChooserStaysUnchecked)
{
    build();
    // The click checks the button first; with no chooser to open, the slot has to uncheck it.
    ui()->btnRecordVideo->click();
    EXPECT_FALSE(ui()->btnRecordVideo->isChecked());
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(PanelTest, ExitClosesTheCamerasOnlyOnceTheWindowAgreedToClose)
{
    build();
    // A refused close must leave the cameras running, because the window stays in use. Only after
    // it agrees does the log show the cameras being closed, and after "close".
    host.acceptClose = false;
    ui()->btnExit->click();
    EXPECT_EQ(host.calls, QStringList{"close"});
    host.calls.clear();
    host.acceptClose = true;
    ui()->btnExit->click();
    EXPECT_EQ(host.calls, (QStringList{"close", "closeCamara0 x16"}));
}

TEST_F(PanelTest, SmallButtonsReachTheWindow)
{
    build();
    ui()->btnAbout->click();
    ui()->btnWIFI_Switch->click();
    host.secondCamera = false;
    ui()->btnPIP->click();
    // The form creates PIP as checkable. With no second camera it loses that after the click, so
    // it cannot stay looking switched on.
    EXPECT_FALSE(ui()->btnPIP->isCheckable());
    EXPECT_EQ(host.calls, (QStringList{"act_Settings", "current closeCamara0", "PIP_switch"}));
    const QList<QAction *> entries = panel->menu().actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Settings"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Exit"));
    host.calls.clear();
    // The names cross over: this Settings entry reaches the host as "about", while the Settings
    // button, btnAbout, reaches it as "act_Settings".
    entries[0]->trigger();
    EXPECT_EQ(host.calls, QStringList{"about"});
}

TEST_F(PanelTest, DesktopButtonTogglesTheDesktopAndSlatewinIsMinimised)
{
    build();
    const platform::WindowId board = host.desktopWindows.addWindow(QStringLiteral("SLATEWIN board"), 12);
    ui()->btnDesktop->click();
    EXPECT_TRUE(host.desktopWindows.window(board).minimised);
    EXPECT_TRUE(host.desktopWindows.showingDesktop());
    EXPECT_EQ(host.calls, QStringList{"EnterDesktopMode"});
    // The board is minimised before the desktop is toggled, and only part of its title has to
    // match.
    EXPECT_EQ(host.desktopWindows.log(), (QStringList{QStringLiteral("minimise %1").arg(board), "desktop"}));
}

TEST_F(PanelTest, CaptureButtonPutsTheSecondCameraOverTheDesktopNextToTheButton)
{
    build();
    // 1856 + 64 = 1920 puts the panel at the right edge of a 1920 pixel screen, leaving room for
    // the camera window on its left.
    panel->move(1856, 710);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), 30000));
    host.secondWindow.resize(320, 240);
    host.secondWindow.hide();
    ui()->btnCapturePicture->click();
    EXPECT_EQ(host.calls, (QStringList{"ShowViewForDrawing 0", "pointerTool", "EnterDesktopMode", "switchToOtherCamera"}));
    EXPECT_EQ(host.secondState, 2);
    const QPoint corner = ui()->btnCapturePicture->mapToGlobal(QPoint(0, 0));
    // The window's lower right corner touches the button's upper left one. Capture is the third
    // shown button, 60 pixels down, so its corner is (1856, 770) and the window lands at (1536,
    // 530).
    EXPECT_EQ(host.secondWindow.pos(), corner - QPoint(320, 240));
    EXPECT_TRUE(ui()->btnCapturePicture->isChecked());

    // Shown in picture-in-picture: the second camera moves over the desktop.
    host.calls.clear();
    host.secondWindow.show();
    // Picture-in-picture leads to a different road than state 2 below: the camera is closed and
    // switched over instead of the click ending there. Desktop mode is not entered again.
    host.pipChecked = true;
    ui()->btnCapturePicture->click();
    EXPECT_EQ(host.calls, (QStringList{"ShowViewForDrawing 0", "pointerTool", "disableSwitch", "closeCamara1",
                                       "switchToOtherCamera"}));
    EXPECT_FALSE(host.pipChecked);

    // Shown for another program (state 2): a click closes it and stops.
    host.calls.clear();
    host.secondState = 2;
    ui()->btnCapturePicture->click();
    EXPECT_EQ(host.calls, (QStringList{"ShowViewForDrawing 0", "pointerTool", "closeCurrentCamera"}));
    EXPECT_FALSE(ui()->btnCapturePicture->isChecked());

    // A window that stays up in state 0 does not keep the panel looping.
    host.calls.clear();
    host.secondState = 0;
    // The fake window now ignores the close, so a loop waiting for it to hide would never end.
    // Exactly two close calls are allowed before the panel carries on and reaches state 2.
    host.hideSecondOnClose = false;
    host.secondWindow.show();
    ui()->btnCapturePicture->click();
    EXPECT_EQ(host.calls.count(QStringLiteral("closeCurrentCamera")), 2);
    EXPECT_EQ(host.secondState, 2);
}

TEST_F(PanelTest, WifiConnectAddsOnlyAHostRouteAndReportsAMissingLibrary)
{
    build();
    // The lookup matches the start of the address and returns the interface number as text, or an
    // empty string when no address fits.
    EXPECT_EQ(panel->FindInterfaceIndex(QStringLiteral("10.10.10.")), QStringLiteral("3"));
    EXPECT_EQ(panel->FindInterfaceIndex(QStringLiteral("192.168.")), QString());
    wifiResult = 1;
    panel->startWifiConnect();
    EXPECT_EQ(commands, QStringList{"ip route replace 10.10.10.254/32 dev wlan0"});
    EXPECT_EQ(wifiCalls, QList<QByteArray>{"10.10.10.254"});
    ASSERT_EQ(host.scripted.messages().size(), 1);
    EXPECT_EQ(host.scripted.messages().first().title, QStringLiteral("Error"));
    EXPECT_EQ(host.scripted.messages().first().text, QStringLiteral("No Brisel.dll file!"));
    wifiResult = 0;
    panel->startWifiConnect();
    // Still one message in total: the second attempt succeeded and added none.
    EXPECT_EQ(host.scripted.messages().size(), 1);
}
