/*
 * Exercises window lookup, closing, restoring and pasting against an in-memory desktop that keeps
 * a stacking order and a log of actions. Windows are added bottom to top, and lookups walk from
 * the top, so the order of the addWindow calls decides which match comes first. An id of 0 stands
 * for no window. The unsupported variant and the one created on the offscreen platform must act
 * like a desktop where nothing is found.
 */
#include "platform/DesktopWindows.h"
#include "platform/FakeDesktopWindows.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DesktopWindows, FindsByTitleTopmostFirst)
{
    FakeDesktopWindows desktop;
    const WindowId pictor = desktop.addWindow("KELVARO Visualizer", 100);
    const WindowId scanner = desktop.addWindow("Scanner", 200);
    const WindowId scannerTool = desktop.addWindow("Scanner tool", 201);  // topmost

    EXPECT_EQ(desktop.findExact("Scanner"), scanner);
    EXPECT_EQ(desktop.findExact("scanner"), 0u);
    EXPECT_EQ(desktop.findExact("scanner", Qt::CaseInsensitive), scanner);
    // Both scanner titles contain the text; the tool was added last and so lies on top.
    EXPECT_EQ(desktop.findContains("Scanner"), scannerTool);
    EXPECT_EQ(desktop.findContains("VISUAL"), 0u);
    EXPECT_EQ(desktop.findContains("VISUAL", Qt::CaseInsensitive), pictor);
    EXPECT_EQ(desktop.findContains("Quizmark", Qt::CaseInsensitive), 0u);
    // Bringing a window to the front changes which one is found first.
    desktop.activate(scanner);
    EXPECT_EQ(desktop.findContains("Scanner"), scanner);
}

TEST(DesktopWindows, WindowsOfAProcess)
{
    FakeDesktopWindows desktop;
    const WindowId a = desktop.addWindow("main", 42);
    desktop.addWindow("other", 7);
    const WindowId b = desktop.addWindow("", 42);
    // Topmost first: b was added after a, so it leads. A window needs no distinctive title to be
    // listed by its process.
    EXPECT_EQ(desktop.windowsOfPid(42), (QList<WindowId>{b, a}));
    // Zero and negative process ids match nothing, just like an unknown one.
    EXPECT_TRUE(desktop.windowsOfPid(0).isEmpty());
    EXPECT_TRUE(desktop.windowsOfPid(-1).isEmpty());
    EXPECT_TRUE(desktop.windowsOfPid(9).isEmpty());
}

TEST(DesktopWindows, CloseMayBeRefusedAndTheWaitIsBounded)
{
    FakeDesktopWindows desktop;
    const WindowId editor = desktop.addWindow("Scanner", 5, /*refuseCloses=*/1);
    // The one allowed refusal is used up here: the request counts in closeRequests, the window
    // stays and the wait runs out. The next request finds no refusal left and succeeds.
    EXPECT_FALSE(desktop.closeAndWait(editor, 60));  // delivered but refused
    EXPECT_TRUE(desktop.has(editor));
    EXPECT_EQ(desktop.window(editor).closeRequests, 1);
    EXPECT_TRUE(desktop.closeAndWait(editor, 60));
    EXPECT_FALSE(desktop.has(editor));
    EXPECT_FALSE(desktop.requestClose(editor));  // gone: nothing to ask
    // With a zero wait the state is still looked at once, so a window already gone gives true.
    EXPECT_TRUE(desktop.waitGone(editor, 0));
}

TEST(DesktopWindows, RestoreMaximisedBringsTheWindowBack)
{
    FakeDesktopWindows desktop;
    const WindowId w = desktop.addWindow("Scanner");
    // Added later, so it covers the first window; restoring must therefore also raise it, not just
    // resize it.
    desktop.addWindow("front");
    ASSERT_TRUE(desktop.minimise(w));
    EXPECT_FALSE(desktop.isGone(w));  // minimised windows are still there
    ASSERT_TRUE(desktop.restoreMaximised(w));
    const FakeDesktopWindows::Window state = desktop.window(w);
    EXPECT_TRUE(state.maximised);
    EXPECT_FALSE(state.minimised);
    EXPECT_TRUE(state.active);
    EXPECT_EQ(desktop.topLevelWindows().first(), w);
    EXPECT_TRUE(desktop.toggleShowingDesktop());
    EXPECT_TRUE(desktop.showingDesktop());
}

TEST(DesktopWindows, UnsupportedBehavesAsNotFound)
{
    UnsupportedDesktopWindows none;
    EXPECT_FALSE(none.isSupported());
    EXPECT_EQ(none.findContains(""), 0u);
    EXPECT_EQ(none.findExact("Scanner"), 0u);
    EXPECT_TRUE(none.windowsOfPid(1).isEmpty());
    EXPECT_FALSE(none.requestClose(1));
    EXPECT_FALSE(none.restoreMaximised(1));
    EXPECT_FALSE(none.toggleShowingDesktop());

    FakeDesktopWindows fake;
    fake.addWindow("Scanner", 3);
    // The window is still in the fake, but lookups must act as if it were not.
    fake.setSupported(false);
    EXPECT_EQ(fake.findExact("Scanner"), 0u);
    EXPECT_TRUE(fake.windowsOfPid(3).isEmpty());
}

TEST(DesktopWindows, OffscreenPlatformIsNotSupported)
{
    // The test binary runs on the offscreen platform.
    auto desktop = createDesktopWindows();
    // Creation still hands back an object on an unsupported platform, so callers can use it
    // without a null check.
    ASSERT_TRUE(desktop);
    EXPECT_FALSE(desktop->isSupported());
    EXPECT_EQ(desktop->findContains("a"), 0u);
}

TEST(DesktopWindows, PasteGoesToTheWindowUnderTheCursor)
{
    FakeDesktopWindows desktop;
    const WindowId editor = desktop.addWindow("editor", 7);
    desktop.addWindow("other", 8);

    EXPECT_FALSE(desktop.pasteIntoWindowUnderCursor());  // nothing under the pointer
    // An empty log shows that a paste without a target neither activated a window nor sent keys.
    EXPECT_TRUE(desktop.log().isEmpty());

    desktop.setWindowUnderCursor(editor);
    EXPECT_TRUE(desktop.pasteIntoWindowUnderCursor());
    // The order matters: paste keys go to the active window, so the target has to be activated
    // before they are sent.
    EXPECT_EQ(desktop.log(), (QStringList{QStringLiteral("activate %1").arg(editor), QStringLiteral("paste")}));
    EXPECT_EQ(desktop.findContains(""), editor);  // brought to the front

    UnsupportedDesktopWindows none;
    EXPECT_EQ(none.windowUnderCursor(), 0u);
    EXPECT_FALSE(none.sendPasteKeys());
    EXPECT_FALSE(none.pasteIntoWindowUnderCursor());
}
