#pragma once
// The results analysis chart: one stacked bar per student, wrong answers
// under right ones, labelled with number and name.

#include <qwt_plot.h>
#include <qwt_scale_draw.h>

#include <QStringList>

class QTableWidget;
class QwtPlotMultiBarChart;

class YearScaleDraw : public QwtScaleDraw {
public:
    explicit YearScaleDraw(const QTableWidget *table);
    QwtText label(double value) const override;

private:
    QStringList ids_, names_;
};

class BarChart : public QwtPlot {
    Q_OBJECT
public:
    BarChart(const QTableWidget *table, QWidget *parent = nullptr);
    ~BarChart() override;

    QwtPlotMultiBarChart *barChart() const { return chart_; }
    // Renders the chart as a PDF (300 x 200 mm, 85 dpi) to `path`.
    bool exportTo(const QString &path);

public slots:
    void setMode(int mode);
    void setOrientation(int orientation);
    // "barchart.pdf" in the working folder.
    void exportChart();

private:
    void populate();

    const QTableWidget *table_;
    int rows_;
    QwtPlotMultiBarChart *chart_;
};
