#pragma once
// The results analysis window holding the bar chart.

#include <QDialog>

class BarChart;
class QTableWidget;

class ErrorAnalysisDialog : public QDialog {
    Q_OBJECT
public:
    ErrorAnalysisDialog(const QTableWidget *results, QWidget *parent = nullptr);
    ~ErrorAnalysisDialog() override;
    BarChart *chart() const { return chart_; }

private:
    BarChart *chart_;
};
