#pragma once
// A dock widget that paints no background of its own, so that the picture
// behind it shows around its contents. The scanner's variant fills itself with
// a translucent light grey instead.

#include <QColor>
#include <QDockWidget>

class TransDockWidget : public QDockWidget {
    Q_OBJECT
public:
    explicit TransDockWidget(QWidget *parent = nullptr);
    ~TransDockWidget() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

namespace scanner {

class TransDockWidget : public ::TransDockWidget {
public:
    static const QColor kFill;  // (239, 239, 239, 220)

    explicit TransDockWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace scanner
