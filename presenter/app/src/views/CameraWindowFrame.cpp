/*
 * Builds a window's frame as four stacked rows: top edge, picture, buttons and bottom edge. The
 * labels are children of the window, and the row layouts end up in one vertical layout that the
 * window takes over. Of the rows only the picture's has a stretch, so extra height goes there
 * while the borders stay 10 pixels thick.
 */
#include "CameraWindowFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pictor {

namespace {

// The image is scaled to the fixed size, so a grip takes 10 by 10 pixels whatever the image
// measures, even if it fails to load.
QLabel *grip(QWidget *parent, const char *picture)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(10, 10);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(QString::fromLatin1(picture)));
    return label;
}

// Without margins and spacing the grips, edges and picture meet with no gaps. The layout has no
// parent until the caller adds it to another one.
QHBoxLayout *row()
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

QList<QLabel *> layCameraWindowFrame(QWidget *window, const QList<QWidget *> &beforePicture, QWidget *picture,
                                     const QList<QPushButton *> &buttons)
{
    // The grip images run clockwise: size1 top left, size2 top right, size3 bottom right, size4
    // bottom left.
    auto *topLeft = grip(window, ":/images/size1.png");
    auto *topEdge = new QLabel(window);
    topEdge->setFixedHeight(10);
    auto *topRight = grip(window, ":/images/size2.png");
    auto *leftEdge = new QLabel(window);
    leftEdge->setFixedWidth(10);
    auto *rightEdge = new QLabel(window);
    rightEdge->setFixedWidth(10);
    auto *buttonsLeft = new QLabel(window);
    // The two strips keep the button row at least 32 pixels high, even without buttons.
    buttonsLeft->setFixedSize(10, 32);
    auto *buttonsRight = new QLabel(window);
    buttonsRight->setFixedSize(10, 32);
    auto *beforeButtons = new QLabel(window);
    auto *afterButtons = new QLabel(window);
    auto *bottomLeft = grip(window, ":/images/size4.png");
    auto *bottomEdge = new QLabel(window);
    bottomEdge->setFixedHeight(10);
    auto *bottomRight = grip(window, ":/images/size3.png");

    auto *topRow = row();
    topRow->addWidget(topLeft);
    topRow->addWidget(topEdge);
    topRow->addWidget(topRight);
    auto *pictureRow = row();
    pictureRow->addWidget(leftEdge);
    for (QWidget *w : beforePicture)
        pictureRow->addWidget(w);
    pictureRow->addWidget(picture, 1);
    pictureRow->addWidget(rightEdge);
    auto *centred = row();
    // Equal stretch on both sides centres the buttons: with 300 pixels of width and 100 taken by
    // buttons, each filler gets 100.
    centred->addWidget(beforeButtons, 1);
    for (QPushButton *button : buttons)
        centred->addWidget(button);
    centred->addWidget(afterButtons, 1);
    auto *buttonRow = row();
    buttonRow->addWidget(buttonsLeft);
    buttonRow->addLayout(centred, 1);
    buttonRow->addWidget(buttonsRight);
    auto *bottomRow = row();
    bottomRow->addWidget(bottomLeft);
    bottomRow->addWidget(bottomEdge);
    bottomRow->addWidget(bottomRight);
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addLayout(topRow);
    rows->addLayout(pictureRow, 1);
    rows->addLayout(buttonRow);
    rows->addLayout(bottomRow);
    // Takes effect only if the window has no layout yet. It also makes the picture, the widgets
    // before it and the buttons children of the window.
    window->setLayout(rows);
    return {topLeft,       topEdge,      topRight,     leftEdge,   rightEdge,  buttonsLeft,
            beforeButtons, afterButtons, buttonsRight, bottomLeft, bottomEdge, bottomRight};
}

}  // namespace pictor
