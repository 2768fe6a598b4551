#pragma once
// The frameless second-camera windows' frame: corner grips and edges around
// the picture, and the strips beside the row of buttons under it.

#include <QList>

class QLabel;
class QPushButton;
class QWidget;

namespace pictor {

// Lays out `window`: the picture row holds `picture` (the one that stretches)
// after `beforePicture`, the button row `buttons` centred. Returns the frame's
// labels (grips, edges and strips), all shown.
QList<QLabel *> layCameraWindowFrame(QWidget *window, const QList<QWidget *> &beforePicture, QWidget *picture,
                                     const QList<QPushButton *> &buttons);

}  // namespace pictor
