#pragma once
// A dock's title bar with painted close and auto-hide buttons; it follows a
// dock whose title bar is vertical.

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class TitleBar : public QWidget {
    Q_OBJECT
public:
    TitleBar(const QString &title, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QString title() const { return m_title; }
    bool autoHide() const { return m_autoHide; }
    bool closeHovered() const { return m_closeHover; }
    bool autoHideHovered() const { return m_autoHideHover; }
    // The button rectangles of the last paint (null before it).
    QRect closeRect() const { return m_closeRect; }
    QRect autoHideRect() const { return m_autoHideRect; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool vertical() const;

    QString m_title;
    QPixmap m_closePixmap;
    QPixmap m_autoHidePixmap;
    QRect m_closeRect;
    QRect m_autoHideRect;
    bool m_closeHover = false;
    bool m_autoHideHover = false;
    bool m_autoHide = false;
    bool m_verticalAware = true;
};
