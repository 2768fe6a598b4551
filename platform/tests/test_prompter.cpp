/*
 * Covers one prompting interface with three implementations: a headless one that answers by
 * default rules and reports on stderr, a scripted one that takes queued answers and records
 * requests, and one that shows real dialogs. Callers reach the current one through prompter(),
 * which a scope object can replace for a while. Blocking calls return the answer, while notify
 * calls return at once and deliver it later through the event loop. The placement rule that keeps
 * boxes off a reserved rectangle is checked first by itself and then on real boxes.
 */
#include "platform/HeadlessPrompter.h"
#include "platform/MessagePlacement.h"
#include "platform/Prompter.h"
#include "platform/ScriptedPrompter.h"
#include "platform/WidgetPrompter.h"

#include "TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace platform;
using MB = QMessageBox;

namespace {

// Captures what is written to file descriptor 2 while alive.
class StderrCapture {
public:
    // Works on the descriptor rather than a stream object, so it catches output however it is
    // written. Flushing first sends text already buffered to the old target instead of into the
    // capture.
    explicit StderrCapture(const QString &path) : path_(path)
    {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // Call it exactly once: it puts the saved descriptor back and closes it. The flush must come
    // before that, or buffered text would miss the file.
    QString finish()
    {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        QFile file(path_);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

private:
    QString path_;
    int saved_ = -1;
};

// Presses a button of the next modal dialog once the event loop runs it.
template <typename Action>
void whenModal(Action action)
{
    // Has to be set up before the blocking call. The dialog runs its own event loop inside that
    // call, and the timer fires there.
    QTimer::singleShot(0, [action]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            // Queues another try instead of looping here, which would keep the dialog from ever
            // being shown.
            whenModal(action);  // not shown yet
            return;
        }
        action(modal);
    });
}

}  // namespace

// An offered default wins; otherwise the answer comes from the buttons on offer. Yes and No with a
// default of Ok gives Yes, and a request without buttons gives Ok.
TEST(Prompter, DefaultAnswerIsTheButtonEnterWouldPress)
{
    struct Case {
        MB::StandardButtons buttons;
        MB::StandardButton defaultButton;
        MB::StandardButton expected;
    } cases[] = {
        {MB::Ok, MB::NoButton, MB::Ok},
        {MB::NoButton, MB::NoButton, MB::Ok},
        {MB::Yes | MB::No, MB::NoButton, MB::Yes},
        {MB::Yes | MB::No, MB::No, MB::No},
        {MB::Save | MB::Cancel | MB::Discard, MB::Cancel, MB::Cancel},
        {MB::Save | MB::Cancel | MB::Discard, MB::NoButton, MB::Save},
        {MB::Yes | MB::No, MB::Ok, MB::Yes},  // a default that is not offered is ignored
        {MB::No | MB::Cancel, MB::NoButton, MB::No},
    };
    for (const Case &c : cases) {
        MessageRequest request;
        request.buttons = c.buttons;
        request.defaultButton = c.defaultButton;
        EXPECT_EQ(defaultAnswer(request), c.expected) << int(c.buttons) << " " << int(c.defaultButton);
    }
}

TEST(Prompter, DefaultInputAcceptsTheProposedValue)
{
    InputRequest text;
    text.kind = InputKind::Text;
    text.text = "a.jpg";
    EXPECT_EQ(defaultAnswer(text).value.toString(), "a.jpg");
    EXPECT_TRUE(defaultAnswer(text).ok);

    InputRequest item;
    item.kind = InputKind::Item;
    item.items = QStringList{"x", "y"};
    item.current = 1;
    EXPECT_EQ(defaultAnswer(item).value.toString(), "y");
    // Index 5 is outside the two items, so there is nothing to accept and the answer counts as
    // cancelled.
    item.current = 5;
    EXPECT_FALSE(defaultAnswer(item).ok);

    InputRequest number;
    number.kind = InputKind::Int;
    number.value = 50;
    number.minimum = 1;
    number.maximum = 10;
    // The proposed 50 lies above the maximum, so it is brought into the range 1 to 10 and becomes
    // 10.
    EXPECT_EQ(defaultAnswer(number).value.toInt(), 10);
}

TEST(Prompter, HeadlessRunsAnswerByThemselvesAndReportOnStderr)
{
    EXPECT_TRUE(isHeadless());  // offscreen
    Prompter &current = prompter();
    // Shows that the offscreen platform alone selects the headless prompter, with no setting made
    // here.
    EXPECT_NE(dynamic_cast<HeadlessPrompter *>(&current), nullptr);

    TestEnvironment env;
    StderrCapture capture(env.path("stderr.txt"));
    const MB::StandardButton answer =
        current.question(nullptr, "Warnning", "Image was modified! Save the image? ", MB::Save | MB::Cancel | MB::Discard,
                         MB::Cancel);
    // A file dialog has no default to accept, so headless it acts as cancelled, unlike the text
    // input, which accepts its proposed value.
    const QString file = current.getOpenFileName(nullptr, "Select a picture", "/pictures", "image files(*.jpg)");
    bool ok = false;
    const QString name = current.getText(nullptr, "Rename", "", QLineEdit::Normal, "page 1", &ok);
    // Capturing ends before the checks, so stderr is back in place if one of them fails.
    const QString log = capture.finish();

    EXPECT_EQ(answer, MB::Cancel);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_TRUE(ok);
    EXPECT_EQ(name, "page 1");
    // Two spaces before the arrow: the message itself ends in one, and the report adds another.
    EXPECT_TRUE(log.contains("question \"Warnning\": Image was modified! Save the image?  -> Cancel")) << log.toStdString();
    EXPECT_TRUE(log.contains("Select a picture")) << log.toStdString();
    EXPECT_TRUE(log.contains("Rename")) << log.toStdString();
}

TEST(Prompter, HeadlessSettingWins)
{
    const QByteArray saved = qgetenv("SUITE_HEADLESS");
    qputenv("SUITE_HEADLESS", "1");
    EXPECT_TRUE(isHeadless());
    qputenv("SUITE_HEADLESS", saved);
}

TEST(Prompter, ScriptedAnswersAndRecordedQuestions)
{
    ScriptedPrompter script;
    // Messages, files and inputs are queued separately, and within a kind the order counts: the
    // first input request gets "new name", the second is cancelled.
    script.answerMessage(MB::Discard);
    script.answerFiles({"/data/a.pdf"}, "PDF files (*.pdf)");
    script.answerInput("new name");
    script.cancelInput();
    {
        // Replaces the current prompter until the block ends; the check after the block confirms
        // that the earlier one is back.
        ScopedPrompter use(script);
        EXPECT_EQ(&prompter(), &script);
        EXPECT_EQ(prompter().question(nullptr, "Warnning", "Save?", MB::Save | MB::Cancel | MB::Discard, MB::Cancel),
                  MB::Discard);
        QString filter = "All (*)";
        // The filter goes both ways: the request records "All (*)" as it came in, and the caller's
        // variable receives the scripted choice.
        EXPECT_EQ(prompter().getSaveFileName(nullptr, "Convert to PDF", "/data", "PDF files (*.pdf)", &filter),
                  "/data/a.pdf");
        EXPECT_EQ(filter, "PDF files (*.pdf)");
        bool ok = false;
        EXPECT_EQ(prompter().getText(nullptr, "Rename", "", QLineEdit::Normal, "old", &ok), "new name");
        EXPECT_TRUE(ok);
        // Cancel: like QInputDialog, the item that was current comes back.
        EXPECT_EQ(prompter().getItem(nullptr, "Pick", "", {"a", "b"}, 1, false, &ok), "b");
        EXPECT_FALSE(ok);
        // Nothing queued: the headless default, counted.
        EXPECT_EQ(prompter().warning(nullptr, "Warnning", "Can't find the camera! Or camera invalid!"), MB::Ok);
        EXPECT_EQ(prompter().getInt(nullptr, "n", "", 4, 0, 9, 1, &ok), 4);
        EXPECT_TRUE(prompter().getExistingDirectory(nullptr, "Save Position", "/data").isEmpty());
    }
    EXPECT_NE(&prompter(), &script);
    // The warning, the number and the folder request had no queued answer. They are still
    // recorded, which is why the lists below hold two messages, two file requests and three
    // inputs.
    EXPECT_EQ(script.unanswered(), 3);
    EXPECT_EQ(script.pending(), 0);
    ASSERT_EQ(script.messages().size(), 2);
    EXPECT_EQ(script.messages().at(0).icon, MessageIcon::Question);
    EXPECT_EQ(script.messages().at(0).defaultButton, MB::Cancel);
    EXPECT_EQ(script.messages().at(1).icon, MessageIcon::Warning);
    EXPECT_EQ(script.messages().at(1).text, "Can't find the camera! Or camera invalid!");
    ASSERT_EQ(script.fileRequests().size(), 2);
    EXPECT_EQ(script.fileRequests().at(0).kind, FileDialogKind::SaveFile);
    EXPECT_EQ(script.fileRequests().at(0).selectedFilter, "All (*)");
    EXPECT_EQ(script.fileRequests().at(1).kind, FileDialogKind::Directory);
    EXPECT_EQ(script.inputRequests().size(), 3);
}

TEST(Prompter, WidgetPrompterShowsRealDialogs)
{
    WidgetPrompter widgets;
    // Armed before question is called, because that call does not return until a button is
    // pressed.
    whenModal([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Warnning");
        EXPECT_EQ(box->defaultButton(), box->button(MB::No));
        // Presses the button that is not the default, so the result must come from the click and
        // not from the default rule.
        box->button(MB::Yes)->click();
    });
    EXPECT_EQ(widgets.question(nullptr, "Warnning", "Go on?", MB::Yes | MB::No, MB::No), MB::Yes);

    whenModal([](QWidget *modal) {
        auto *input = qobject_cast<QInputDialog *>(modal);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->textValue(), "old");
        input->setTextValue("typed");
        input->accept();
    });
    bool ok = false;
    EXPECT_EQ(widgets.getText(nullptr, "Rename", "", QLineEdit::Normal, "old", &ok), "typed");
    EXPECT_TRUE(ok);

    // Cancelling gives the starting value 3 back, so only ok tells a cancel from accepting 3.
    whenModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    EXPECT_EQ(widgets.getInt(nullptr, "n", "", 3, 0, 9, 1, &ok), 3);
    EXPECT_FALSE(ok);
}

TEST(Prompter, ClearPlaceKeepsTheBoxInsideTheScreenAndOffTheKeptPart)
{
    const QRect screen(0, 0, 1024, 768);
    const QRect panel(960, 0, 64, 720);  // a panel along the right edge
    // The box is centred on the wanted point first: 300 by 100 around (512, 384) starts at (362,
    // 334). Near the corner it is pushed back to 1024 - 300 = 724 and 768 - 100 = 668. Over the
    // panel it moves left to 960 - 16 - 300 = 644. The one that is too wide goes below the kept
    // part, at 200 + 16 = 216.
    struct Case {
        const char *what;
        QSize box;
        QRect keepClear;
        QPoint centre;
        QPoint expected;
    } cases[] = {
        {"centred, nothing to keep clear of", {300, 100}, {}, {512, 384}, {362, 334}},
        {"centred, clear of the panel already", {300, 100}, panel, {512, 384}, {362, 334}},
        {"over the panel: beside it", {300, 100}, panel, {980, 384}, {960 - 16 - 300, 334}},
        {"past the screen's corner: inside", {300, 100}, {}, {1020, 760}, {724, 668}},
        {"too wide to go beside: below", {1000, 100}, QRect(0, 0, 1024, 200), {512, 100}, {12, 216}},
        {"larger than the screen: its corner", {1200, 900}, panel, {512, 384}, {0, 0}},
        {"no room anywhere: inside the screen", {1000, 700}, QRect(10, 10, 1000, 700), {512, 384}, {12, 34}},
    };
    for (const Case &c : cases) {
        const QPoint place = clearPlace(c.box, screen, c.keepClear, c.centre, 16);
        EXPECT_EQ(place, c.expected) << c.what;
        // Independent of the expected corner: inside the screen whenever it fits,
        // clear of the kept part whenever there is room.
        const QRect rect(place, c.box);
        // A box larger than the screen cannot lie inside it, so that row is checked by its corner
        // alone.
        if (c.box.width() <= screen.width() && c.box.height() <= screen.height()) {
            EXPECT_TRUE(screen.contains(rect)) << c.what;
        }
        if (QString(c.what).startsWith("over") || QString(c.what).startsWith("too wide")) {
            // Growing the kept part by 16 on each side checks the full gap. At x 644 a 300 wide
            // box ends at pixel 943, and the grown panel starts at 944.
            EXPECT_FALSE(rect.intersects(c.keepClear.adjusted(-16, -16, 16, 16))) << c.what;
        }
    }
}

TEST(Prompter, NotifiedMessagesAreAnsweredAfterTheCallReturns)
{
    TestEnvironment env;
    {
        HeadlessPrompter headless;
        StderrCapture capture(env.path("stderr.txt"));
        MB::StandardButton got = MB::NoButton;
        headless.notifyWarning(nullptr, "Warning", "The presentation program x did not open within 30 seconds.",
                               QRect(), [&got](MB::StandardButton b) { got = b; });
        // The callback may change the caller's state, so it must not run while the caller is still
        // inside notifyWarning.
        EXPECT_EQ(got, MB::NoButton);  // not during the call
        // Waiting this way processes events, and that is what delivers the answer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return got == MB::Ok; }, 10000));
        EXPECT_TRUE(capture.finish().contains("warning \"Warning\": The presentation program x"));
    }
    ScriptedPrompter script;
    script.answerMessage(MB::Ok);
    MB::StandardButton got = MB::NoButton;
    const QRect panel(900, 0, 64, 600);
    script.notifyWarning(nullptr, "Warning", "late", panel, [&got](MB::StandardButton b) { got = b; });
    EXPECT_EQ(got, MB::NoButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return got == MB::Ok; }, 10000));
    ASSERT_EQ(script.notices().size(), 1);
    // A notice is recorded with its kept rectangle, and also as an ordinary message, where the
    // scripted answer is taken from.
    EXPECT_EQ(script.notices().first().keepClear, panel);
    EXPECT_EQ(script.notices().first().icon, MessageIcon::Warning);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages().first().text, "late");
    EXPECT_EQ(script.unanswered(), 0);
}

TEST(Prompter, NotifiedMessageShowsWithoutBlockingAndClearOfTheKeptPart)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect room = screen->availableGeometry();
    // A panel where the middle of the box would go, with room on its left.
    const QRect panel(room.left() + room.width() * 2 / 3 - 40, room.top(), 80, room.height());
    // Both prompters must show notices alike, so the same checks run on each.
    for (bool scripted : {false, true}) {
        WidgetPrompter widgets;
        ScriptedPrompter script;
        // Makes the scripted prompter put its notices on the screen too; no answer is queued, so
        // the click below provides it.
        script.showNotices(true);
        Prompter &use = scripted ? static_cast<Prompter &>(script) : widgets;
        MB::StandardButton got = MB::NoButton;
        use.notifyWarning(nullptr, "Warning", "The presentation program x did not open within 30 seconds.", panel,
                          [&got](MB::StandardButton b) { got = b; });
        // Shown, and the call came back while it shows.
        QMessageBox *box = nullptr;
        // Searches the top-level widgets, because a box that does not block is never the active
        // modal widget.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                    box = b;
            return box != nullptr;
        }, 10000));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(box->windowModality(), Qt::NonModal);
        QAbstractButton *ok = box->button(MB::Ok);
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isVisible());
        // The frame geometry includes the title bar and borders, which must stay off the panel as
        // well.
        EXPECT_FALSE(box->frameGeometry().intersects(panel)) << scripted;
        EXPECT_TRUE(room.contains(box->frameGeometry())) << scripted;
        ok->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return got == MB::Ok; }, 10000));
    }
}

TEST(Prompter, AskedMessageStaysClearOfTheKeptPartToo)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect room = screen->availableGeometry();
    const QRect panel(room.left() + room.width() * 2 / 3 - 40, room.top(), 80, room.height());
    MessageRequest request;
    request.icon = MessageIcon::Warning;
    request.title = "Warning";
    request.text = "The presentation program x did not open within 30 seconds.";
    request.keepClear = panel;
    // Set inside the callback and read after ask returns; capturing by reference works because ask
    // blocks while the callback runs.
    bool clear = false;
    whenModal([&](QWidget *modal) {
        // Placed once it shows, from the dialog's own event loop.
        clear = QTest::qWaitFor([&] { return !modal->frameGeometry().intersects(panel); }, 10000)
                && room.contains(modal->frameGeometry());
        // Pressed whether or not the placement was right, since ask would otherwise never return
        // and the failure could not be reported.
        qobject_cast<QMessageBox *>(modal)->button(MB::Ok)->click();
    });
    WidgetPrompter widgets;
    EXPECT_EQ(widgets.ask(request), MB::Ok);
    EXPECT_TRUE(clear);
}
