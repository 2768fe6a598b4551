/*
 * Paints a title bar by hand, with a close button and an auto-hide toggle. Painting also does the
 * layout: paintEvent stores the two button rectangles, and the mouse handlers test the pointer
 * against them. Those handlers change the hover and toggle flags, ask for a repaint and ignore the
 * event, so that it goes on to the parent widget.
 */
#include "pictor/TitleBar.h"
#include "presenter/PictorLog.h"

#include <QDebug>
#include <QDockWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

TitleBar::TitleBar(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    m_closePixmap = style()->standardIcon(QStyle::SP_TitleBarCloseButton).pixmap(16, 16);
    // Without tracking, move events come only while a button is held, and the hover highlight
    // would not follow the pointer.
    setMouseTracking(true);
}

bool TitleBar::vertical() const
{
    const auto *dock = qobject_cast<QDockWidget *>(parentWidget());
    return m_verticalAware && dock && dock->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar);
}

QSize TitleBar::sizeHint() const
{
    return minimumSizeHint();
}

QSize TitleBar::minimumSizeHint() const
{
    return vertical() ? QSize(20, 46) : QSize(46, 20);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect r = rect();
    if (vertical()) {
        // The bar is drawn as if horizontal and turned a quarter left. A 20 by 46 widget gives r
        // as 46 by 20; the origin moves to (0, 46), so x = 0 lies at the bottom edge and text runs
        // upwards.
        r.setSize(QSize(r.height(), r.width()));
        painter.translate(r.left(), r.top() + r.width());
        painter.rotate(-90);
        painter.translate(-r.left(), -r.top());
    }

    m_autoHidePixmap = QPixmap(m_autoHide ? tr(":/res/autohide1.ico") : tr(":/res/autohide0.ico"));
    qCDebug(lcPictor) << (m_autoHide ? "autohide1" : "autohide0");

    painter.fillRect(r, QColor(tr("#d1c7b7")));
    painter.drawText(QPoint(5, r.height() / 2), m_title);

    const QSize closeSize = m_closePixmap.size() / m_closePixmap.devicePixelRatio();
    // In a bar 200 wide, a 16 pixel icon starts at 200 - 16 - 10 = 174, which leaves 10 pixels to
    // its right.
    m_closeRect = QRect(QPoint(r.width() - closeSize.width() - 10, (r.height() - closeSize.height()) / 2), closeSize);
    if (m_closeHover)
        painter.fillRect(m_closeRect, QColor(QStringLiteral("grey")));
    painter.drawPixmap(m_closeRect, m_closePixmap);

    const QSize hideSize = m_autoHidePixmap.size();
    // right() is the width minus 1. In the same bar a 16 pixel toggle starts at 199 - (0 + 16 + 16
    // + 19) = 148 and ends at 163, 10 pixels before the close button.
    m_autoHideRect = QRect(QPoint(r.right() - (r.left() + closeSize.width() + hideSize.width() + 19),
                                  (r.height() - hideSize.height()) / 2),
                           hideSize);
    if (m_autoHideHover)
        painter.fillRect(m_autoHideRect, QColor(QStringLiteral("grey")));
    painter.drawPixmap(m_autoHideRect, m_autoHidePixmap);
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    m_closeHover = m_closeRect.contains(event->pos());
    m_autoHideHover = m_autoHideRect.contains(event->pos());
    event->ignore();
    update();
}

void TitleBar::leaveEvent(QEvent *event)
{
    m_closeHover = false;
    m_autoHideHover = false;
    event->ignore();
    update();
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (m_closeRect.contains(event->pos())) {
        m_closeHover = false;
        m_autoHideHover = false;
        if (QWidget *dock = parentWidget())
            dock->close();
    } else if (m_autoHideRect.contains(event->pos())) {
        m_autoHide = !m_autoHide;
        if (m_autoHide) {
            m_closeHover = false;
            m_autoHideHover = false;
        }
    }
    event->ignore();
    update();
}
