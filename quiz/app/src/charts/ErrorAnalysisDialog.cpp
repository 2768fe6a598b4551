#include "quizapp/ErrorAnalysisDialog.h"

#include "quizapp/BarChart.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

ErrorAnalysisDialog::ErrorAnalysisDialog(const QTableWidget *results, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ErrorAnalysisDialog"));
    resize(640, 480);
    setWindowTitle(tr("Results Analysis"));
    auto *gridLayout = new QGridLayout(this);
    auto *verticalLayout = new QVBoxLayout;
    gridLayout->addLayout(verticalLayout, 0, 0);
    chart_ = new BarChart(results, this);
    verticalLayout->addWidget(chart_);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The axis asks room for every label apart, and a class of thirty would
    // open the window wider than the screen, its legend off it. The window
    // opens at 640 x 480 or wider towards that room, as far as the screen
    // allows; the chart shrinks with it.
    chart_->setMinimumSize(320, 240);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() * 9 / 10 : 640;
    chart_->updateAxes();
    resize(qBound(640, chart_->sizeHint().width() + 40, qMax(640, room)), 480);
}

ErrorAnalysisDialog::~ErrorAnalysisDialog() = default;
