// The results chart: bar heights from the table, labels, a PNG to look at and
// the PDF export checked by pdfinfo.
#include "quizapp/BarChart.h"
#include "quizapp/ErrorAnalysisDialog.h"

#include "quiz_testsupport/QuizTestSupport.h"

#include <qwt_plot_multi_barchart.h>
#include <qwt_plot_renderer.h>

#include <qwt_abstract_legend.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <array>

#include <gtest/gtest.h>

using namespace quiz_test;

namespace {

// A results table of `questions` questions; rows of (id, name, mistakes).
std::unique_ptr<QTableWidget> resultsTable(int questions, const std::vector<std::array<const char *, 3>> &rows)
{
    // The chart takes the question count from the number of columns: four fixed ones come before
    // the questions, so 10 questions make 14 columns. Column 2 and the question cells get no item.
    auto table = std::make_unique<QTableWidget>(int(rows.size()), 4 + questions);
    for (int r = 0; r < int(rows.size()); ++r) {
        table->setItem(r, 0, new QTableWidgetItem(QString::fromLatin1(rows[size_t(r)][0])));
        table->setItem(r, 1, new QTableWidgetItem(QString::fromLatin1(rows[size_t(r)][1])));
        table->setItem(r, 3, new QTableWidgetItem(QString::fromLatin1(rows[size_t(r)][2])));
    }
    return table;
}

}  // namespace

TEST(BarChart, OneStackedBarPerStudent)
{
    // Of 10 questions, 3 mistakes leave 7 right and 10 leave none. The "x" is no number and counts
    // as 0 mistakes, so Bob's bar is all right answers.
    auto table = resultsTable(10, {{"001", "Alice", "3"}, {"002", "Bob", "x"}, {"003", "Cy", "10"}});
    BarChart chart(table.get());
    QwtPlotMultiBarChart *bars = chart.barChart();
    ASSERT_EQ(bars->dataSize(), 3u);
    const struct {
        double errors, right;
    } expected[] = {{3, 7}, {0, 10}, {10, 0}};
    for (size_t i = 0; i < 3; ++i) {
        const QwtSetSample s = bars->sample(int(i));
        ASSERT_EQ(s.set.size(), 2);
        EXPECT_EQ(s.set[0], expected[i].errors) << i;
        EXPECT_EQ(s.set[1], expected[i].right) << i;
        // The value is the row index, and so the place on the x axis where the bar and its label
        // stand.
        EXPECT_EQ(s.value, double(i));
    }
    EXPECT_EQ(bars->style(), QwtPlotMultiBarChart::Stacked);
    EXPECT_EQ(bars->barTitles().size(), 2);
    EXPECT_EQ(bars->barTitles()[0].text(), QStringLiteral("Error Number"));
    EXPECT_EQ(chart.title().text(), QStringLiteral("Error Answers Compare"));
    EXPECT_EQ(chart.axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Students Name"));
    EXPECT_EQ(chart.axisScaleDraw(QwtPlot::xBottom)->label(0).text(), QStringLiteral("001Alice"));
    // Places next to the rows, 3 past the last and -1 before the first, must give an empty label,
    // not a read outside the table.
    EXPECT_TRUE(chart.axisScaleDraw(QwtPlot::xBottom)->label(3).text().isEmpty());
    EXPECT_TRUE(chart.axisScaleDraw(QwtPlot::xBottom)->label(-1).text().isEmpty());
    EXPECT_EQ(chart.canvas()->palette().color(QPalette::Window), QColor(QStringLiteral("LemonChiffon")));
}

TEST(BarChart, AnEmptyTableHasNoSamplesAndMissingCellsCountNothing)
{
    auto empty = resultsTable(5, {});
    BarChart none(empty.get());
    EXPECT_EQ(none.barChart()->dataSize(), 0u);
    // Nine columns less the four fixed ones give 5 questions. Every cell is null, so each row
    // still makes a sample, with 0 mistakes and 5 right.
    QTableWidget sparse(2, 9);  // no items at all
    BarChart chart(&sparse);
    ASSERT_EQ(chart.barChart()->dataSize(), 2u);
    EXPECT_EQ(chart.barChart()->sample(0).set[1], 5.0);
    EXPECT_TRUE(chart.axisScaleDraw(QwtPlot::xBottom)->label(1).text().isEmpty());
}

TEST(BarChart, RendersAndExportsAPdf)
{
    auto table = resultsTable(10, {{"001", "Alice", "3"}, {"002", "Bob", "6"}, {"003", "Cy", "0"}});
    ErrorAnalysisDialog dialog(table.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Results Analysis"));
    dialog.resize(640, 480);
    dialog.show();
    BarChart *chart = dialog.chart();
    // The scales must match the current canvas size before the picture is taken, because
    // transform() below turns bar numbers into pixels of that picture.
    chart->replot();
    const QImage shot = grab(&dialog);
    EXPECT_FALSE(saveGrab(shot, QStringLiteral("quiz_chart")).isEmpty());
    // Red and green bars are drawn; the red one of Bob is twice Alice's.
    auto columnCount = [&](int x, QRgb colour) {
        // Counts the pixels of one column within 40 of the colour in each channel, which allows
        // for blended edges and still keeps red apart from green.
        int n = 0;
        for (int y = 0; y < shot.height(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            n += (qAbs(c.red() - qRed(colour)) < 40 && qAbs(c.green() - qGreen(colour)) < 40 &&
                  qAbs(c.blue() - qBlue(colour)) < 40);
        }
        return n;
    };
    // transform() gives canvas coordinates while the picture covers the whole dialog, so the
    // canvas origin is added.
    const QPoint origin = chart->canvas()->mapTo(&dialog, QPoint(0, 0));
    auto barX = [&](int i) {
        return origin.x() + int(chart->transform(QwtPlot::xBottom, i));
    };
    const int aliceRed = columnCount(barX(0), qRgb(255, 0, 0));
    const int bobRed = columnCount(barX(1), qRgb(255, 0, 0));
    const int cyGreen = columnCount(barX(2), qRgb(0, 128, 0));
    EXPECT_GT(aliceRed, 10);
    // Bob's 6 mistakes against Alice's 3 give 2.0; the 0.3 leaves room for rounding to pixels.
    EXPECT_NEAR(double(bobRed) / aliceRed, 2.0, 0.3);
    // Cy's 10 right answers should stand about 3.3 times as high as Alice's 3 mistakes; the check
    // asks for more than twice.
    EXPECT_GT(cyGreen, aliceRed * 2);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("barchart.pdf"));
    ASSERT_TRUE(chart->exportTo(pdf));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // A pdfinfo that cannot be started makes waitForFinished() return false too, so the test fails
    // here when the tool is not installed.
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_EQ(info.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")).match(out).hasMatch()) << out.toStdString();
    // 300 x 200 mm in points.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    // 300 mm are about 850.4 points and 200 mm about 566.9, at 25.4 mm and 72 points to the inch.
    EXPECT_NEAR(m.captured(1).toDouble(), 300 / 25.4 * 72, 2.0);
    EXPECT_NEAR(m.captured(2).toDouble(), 200 / 25.4 * 72, 2.0);
}

// A whole class stays inside the window the analysis opens with: every bar
// and the legend on the screen.
TEST(BarChart, AClassOfThirtyFitsTheWindow)
{
    std::vector<std::array<const char *, 3>> rows;
    static const char *ids[] = {"001", "002", "003", "004", "005", "006", "007", "008", "009", "010",
                                "011", "012", "013", "014", "015", "016", "017", "018", "019", "020",
                                "021", "022", "023", "024", "025", "026", "027", "028", "029", "030"};
    for (const char *id : ids)
        rows.push_back({id, "Student Name", "4"});
    auto table = resultsTable(20, rows);
    ErrorAnalysisDialog dialog(table.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(dialog.width(), qMin(640, screen.width()));
    EXPECT_LE(dialog.frameGeometry().width(), screen.width());
    // Nine tenths of the screen must exceed 640 for a wider window to be expected: a screen of 800
    // gives 720 and is tested, one of 700 gives 630 and is not.
    if (screen.width() * 9 / 10 > 640) {
        EXPECT_GT(dialog.width(), 640);
    }
    EXPECT_EQ(dialog.height(), 480);
    BarChart *chart = dialog.chart();
    chart->replot();
    const QRect canvas(chart->canvas()->mapTo(&dialog, QPoint(0, 0)), chart->canvas()->size());
    EXPECT_LE(canvas.right(), dialog.width());
    // The step of 29 visits bars 0 and 29 alone; the others lie between these two.
    for (int i = 0; i < 30; i += 29) {
        const int x = canvas.left() + int(chart->transform(QwtPlot::xBottom, i));
        EXPECT_GT(x, canvas.left()) << i;
        EXPECT_LT(x, canvas.right()) << i;
    }
    QWidget *legend = chart->legend();
    ASSERT_TRUE(legend);
    // Maps the legend's right edge into the dialog, since its own coordinates start at its left
    // side.
    EXPECT_LE(legend->mapTo(&dialog, QPoint(legend->width(), 0)).x(), dialog.width());
    saveGrab(grab(&dialog), QStringLiteral("quiz_chart_thirty"));
}
