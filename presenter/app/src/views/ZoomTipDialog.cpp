/*
 * Shows a short text in the middle of a view, such as a zoom or rotation value, and hides it again
 * by timer. The public show methods differ only in style, width and period and all end in showTip,
 * which first asks the work mode source whether tips are wanted at all. Wheel events that reach
 * the tip are passed on to the view beneath, so the tip does not interrupt zooming.
 */
#include "pictor/ZoomTipDialog.h"

#include "pictor/ViewHost.h"
#include "presenter/WorkModes.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QWheelEvent>

namespace pictor {

namespace {
constexpr int tipHeight = 35;
constexpr int smallWidth = 68;
constexpr int wideWidth = 1000;
constexpr int shortPeriodMs = 800;
constexpr int longPeriodMs = 4000;
}  // namespace

// The styles differ in text colour and background. The last figure is the opacity: 60% lets the
// view shine through, 100% covers it and 0% leaves the bare text.
const char *const ZoomTipDialog::zoomStyle =
    "QLabel{margin: 0px; border: 0px; background:rgba(0, 166, 0, 60%);                   "
    "font-size:23px;                   color:white;                     }";
const char *const ZoomTipDialog::rotationStyle =
    "QLabel{margin: 0px; border: 0px; background:rgba(0, 0, 166, 60%);                   "
    "font-size:23px;                   color:yellow;                     }";
const char *const ZoomTipDialog::messageStyle =
    "QLabel{margin: 0px; border: 0px; background:rgba(0, 0, 166, 100%);\t\t\t\t   "
    "font-size:23px;\t\t\t\t   color:white;\t\t\t\t     }";
const char *const ZoomTipDialog::wideStyle =
    "QLabel{margin: 0px; border: 0px; background:rgba(0, 0, 166, 0%);                       "
    "font-size:23px;                       color:black;                         }";

ZoomTipDialog::ZoomTipDialog(QWidget *view, const WorkModeSource *modes) : QDialog(view), modes_(modes)
{
    setObjectName(QStringLiteral("ZoomTipDialog"));
    resize(237, 164);
    setWindowTitle(tr("Dialog"));

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("label"));
    QFont font(QStringLiteral("Aharoni"));
    // The style sheets set 23px, which takes precedence over this point size; the family still
    // comes from here.
    font.setPointSize(18);
    font.setWeight(50);
    font.setItalic(false);
    label_->setFont(font);
    label_->setText(tr("  1%  "));
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // The label fills the tip, so the tip's size is the label's.
    horizontalLayout_ = new QHBoxLayout;
    horizontalLayout_->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout_->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_->addWidget(label_);
    setLayout(horizontalLayout_);

    // No window type is given, so with a parent the tip becomes a child widget inside the view,
    // and its geometry counts from the view's corner.
    setWindowFlags(Qt::FramelessWindowHint);
    setStyleSheet(QString::fromLatin1(
        "QLabel{margin: 0px; border: 0px; background:rgba(0, 0, 166, 80%);                   "
        "font-size:23px;                   color:yellow;                     }"));
    setAttribute(Qt::WA_TranslucentBackground);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TransparentForMouseEvents);

    // An explicit hide keeps the child from appearing together with its parent when the view is
    // first shown.
    hide();
    // The timer repeats, so timerHide has to stop it as well as hide the tip.
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, &ZoomTipDialog::timerHide);
}

ZoomTipDialog::~ZoomTipDialog() = default;

void ZoomTipDialog::showZoom(const QString &text)
{
    showTip(zoomStyle, text, smallWidth, shortPeriodMs);
}

void ZoomTipDialog::showRotation(const QString &text)
{
    showTip(rotationStyle, text, smallWidth, shortPeriodMs);
}

void ZoomTipDialog::showMessage(const QString &text)
{
    // Period 0 means that showTip starts no timer for this text.
    showTip(messageStyle, text, wideWidth, 0);
}

void ZoomTipDialog::showWideTip(const QString &text)
{
    showTip(wideStyle, text, wideWidth, longPeriodMs);
}

void ZoomTipDialog::timerHide()
{
    timer_.stop();
    hide();
}

void ZoomTipDialog::showTip(const char *style, const QString &text, int width, int period)
{
    // The mode is asked on each call, so a mode change takes effect with the next tip. Without a
    // source no mode suppresses tips.
    if (modes_) {
        const int mode = modes_->workMode();
        if (mode == presenter::ScanMode || mode == presenter::ManageMode)
            return;
    }
    setStyleSheet(QString::fromLatin1(style));
    label_->setText(text);

    const QWidget *view = parentWidget();
    const int viewWidth = view ? view->width() : 0;
    const int viewHeight = view ? view->height() : 0;
    // Centred with integer division: in a 1000 x 600 view a 68 wide tip lands at (466, 282). In an
    // 800 wide view the 1000 wide tip starts at -100 and hangs over both sides equally.
    setGeometry((viewWidth - width) / 2, (viewHeight - tipHeight) / 2, width, tipHeight);

    if (period > 0)
        timer_.start(period);
    show();
}

void ZoomTipDialog::wheelEvent(QWheelEvent *event)
{
    // The wheel keeps zooming the view while the tip covers it.
    auto *area = qobject_cast<QAbstractScrollArea *>(parentWidget());
    // A scroll area takes its wheel events through the viewport, so the event goes there rather
    // than to the area itself.
    QWidget *target = area ? area->viewport() : parentWidget();
    if (!target) {
        QDialog::wheelEvent(event);
        return;
    }
    // The position must be in the target's own coordinates, or a zoom around the pointer would use
    // the wrong point.
    const QPointF local = target->mapFromGlobal(event->globalPosition().toPoint());
    QWheelEvent forwarded(local, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                          event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                          event->source());
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and its accepted state can be copied back.
    QCoreApplication::sendEvent(target, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

}  // namespace pictor
