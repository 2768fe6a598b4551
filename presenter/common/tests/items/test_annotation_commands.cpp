// The annotation commands both windows share: raise and lower the selection,
// show a text's font in the tools, drop a text left blank, the text bar.
#include "presenter/AnnotationCommands.h"

#include "presenter/AnnotationRules.h"
#include "presenter/DiagramTextItem.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFontComboBox>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPointer>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

// A text item of `z` covering (0, 0)-(100, 40) plus `dx`.
DiagramTextItem *addText(QGraphicsScene &scene, double z, const QString &text = QStringLiteral("note"))
{
    // Created without a parent; the scene takes ownership when the item is added and deletes it
    // with itself.
    auto *item = new DiagramTextItem(nullptr);
    item->setPlainText(text);
    item->setZValue(z);
    scene.addItem(item);
    return item;
}

struct Other {
    bool stacked;  // a text (stacked kind) or a plain rectangle
    double z;
};

// One overlap situation: which command runs, what lies around the chosen text, and the z value the
// chosen text must end with.
struct StackCase {
    const char *name;
    bool front;
    std::vector<Other> others;
    double expected;
};

// Processing events does not carry out deferred deletions, so these are delivered separately. The
// order matters: a deletion requested by queued work in the first call is carried out by the
// second.
void finishTurn()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST(AnnotationCommands, SelectedItemGoesOverOrUnderTheStackedItemsItOverlaps)
{
    // The expected values lie 0.1 beyond the outermost overlapped text: 2.0 gives 2.1 in front,
    // -1.0 gives -1.1 behind. The count starts from 0 and not from the item's own 0.7, so a text
    // at -3.0 leaves the front value at 0.
    const std::vector<StackCase> cases = {
        {"front, nothing overlapped", true, {}, 0.0},
        {"front over two texts", true, {{true, 0.5}, {true, 2.0}}, 2.1},
        {"front ignores a plain rectangle", true, {{false, 5.0}, {true, 1.0}}, 1.1},
        {"front stays at 0 over lower texts", true, {{true, -3.0}}, 0.0},
        {"back under two texts", false, {{true, -1.0}, {true, 0.0}}, -1.1},
        {"back ignores a plain rectangle", false, {{false, -5.0}}, 0.0},
    };
    for (const StackCase &c : cases) {
        SCOPED_TRACE(c.name);
        QGraphicsScene scene(0, 0, 400, 300);
        DiagramTextItem *chosen = addText(scene, 0.7);
        for (const Other &o : c.others) {
            if (o.stacked) {
                addText(scene, o.z);
            } else {
                // The rectangle covers the whole text, so it does overlap; only its kind can make
                // the commands pass over it.
                auto *rect = scene.addRect(0, 0, 200, 200);
                rect->setZValue(o.z);
            }
        }
        chosen->setSelected(true);
        if (c.front)
            pictor::bringSelectedToFront(&scene);
        else
            pictor::sendSelectedToBack(&scene);
        EXPECT_DOUBLE_EQ(chosen->zValue(), c.expected);
    }
}

// Covers both ways of having nothing to act on: no scene, and a scene where no item is selected.
// The second text at 3.0 overlaps the first, so a command that wrongly picked the first one would
// change its 0.7.
TEST(AnnotationCommands, StackingWithoutSceneOrSelectionChangesNothing)
{
    pictor::bringSelectedToFront(nullptr);
    pictor::sendSelectedToBack(nullptr);
    QGraphicsScene scene(0, 0, 400, 300);
    DiagramTextItem *a = addText(scene, 0.7);
    addText(scene, 3.0);
    pictor::bringSelectedToFront(&scene);
    pictor::sendSelectedToBack(&scene);
    EXPECT_DOUBLE_EQ(a->zValue(), 0.7);
}

TEST(AnnotationCommands, TextFontIsShownWithoutApplyingIt)
{
    struct FontCase {
        const char *name;
        bool bold, italic, underline;
        int points;
    };
    const std::vector<FontCase> cases = {
        {"plain", false, false, false, 12},
        {"bold", true, false, false, 20},
        {"italic and underlined", false, true, true, 9},
        {"all three", true, true, true, 31},
    };
    QToolButton bold, italic, underline;
    // A button that is not checkable ignores setChecked, which would make the checks below
    // meaningless.
    for (QToolButton *b : {&bold, &italic, &underline})
        b->setCheckable(true);
    QComboBox size;
    // The size box has no entries, so a size such as 31 can only appear as edited text.
    size.setEditable(true);
    QFontComboBox family;
    for (const FontCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Start from the opposite of each expected state.
        bold.setChecked(!c.bold);
        italic.setChecked(!c.italic);
        underline.setChecked(!c.underline);
        size.setEditText(QStringLiteral("7"));
        // The spies are attached after the controls were put in the opposite state, so those
        // changes are not counted and any signal seen comes from showing the font.
        QSignalSpy boldSpy(&bold, &QAbstractButton::toggled);
        QSignalSpy italicSpy(&italic, &QAbstractButton::toggled);
        QSignalSpy underlineSpy(&underline, &QAbstractButton::toggled);
        QSignalSpy sizeSpy(&size, &QComboBox::currentTextChanged);
        QSignalSpy familySpy(&family, &QFontComboBox::currentFontChanged);

        QFont font(family.font().family(), c.points);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        font.setUnderline(c.underline);
        pictor::showTextFont(font, {&bold, &italic, &underline, &size, &family});

        EXPECT_EQ(bold.isChecked(), c.bold);
        EXPECT_EQ(italic.isChecked(), c.italic);
        EXPECT_EQ(underline.isChecked(), c.underline);
        EXPECT_EQ(size.currentText(), QString::number(c.points));
        // Counts cannot be negative, so a sum of 0 means that none of the three buttons sent a
        // signal.
        EXPECT_EQ(boldSpy.count() + italicSpy.count() + underlineSpy.count(), 0);
        EXPECT_EQ(sizeSpy.count(), 0);
        EXPECT_EQ(familySpy.count(), 0);
    }
}

TEST(AnnotationCommands, TextFontWithMissingControlsShowsTheOthers)
{
    QToolButton italic;
    italic.setCheckable(true);
    QFont font;
    font.setItalic(true);
    // The controls are given in the order bold, italic, underline, size, family; a null one is
    // skipped and must not keep the italic button from being set.
    pictor::showTextFont(font, {nullptr, &italic, nullptr, nullptr, nullptr});
    EXPECT_TRUE(italic.isChecked());
}

TEST(AnnotationCommands, BlankTextLeavesItsSceneAtTheNextTurnUnlessTakenUpAgain)
{
    // The optional step runs between the drop request and the next event loop turn, which is when
    // the decision falls. An empty function means that nothing happens in between.
    struct DropCase {
        const char *name;
        QString text;
        std::function<void(DiagramTextItem *)> beforeTurn;
        bool gone;
    };
    // Spaces, tabs and line breaks count as blank. Selecting the text again saves it even though
    // it is still blank, and so does writing into it.
    const std::vector<DropCase> cases = {
        {"blank", QStringLiteral(" \t\n"), nullptr, true},
        {"empty", QString(), nullptr, true},
        {"written", QStringLiteral("note"), nullptr, false},
        {"blank, selected again", QStringLiteral("  "), [](DiagramTextItem *t) { t->setSelected(true); }, false},
        {"blank, written in", QStringLiteral("  "), [](DiagramTextItem *t) { t->setPlainText("x"); }, false},
    };
    QObject context;
    for (const DropCase &c : cases) {
        SCOPED_TRACE(c.name);
        QGraphicsScene scene(0, 0, 400, 300);
        DiagramTextItem *text = addText(scene, 0, c.text);
        // Starts in editing mode, so that the check after the call shows editing was really
        // switched off.
        text->setTextInteractionFlags(Qt::TextEditorInteraction);
        // Turns null when the item is deleted, which tells a deletion from a mere removal from the
        // scene. The plain pointer must not be used after the turn.
        QPointer<DiagramTextItem> watched(text);

        pictor::dropTextWhenBlank(text, &context);
        EXPECT_EQ(text->textInteractionFlags(), Qt::NoTextInteraction);
        // Never at once: the scene may be walking its selection.
        EXPECT_EQ(text->scene(), &scene);
        if (c.beforeTurn)
            c.beforeTurn(text);
        finishTurn();
        EXPECT_EQ(watched.isNull(), c.gone);
        EXPECT_EQ(scene.items().size(), c.gone ? 0 : 1);
    }
}

TEST(AnnotationCommands, FloatingTextBarShowsWholeAtThePlaceOrHides)
{
    QWidget owner;
    QDockWidget textDock(&owner, Qt::FramelessWindowHint);
    // Both docks float as windows of their own, so they can be visible although their owner is
    // never shown, and their position is in screen coordinates.
    textDock.setFloating(true);
    auto *bar = new QToolBar(&textDock);
    for (int i = 0; i < 12; ++i)
        bar->addAction(QStringLiteral("entry %1").arg(i));
    textDock.setWidget(bar);
    // Far smaller than twelve entries need, so the size checks below show that the dock grew to
    // fit the bar.
    textDock.resize(20, 20);
    QDockWidget drawingDock(&owner, Qt::FramelessWindowHint);
    drawingDock.setFloating(true);

    pictor::showFloatingTextBar(textDock, drawingDock, true, QPoint(120, 80));
    EXPECT_TRUE(textDock.isVisible());
    EXPECT_TRUE(drawingDock.isVisible());
    EXPECT_EQ(textDock.pos(), QPoint(120, 80));
    EXPECT_GE(textDock.width(), bar->sizeHint().width());
    EXPECT_GE(textDock.height(), bar->sizeHint().height());

    // Hiding applies to the text dock alone; the drawing dock has to stay visible.
    pictor::showFloatingTextBar(textDock, drawingDock, false, QPoint());
    EXPECT_FALSE(textDock.isVisible());
    EXPECT_TRUE(drawingDock.isVisible());
}

TEST(AnnotationCommands, BackgroundButtonUnchecksTheOthersAndNamesItsPicture)
{
    QButtonGroup group;
    // An exclusive group would uncheck the others by itself. Without that, all four can be checked
    // at once, and the unchecking seen below is the work of the call under test.
    group.setExclusive(false);
    QToolButton blue, white, gray, free;
    const std::vector<std::pair<QToolButton *, const char *>> buttons = {
        {&blue, "Blue Grid"}, {&white, "White Grid"}, {&gray, "Gray Grid"}, {&free, "Blackboard"}};
    for (const auto &b : buttons) {
        b.first->setText(QString::fromLatin1(b.second));
        b.first->setCheckable(true);
        group.addButton(b.first);
    }
    for (const auto &clicked : buttons) {
        SCOPED_TRACE(clicked.second);
        for (const auto &b : buttons)
            b.first->setChecked(true);
        // This only shows that the two functions agree on the picture; the last check of the test
        // pins one actual path.
        EXPECT_EQ(pictor::chooseBackgroundButton(clicked.first), pictor::backgroundPicture(clicked.first->text()));
        for (const auto &b : buttons)
            EXPECT_EQ(b.first->isChecked(), b.first == clicked.first) << b.second;
    }
    EXPECT_TRUE(pictor::chooseBackgroundButton(nullptr).isEmpty());
    // This button belongs to no group, so there are no others to uncheck, yet its picture is still
    // found from its text.
    QToolButton alone;
    alone.setText(QStringLiteral("Gray Grid"));
    EXPECT_EQ(pictor::chooseBackgroundButton(&alone), QStringLiteral(":/images/background3.png"));
}
