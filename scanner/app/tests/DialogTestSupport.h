#pragma once
// Small helpers for the document dialogs' tests: a drag of a slider by the
// mouse, pictures written into a folder.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace dialog_test {

// Presses the mouse on the slider's handle, moves it towards `value` and
// releases it there: valueChanged, sliderMoved and sliderReleased come as from
// a user. Returns the value the slider took.
inline int dragSlider(QSlider *slider, int value)
{
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.subControls = QStyle::SC_All;
    const QRect handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
    const QRect groove =
        slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, slider);
    const int span = groove.width() - handle.width();
    const int from = handle.center().x();
    const int to = groove.x() + handle.width() / 2 +
                   QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), value, span);
    const QPoint start(from, handle.center().y());
    const QPoint end(to, handle.center().y());
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 4; ++step) {
        const QPoint p = start + (end - start) * step / 4;
        QMouseEvent move(QEvent::MouseMove, p, slider->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, end);
    return slider->value();
}

inline QString writeTestPicture(const QString &folder, const QString &name, QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    for (int x = 0; x < size.width(); x += 7)
        for (int y = 0; y < size.height(); ++y)
            img.setPixel(x, y, qRgb(20, 20, 20));
    const QString path = folder + QLatin1Char('/') + name;
    img.save(path);
    return path;
}

}  // namespace dialog_test
