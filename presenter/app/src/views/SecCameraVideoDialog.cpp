#include "pictor/SecCameraVideoDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pictor {

namespace {

QLabel *grip(QWidget *parent, const char *picture)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(10, 10);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(QString::fromLatin1(picture)));
    return label;
}

QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return layout;
}

}  // namespace

SecCameraVideoDialog::SecCameraVideoDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SecCameraVideoDialog"));
    setWindowTitle(tr("Dialog"));

    auto *topLeft = grip(this, ":/images/size1.png");
    auto *topEdge = new QLabel(this);
    topEdge->setFixedHeight(10);
    auto *topRight = grip(this, ":/images/size2.png");
    auto *leftEdge = new QLabel(this);
    leftEdge->setFixedWidth(10);
    auto *rightEdge = new QLabel(this);
    rightEdge->setFixedWidth(10);
    auto *buttonsLeft = new QLabel(this);
    buttonsLeft->setFixedSize(10, 32);
    auto *buttonsRight = new QLabel(this);
    buttonsRight->setFixedSize(10, 32);
    auto *beforeButtons = new QLabel(this);
    auto *afterButtons = new QLabel(this);
    auto *bottomLeft = grip(this, ":/images/size4.png");
    auto *bottomEdge = new QLabel(this);
    bottomEdge->setFixedHeight(10);
    auto *bottomRight = grip(this, ":/images/size3.png");
    frameLabels_ = {topLeft,       topEdge,      topRight,     leftEdge,   rightEdge,  buttonsLeft,
                    beforeButtons, afterButtons, buttonsRight, bottomLeft, bottomEdge, bottomRight};

    captureBtn_ = new QPushButton(tr("Capture"), this);
    captureBtn_->setObjectName(QStringLiteral("captureButton"));
    switchBtn_ = new QPushButton(tr("Switch"), this);
    switchBtn_->setObjectName(QStringLiteral("switchButton"));
    closeBtn_ = new QPushButton(tr("Close"), this);
    closeBtn_->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton *button : {captureBtn_, switchBtn_, closeBtn_})
        button->setFixedSize(60, 30);

    // The picture area: the window's own background (no renderer).
    auto *picture = new QWidget(this);
    picture->setMouseTracking(true);
    auto *videoRow = row({leftEdge, picture, rightEdge});
    videoRow->setStretch(1, 1);
    auto *buttons = row({beforeButtons, switchBtn_, captureBtn_, closeBtn_, afterButtons});
    buttons->setStretch(0, 1);
    buttons->setStretch(4, 1);
    auto *buttonRow = row({buttonsLeft});
    buttonRow->addLayout(buttons, 1);
    buttonRow->addWidget(buttonsRight);
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addLayout(row({topLeft, topEdge, topRight}));
    rows->addLayout(videoRow, 1);
    rows->addLayout(buttonRow);
    rows->addLayout(row({bottomLeft, bottomEdge, bottomRight}));
    setLayout(rows);

    showButtons(false);
    setMouseTracking(true);
    connect(captureBtn_, &QPushButton::clicked, this, &SecCameraVideoDialog::captureClicked);
    connect(switchBtn_, &QPushButton::clicked, this, &SecCameraVideoDialog::switchClicked);
    connect(closeBtn_, &QPushButton::clicked, this, &QDialog::close);
}

void SecCameraVideoDialog::showButtons(bool show)
{
    for (QPushButton *button : {captureBtn_, switchBtn_, closeBtn_})
        button->setVisible(show);
    for (QLabel *label : frameLabels_)
        label->setVisible(show);
}

void SecCameraVideoDialog::enterEvent(QEvent *event)
{
    showButtons(true);
    QDialog::enterEvent(event);
}

void SecCameraVideoDialog::leaveEvent(QEvent *event)
{
    showButtons(false);
    QDialog::leaveEvent(event);
}

}  // namespace pictor
