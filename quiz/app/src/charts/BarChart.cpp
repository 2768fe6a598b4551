/*
 * Draws one bar of wrong and right counts per table row and can render the plot to PDF. The
 * constructor reads the table once: YearScaleDraw copies the label texts and populate() turns each
 * row into a sample, so later table changes do not reach the chart. Samples must be set before
 * setOrientation(), which takes the axis range from their number.
 */
#include "quizapp/BarChart.h"

#include "quiz/ChartRules.h"

#include <qwt_column_symbol.h>
#include <qwt_legend.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_multi_barchart.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_widget.h>

#include <QFileInfo>
#include <QTableWidget>

namespace {
// A null table and a cell without an item both give an empty string, so callers need no checks.
QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table ? table->item(row, column) : nullptr;
    return item ? item->text() : QString();
}
}  // namespace

YearScaleDraw::YearScaleDraw(const QTableWidget *table)
{
    setTickLength(QwtScaleDiv::MajorTick, 0);
    setTickLength(QwtScaleDiv::MediumTick, 6);
    setTickLength(QwtScaleDiv::MinorTick, 0);
    setLabelRotation(-90.0);
    // The alignment applies before the turn by -90 degrees, so "left" puts the text below the
    // axis, ending at it.
    setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSpacing(15);
    const int rows = table ? table->rowCount() : 0;
    for (int r = 0; r < rows; ++r) {
        ids_ << cellText(table, r, 0);
        names_ << cellText(table, r, 1);
    }
}

QwtText YearScaleDraw::label(double value) const
{
    return QwtText(quiz::chartLabel(ids_, names_, value));
}

BarChart::BarChart(const QTableWidget *table, QWidget *parent)
    : QwtPlot(parent), table_(table), rows_(table ? table->rowCount() : 0)
{
    setObjectName(QStringLiteral("BarChart"));
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    canvas()->setPalette(QPalette(QColor(QStringLiteral("LemonChiffon"))));
    setTitle(tr("Error Answers Compare"));
    setAxisTitle(QwtPlot::yLeft, tr("Answers Count"));
    setAxisTitle(QwtPlot::xBottom, tr("Students Name"));
    setAxisScaleDraw(QwtPlot::xBottom, new YearScaleDraw(table));

    chart_ = new QwtPlotMultiBarChart(tr("Bar Chart "));
    chart_->setLayoutPolicy(QwtPlotMultiBarChart::AutoAdjustSamples);
    chart_->setSpacing(20);
    chart_->setMargin(3);
    chart_->attach(this);
    insertLegend(new QwtLegend(), QwtPlot::RightLegend);

    populate();
    setOrientation(0);
    // Switched on only after the set-up, so the chart is not redrawn at every step; the change to
    // stacked bars below then redraws it.
    setAutoReplot(true);
    setMode(1);
}

BarChart::~BarChart() = default;

void BarChart::populate()
{
    static const char *colours[] = {"Red", "Green"};
    const QList<QwtText> titles{QwtText(tr("Error Number")), QwtText(tr("Right Number"))};
    chart_->setBarTitles(titles);
    chart_->setLegendIconSize(QSize(10, 14));
    // Index 0 is wrong and 1 is right in the titles, colours and samples alike; change the order
    // in all three together.
    for (int i = 0; i < 2; ++i) {
        auto *symbol = new QwtColumnSymbol(QwtColumnSymbol::Box);
        symbol->setLineWidth(2);
        symbol->setFrameStyle(QwtColumnSymbol::Raised);
        symbol->setPalette(QPalette(QColor(QLatin1String(colours[i]))));
        chart_->setSymbol(i, symbol);
    }
    QVector<QVector<double>> series;
    const int columns = table_ ? table_->columnCount() : 0;
    for (int r = 0; r < rows_; ++r) {
        const quiz::ChartSample s = quiz::chartSample(cellText(table_, r, 3), columns);
        series << QVector<double>{double(s.errors), double(s.right)};
    }
    chart_->setSamples(series);
}

void BarChart::setMode(int mode)
{
    chart_->setStyle(mode == 0 ? QwtPlotMultiBarChart::Grouped : QwtPlotMultiBarChart::Stacked);
}

void BarChart::setOrientation(int orientation)
{
    QwtPlot::Axis axis1, axis2;
    if (orientation == 0) {
        axis1 = QwtPlot::xBottom;
        axis2 = QwtPlot::yLeft;
        chart_->setOrientation(Qt::Vertical);
    } else {
        axis1 = QwtPlot::yLeft;
        axis2 = QwtPlot::xBottom;
        chart_->setOrientation(Qt::Horizontal);
    }
    // Samples sit at 0, 1, 2 and so on with one step per student: 30 students give 0 to 29. An
    // empty chart gives 0 to 0 instead of a range ending at -1.
    setAxisScale(axis1, 0, qMax(0, int(chart_->dataSize()) - 1), 1.0);
    setAxisAutoScale(axis2);
    QwtScaleDraw *scaleDraw1 = axisScaleDraw(axis1);
    // Both axes are set explicitly, on and off, so that a later switch of orientation undoes what
    // the previous call left.
    scaleDraw1->enableComponent(QwtScaleDraw::Backbone, false);
    scaleDraw1->enableComponent(QwtScaleDraw::Ticks, false);
    QwtScaleDraw *scaleDraw2 = axisScaleDraw(axis2);
    scaleDraw2->enableComponent(QwtScaleDraw::Backbone, true);
    scaleDraw2->enableComponent(QwtScaleDraw::Ticks, true);
    plotLayout()->setAlignCanvasToScale(axis1, true);
    plotLayout()->setAlignCanvasToScale(axis2, false);
    plotLayout()->setCanvasMargin(0);
    updateCanvasMargins();
    replot();
}

bool BarChart::exportTo(const QString &path)
{
    QwtPlotRenderer renderer;
    renderer.renderDocument(this, path, QStringLiteral("pdf"), QSizeF(300, 200), 85);
    // renderDocument() returns nothing, so the result says only that a non-empty file is at the
    // path afterwards.
    return QFileInfo(path).isFile() && QFileInfo(path).size() > 0;
}

void BarChart::exportChart()
{
    exportTo(QStringLiteral("barchart.pdf"));
}
