#include "quizapp/ErrorAnalysisDialog.h"

#include "quizapp/BarChart.h"

#include <QGridLayout>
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
}

ErrorAnalysisDialog::~ErrorAnalysisDialog() = default;
