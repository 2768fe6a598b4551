#pragma once
// The frame that blinks around the screen area while it is recorded: a 3-pixel
// dashed outline switching between red and blue every 500 ms. The window is
// shaped to that band, so clicks inside reach the windows below and no
// compositor is needed. Escape does not close it; wheel turns go to the main
// window.

#include <QColor>
#include <QDialog>
#include <QTimer>

class RecordAreaBox : public QDialog {
    Q_OBJECT

public:
    explicit RecordAreaBox(QWidget *parent = nullptr);
    ~RecordAreaBox() override;

    // On starts the 500 ms blink; off stops it (the colour stays).
    void setBlinking(bool on);
    bool isBlinking() const { return timer.isActive(); }
    QColor frameColour() const { return colour; }

public slots:
    void FlickSlots();
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QTimer timer;
    QColor colour = Qt::red;
    static constexpr int kBand = 3;
};
