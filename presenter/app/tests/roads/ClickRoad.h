#pragma once
// Real clicks for the road tests: mouse events go to the widget that shows
// at the point on the screen (a hidden or covered control fails the click),
// and a script of steps that keeps going while menus and dialogs run their
// own event loops.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <string>

namespace road {

// The share of a widget's own picture that the screen `shot` shows at its
// place (every second pixel each way).
inline double shownShare(const QImage &shot, QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    const QImage own = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int same = 0, all = 0;
    for (int y = 0; y < own.height(); y += 2)
        for (int x = 0; x < own.width(); x += 2, ++all)
            same += shot.rect().contains(at + QPoint(x, y)) && own.pixel(x, y) == shot.pixel(at + QPoint(x, y));
    return all ? double(same) / all : 0;
}

// The widget a user's click at `global` reaches, or null.
inline QWidget *widgetUnder(const QPoint &global)
{
    return QApplication::widgetAt(global);
}

// True when `widget` is visible and is what shows at `global`.
inline bool showsAt(QWidget *widget, const QPoint &global)
{
    if (!widget || !widget->isVisible())
        return false;
    QWidget *top = widgetUnder(global);
    return top && (top == widget || widget->isAncestorOf(top));
}

// Waits (as a user would, a few seconds at most) until `widget` is what shows
// at its point `local`: a window being mapped or raised takes a moment.
inline bool waitShown(QWidget *widget, const QPoint &local, int timeoutMs = 5000)
{
    return widget && QTest::qWaitFor([&] { return showsAt(widget, widget->mapToGlobal(local)); }, timeoutMs);
}

// A click at `local` of `widget` as the user makes it: refused (false) when
// something else shows there.
inline bool clickAt(QWidget *widget, const QPoint &local, Qt::MouseButton button = Qt::LeftButton)
{
    if (!waitShown(widget, local))
        return false;
    const QPoint global = widget->mapToGlobal(local);
    QWidget *target = widgetUnder(global);
    QTest::mouseClick(target, button, Qt::NoModifier, target->mapFromGlobal(global));
    return true;
}

// What a click in the middle of `widget` would reach (for failure messages).
inline std::string under(QWidget *widget)
{
    if (!widget)
        return "no widget";
    const QPoint global = widget->mapToGlobal(widget->rect().center());
    QWidget *top = widgetUnder(global);
    QString text = QStringLiteral("%1 %2 visible=%3 at %4,%5 reaches ")
                       .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                       .arg(widget->isVisible())
                       .arg(global.x())
                       .arg(global.y());
    text += top ? QString::fromLatin1(top->metaObject()->className()) + QLatin1Char(' ') + top->objectName() +
                      QLatin1Char(' ') + top->window()->objectName()
                : QStringLiteral("nothing");
    return text.toStdString();
}

inline bool click(QWidget *widget)
{
    return widget && clickAt(widget, widget->rect().center());
}

// A double click with its press and release pairs.
inline bool doubleClickAt(QWidget *widget, const QPoint &local)
{
    if (!waitShown(widget, local))
        return false;
    const QPoint global = widget->mapToGlobal(local);
    QWidget *target = widgetUnder(global);
    const QPoint p = target->mapFromGlobal(global);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, p);
    QMouseEvent twice(QEvent::MouseButtonDblClick, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &twice);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, p);
    return true;
}

// A drag with the left button held, in steps.
inline bool dragOn(QWidget *widget, const QPoint &from, const QPoint &to)
{
    if (!waitShown(widget, from) || !waitShown(widget, to))
        return false;
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 8; ++i) {
        const QPoint p = from + (to - from) * i / 8;
        QMouseEvent move(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        QTest::qWait(10);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    return true;
}

// The button a bar shows for `action`.
inline QWidget *barButton(QToolBar *bar, QAction *action)
{
    return bar && action ? bar->widgetForAction(action) : nullptr;
}

// Every entry of the bar shows inside the bar and no overflow arrow is left.
inline QStringList hiddenEntries(QToolBar *bar)
{
    QStringList hidden;
    const QRect inside = bar->rect();
    for (QAction *a : bar->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        QWidget *w = bar->widgetForAction(a);
        const QString name = a->objectName().isEmpty() ? a->text() : a->objectName();
        if (!w || !w->isVisible() || !inside.contains(w->geometry()))
            hidden << name;
    }
    for (QWidget *child : bar->findChildren<QWidget *>(QStringLiteral("qt_toolbar_ext_button")))
        if (child->isVisible())
            hidden << QStringLiteral("overflow arrow");
    return hidden;
}

// The entry of an open menu that reads `text` (ampersands aside).
inline QAction *menuEntry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text().remove(QLatin1Char('&')) == text)
            return a;
    return nullptr;
}

inline bool clickMenuEntry(QMenu *menu, const QString &text)
{
    QAction *entry = menu ? menuEntry(menu, text) : nullptr;
    return entry && clickAt(menu, menu->actionGeometry(entry).center());
}

// The item's middle in the view's viewport.
inline QPoint itemPoint(QGraphicsView *view, const QGraphicsItem *item)
{
    return view->mapFromScene(item->sceneBoundingRect().center());
}

// Where the button `name` of a pane's own bar (a widget in the pane's scene)
// shows in the pane's view's viewport, once the bar shows.
inline bool paneBarButtonPoint(QGraphicsView *view, QDockWidget *bar, const char *name, QPoint *point)
{
    auto *button = bar ? bar->findChild<QToolButton *>(QLatin1String(name)) : nullptr;
    QGraphicsProxyWidget *proxy = bar ? bar->graphicsProxyWidget() : nullptr;
    if (!view || !button || !proxy || !QTest::qWaitFor([bar] { return bar->isVisible(); }, 30000))
        return false;
    const QPointF inBar = QPointF(button->mapTo(bar, button->rect().center()));
    *point = view->mapFromScene(proxy->mapToScene(inBar));
    return true;
}

// Steps that run in order from a timer, so that they go on inside the event
// loops of menus and modal dialogs. A step acts once its condition holds; its
// action runs from a fresh zero timer, so an action that opens a menu or a
// dialog does not stop the script.
class Script : public QObject {
public:
    struct Step {
        QString name;
        std::function<bool()> ready;
        std::function<bool()> act;
    };
    explicit Script(int stepTimeoutMs = 60000) : limit_(stepTimeoutMs)
    {
        ticker_.setInterval(50);
        QObject::connect(&ticker_, &QTimer::timeout, this, [this] { tick(); });
    }
    void add(const QString &name, std::function<bool()> ready, std::function<bool()> act)
    {
        steps_.append({name, std::move(ready), std::move(act)});
    }
    void start()
    {
        clock_.start();
        ticker_.start();
    }
    bool finished() const { return (next_ >= steps_.size() && running_ == 0) || !failure_.isEmpty(); }
    QString failure() const { return failure_; }
    // Runs when a step fails, before menus and dialogs are closed (a screenshot).
    std::function<void()> onFailure;

private:
    void tick()
    {
        if (!failure_.isEmpty()) {
            // A failed road leaves no menu or dialog waiting for a user.
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            else if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        }
        if (!failure_.isEmpty() || next_ >= steps_.size()) {
            if (running_ == 0)
                ticker_.stop();
            return;
        }
        const Step step = steps_[next_];
        if (!step.ready()) {
            if (clock_.elapsed() > limit_) {
                failure_ = step.name + QStringLiteral(": never ready");
                if (onFailure)
                    onFailure();
            }
            return;
        }
        ++next_;
        ++running_;
        clock_.restart();
        QTimer::singleShot(0, this, [this, step] {
            if (!step.act() && failure_.isEmpty()) {
                failure_ = step.name + QStringLiteral(": failed");
                if (onFailure)
                    onFailure();
            }
            --running_;
        });
    }

    QTimer ticker_;
    QElapsedTimer clock_;
    QList<Step> steps_;
    int next_ = 0;
    int running_ = 0;
    int limit_;
    QString failure_;
};

}  // namespace road
