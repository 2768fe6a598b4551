// The transparent dock: Pictor's paints nothing, the scanner's a light grey veil.
#include "DocksTestSupport.h"

#include "presenter/TransDockWidget.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A red backdrop holding the dock at (20, 20) with a 100 x 80 size and a small
// label inside; the grab of the backdrop.
QImage grabOnRed(TransDockWidget *dock, const QString &name)
{
    QWidget backdrop;
    backdrop.resize(200, 160);
    QPalette palette = backdrop.palette();
    palette.setColor(QPalette::Window, Qt::red);
    backdrop.setPalette(palette);
    backdrop.setAutoFillBackground(true);
    dock->setParent(&backdrop);
    dock->setGeometry(20, 20, 100, 80);
    auto *label = new QLabel(QStringLiteral("tools"));
    label->setAutoFillBackground(true);
    QPalette white = label->palette();
    white.setColor(QPalette::Window, Qt::white);
    label->setPalette(white);
    dock->setWidget(label);
    backdrop.show();
    QApplication::processEvents();
    EXPECT_EQ(dock->geometry(), QRect(20, 20, 100, 80));
    EXPECT_TRUE(dock->isVisible());
    const QImage image = backdrop.grab().toImage();
    saveScreenshot(image, name);
    dock->setParent(nullptr);
    return image;
}

}  // namespace

TEST(TransparentDock, PictorShowsThePictureBehindIt)
{
    auto dock = std::make_unique<TransDockWidget>();
    const QImage image = grabOnRed(dock.get(), QStringLiteral("trans_dock_pictor"));
    // Around the label (the dock's title strip) and outside the dock: red; the label itself is white.
    for (const QPoint p : {QPoint(22, 22), QPoint(117, 22), QPoint(5, 5)})
        EXPECT_EQ(QColor(image.pixel(p)), QColor(Qt::red)) << p.x() << "," << p.y();
    EXPECT_EQ(QColor(image.pixel(118, 98)), QColor(Qt::white));
}

TEST(TransparentDock, ScannerFillsWithTranslucentGrey)
{
    auto dock = std::make_unique<scanner::TransDockWidget>();
    const QImage image = grabOnRed(dock.get(), QStringLiteral("trans_dock_scanner"));
    // (239, 239, 239) at alpha 220 over red.
    const double a = 220.0 / 255.0;
    const QColor expected(qRound(239 * a + 255 * (1 - a)), qRound(239 * a), qRound(239 * a));
    for (const QPoint p : {QPoint(22, 22), QPoint(117, 22)}) {
        const QColor got(image.pixel(p));
        EXPECT_NEAR(got.red(), expected.red(), 2) << p.x() << "," << p.y();
        EXPECT_NEAR(got.green(), expected.green(), 2);
        EXPECT_NEAR(got.blue(), expected.blue(), 2);
    }
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(118, 98)), QColor(Qt::white));
}
