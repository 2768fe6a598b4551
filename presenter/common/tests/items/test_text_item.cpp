// DiagramTextItem: flags, editing by double click, focus and selection signals.
#include "presenter/DiagramTextItem.h"

#include "ItemsTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QCursor>
#include <QKeyEvent>
#include <QTextCursor>

namespace {

// A scene with one text item that records each signal it sends. The connected lambdas hold the
// address of this object, so it must not be copied or moved.
struct TextScene {
    TextScene()
    {
        scene.setSceneRect(0, 0, 400, 300);
        text = new DiagramTextItem(nullptr);
        text->setPlainText(QStringLiteral("note"));
        text->setPos(50, 50);
        scene.addItem(text);
        QObject::connect(text, &DiagramTextItem::lostFocus, text,
                         [this](DiagramTextItem *item) { lost << item; });
        QObject::connect(text, &DiagramTextItem::selectedChange, text,
                         [this](QGraphicsItem *item) { selected << item; });
    }
    QPointF centre() const { return text->mapToScene(text->boundingRect().center()); }
    void type(const QString &chars)
    {
        for (QChar ch : chars) {
            // The event has no key code, only the character. It goes to the scene, which passes it
            // to its focus item, so the text must have focus before this is called.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&scene, &press);
        }
    }
    QGraphicsScene scene;
    DiagramTextItem *text;
    QList<DiagramTextItem *> lost;
    QList<QGraphicsItem *> selected;
};

} // namespace

TEST(TextItem, TypeFlagsAndNoEditingUntilAsked)
{
    QMenu *menu = nullptr;
    DiagramTextItem text(menu);
    // QGraphicsItem::UserType is 65536, so this is UserType + 3.
    EXPECT_EQ(text.type(), 65539);
    EXPECT_TRUE(text.flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_TRUE(text.flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_TRUE(text.flags() & QGraphicsItem::ItemIsFocusable);
    EXPECT_EQ(text.textInteractionFlags(), Qt::NoTextInteraction);
}

// Three calls give two signals, because selecting an item that is already selected changes
// nothing.
TEST(TextItem, SelectionChangesAreSignalled)
{
    TextScene s;
    s.text->setSelected(true);
    s.text->setSelected(true);
    s.text->setSelected(false);
    EXPECT_EQ(s.selected, (QList<QGraphicsItem *>{s.text, s.text}));
}

TEST(TextItem, DoubleClickMakesItEditableWithAnIBeam)
{
    TextScene s;
    // An item reports focus only in an active scene, so this has to come before the focus checks.
    activateScene(s.scene);
    SceneMouse mouse(s.scene);
    mouse.doubleClick(s.centre());
    EXPECT_EQ(s.text->textInteractionFlags(), Qt::TextEditorInteraction);
    EXPECT_TRUE(s.text->hasCursor());
    EXPECT_EQ(s.text->cursor().shape(), Qt::IBeamCursor);
    EXPECT_TRUE(s.text->hasFocus());

    // The double click leaves the cursor, or a selection, somewhere in the word, and typing there
    // would split or replace it. textCursor() returns a copy, so the moved cursor must be set back
    // on the item.
    QTextCursor cursor = s.text->textCursor();
    cursor.movePosition(QTextCursor::End);
    s.text->setTextCursor(cursor);
    s.type(QStringLiteral(" here"));
    EXPECT_EQ(s.text->toPlainText(), QStringLiteral("note here"));
}

TEST(TextItem, ClickingElsewhereSignalsLostFocusAndKeepsEditing)
{
    TextScene s;
    activateScene(s.scene);
    SceneMouse mouse(s.scene);
    mouse.doubleClick(s.centre());
    ASSERT_TRUE(s.text->hasFocus());
    // Nothing may be recorded yet, so that the single entry found later is known to come from the
    // click on the empty spot.
    EXPECT_TRUE(s.lost.isEmpty());
    mouse.press(QPointF(350, 250));
    mouse.release(QPointF(350, 250));
    EXPECT_FALSE(s.text->hasFocus());
    EXPECT_EQ(s.lost, QList<DiagramTextItem *>{s.text});
    // Losing focus does not end editing by itself: the item keeps its editor flags until something
    // else resets them.
    EXPECT_EQ(s.text->textInteractionFlags(), Qt::TextEditorInteraction);
}
