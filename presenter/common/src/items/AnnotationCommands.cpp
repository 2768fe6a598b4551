/*
 * Applies annotation commands to the scene and to the tool widgets, from stacking order and blank
 * text to font controls and the text bar. Stacking values, the blank test and background names
 * come from the rule functions, while the code here finds the items and changes them. Null scenes,
 * texts and buttons are accepted and lead to no change.
 */
#include "presenter/AnnotationCommands.h"

#include "presenter/AnnotationRules.h"
#include "presenter/DiagramTextItem.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QFontComboBox>
#include <QGraphicsScene>
#include <QLayout>
#include <QPointer>
#include <QSignalBlocker>

namespace pictor {

namespace {

// Qt returns the selection in no particular order, so the commands are meaningful for a single
// selected item.
QGraphicsItem *firstSelected(QGraphicsScene *scene)
{
    if (!scene)
        return nullptr;
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Blocking signals keeps a display update from being handled as if the user had clicked the
// button.
void setCheckedQuietly(QAbstractButton *button, bool on)
{
    if (!button)
        return;
    const QSignalBlocker block(button);
    button->setChecked(on);
}

}  // namespace

void bringSelectedToFront(QGraphicsScene *scene)
{
    if (QGraphicsItem *item = firstSelected(scene))
        item->setZValue(bringToFrontZ(overlapsOf(item)));
}

void sendSelectedToBack(QGraphicsScene *scene)
{
    if (QGraphicsItem *item = firstSelected(scene))
        item->setZValue(sendToBackZ(overlapsOf(item)));
}

// Only the exact weight Bold ticks the bold button, while oblique counts as italic.
void showTextFont(const QFont &font, const TextFontControls &controls)
{
    setCheckedQuietly(controls.bold, font.weight() == QFont::Bold);
    setCheckedQuietly(controls.italic, font.style() != QFont::StyleNormal);
    setCheckedQuietly(controls.underline, font.underline());
    if (controls.size) {
        const QSignalBlocker block(controls.size);
        controls.size->setEditText(QString::number(font.pointSize()));
    }
    if (controls.family) {
        const QSignalBlocker block(controls.family);
        controls.family->setCurrentFont(font);
    }
}

// Editing is switched off even if the text stays. Removal is queued on context, and Qt drops the
// call if context is destroyed first.
void dropTextWhenBlank(DiagramTextItem *text, QObject *context)
{
    if (!text || !context)
        return;
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    if (!isBlankText(text->toPlainText()))
        return;
    QPointer<DiagramTextItem> doomed(text);
    QMetaObject::invokeMethod(
        context,
        [doomed] {
            // By the time this runs the text may have been deleted, selected again or filled, so
            // everything is checked anew.
            if (!doomed || doomed->isSelected() || !isBlankText(doomed->toPlainText()))
                return;
            // removeItem() hands ownership back to the caller, hence the deleteLater() that
            // follows.
            if (QGraphicsScene *scene = doomed->scene())
                scene->removeItem(doomed);
            doomed->deleteLater();
        },
        Qt::QueuedConnection);
}

void showFloatingTextBar(QDockWidget &textDock, QDockWidget &drawingDock, bool show, const QPoint &pos)
{
    if (!show) {
        textDock.hide();
        return;
    }
    // Polishing and activating the layouts, inner one first, brings the size hint up to date
    // before resize() uses it.
    if (QWidget *bar = textDock.widget()) {
        bar->ensurePolished();
        if (bar->layout())
            bar->layout()->activate();
    }
    if (textDock.layout())
        textDock.layout()->activate();
    textDock.resize(textDock.sizeHint().expandedTo(textDock.minimumSizeHint()));
    textDock.move(pos);
    textDock.show();
    textDock.raise();
    drawingDock.show();
}

// Unchecks the rest of the group by hand. A null button gives an empty string, unlike an unknown
// caption, which gives the default picture.
QString chooseBackgroundButton(QAbstractButton *button)
{
    if (!button)
        return {};
    if (QButtonGroup *group = button->group())
        for (QAbstractButton *other : group->buttons())
            if (other != button)
                other->setChecked(false);
    return backgroundPicture(button->text());
}

}  // namespace pictor
