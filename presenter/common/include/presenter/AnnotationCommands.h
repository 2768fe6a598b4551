#pragma once
// Annotation commands Pictor's and the scanner's windows share, over a scene
// and the text tools' controls: the selected item raised or lowered, a
// selected text's font shown in the tools, a text left blank dropped, the
// floating text bar placed.

#include <QPoint>
#include <QString>

class DiagramTextItem;
class QAbstractButton;
class QComboBox;
class QDockWidget;
class QFont;
class QFontComboBox;
class QGraphicsScene;
class QObject;

namespace pictor {

// The first selected item of `scene` goes over (or under) every shape, line
// and text it overlaps (bringToFrontZ, sendToBackZ). Nothing without a scene
// or a selection.
void bringSelectedToFront(QGraphicsScene *scene);
void sendSelectedToBack(QGraphicsScene *scene);

// The text tools' controls; any of them may be null.
struct TextFontControls {
    QAbstractButton *bold = nullptr;
    QAbstractButton *italic = nullptr;
    QAbstractButton *underline = nullptr;
    QComboBox *size = nullptr;
    QFontComboBox *family = nullptr;
};

// The controls show `font` (bold, italic, underline, point size, family)
// with their signals blocked: showing a text's font does not apply it.
void showTextFont(const QFont &font, const TextFontControls &controls);

// A text that lost its selection stops taking keys. When it holds nothing but
// white space it leaves its scene and is deleted at the next turn of
// `context`'s event loop (not while the scene walks its selection), unless it
// was selected again or written in by then.
void dropTextWhenBlank(DiagramTextItem *text, QObject *context);

// The floating text bar's dock: shown at `pos`, as large as its bar so that
// no entry hides behind the overflow arrow, raised, with the drawing bar's
// dock shown too; or hidden.
void showFloatingTextBar(QDockWidget &textDock, QDockWidget &drawingDock, bool show, const QPoint &pos);

// A click on a background button: the other buttons of its group are
// unchecked; the tiled picture its text names (backgroundPicture). Empty
// without a button.
QString chooseBackgroundButton(QAbstractButton *button);

}  // namespace pictor
