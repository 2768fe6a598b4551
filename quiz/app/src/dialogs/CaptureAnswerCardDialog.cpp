/*
 * Builds the checking window and serves as the view that the card check reports to. A checked card
 * goes into results_ first and its table row is then redrawn from there; saving also reads
 * results_, never the widget. Table rows and results_.rows() must therefore keep the same order
 * and count, and resetResultsTable() has to set the columns before rows are added. The camera
 * picture comes from a scene handed in by setScene() and is refitted when the view or the scene
 * changes size. Closing the window ends in the callback stored in onFinished_.
 */
#include "quizapp/CaptureAnswerCardDialog.h"

#include "quizapp/MyGraphicsScene.h"

#include "platform/ScreenStrip.h"
#include "platform/WindowFrame.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

CaptureAnswerCardDialog::CaptureAnswerCardDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CaptureAnswerCardDialog"));
    resize(972, 598);
    auto *verticalLayout_3 = new QVBoxLayout(this);
    auto *verticalLayout_2 = new QVBoxLayout;
    TestTitle = new QLabel(QStringLiteral("TextLabel"), this);
    TestTitle->setObjectName(QStringLiteral("TestTitle"));
    QFont titleFont = TestTitle->font();
    titleFont.setPointSize(11);
    titleFont.setBold(true);
    TestTitle->setFont(titleFont);
    verticalLayout_2->addWidget(TestTitle);
    auto *horizontalLayout_2 = new QHBoxLayout;
    TestCount = new QLabel(QStringLiteral("TextLabel"), this);
    TestCount->setObjectName(QStringLiteral("TestCount"));
    horizontalLayout_2->addWidget(TestCount);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    label_2 = new QLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    horizontalLayout_2->addWidget(label_2);
    rBlack = new QRadioButton(this);
    rBlack->setObjectName(QStringLiteral("rBlack"));
    // Automatic exclusion is off for both buttons; their click slots clear the other one instead.
    rBlack->setAutoExclusive(false);
    horizontalLayout_2->addWidget(rBlack);
    rWhite = new QRadioButton(this);
    rWhite->setObjectName(QStringLiteral("rWhite"));
    rWhite->setAutoExclusive(false);
    horizontalLayout_2->addWidget(rWhite);
    btnFinish = new QPushButton(this);
    btnFinish->setObjectName(QStringLiteral("btnFinish"));
    btnFinish->setFixedWidth(100);
    // Without this, Enter pressed in the dialog could trigger the button and close the window in
    // the middle of a test.
    btnFinish->setAutoDefault(false);
    horizontalLayout_2->addWidget(btnFinish);
    verticalLayout_2->addLayout(horizontalLayout_2);
    Information = new QLineEdit(this);
    Information->setObjectName(QStringLiteral("Information"));
    Information->setReadOnly(true);
    Information->setAlignment(Qt::AlignCenter);
    QFont infoFont(QString::fromUtf8("黑体"), 10);
    infoFont.setBold(true);
    Information->setFont(infoFont);
    verticalLayout_2->addWidget(Information);
    verticalLayout_3->addLayout(verticalLayout_2);
    auto *horizontalLayout = new QHBoxLayout;
    graphicsView = new QGraphicsView(this);
    graphicsView->setObjectName(QStringLiteral("graphicsView"));
    horizontalLayout->addWidget(graphicsView);
    label = new QLabel(QStringLiteral("TextLabel"), this);
    label->setObjectName(QStringLiteral("label"));
    horizontalLayout->addWidget(label);
    tableWidget = new QTableWidget(this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    // The table takes a share of a wider window: number, name, score and
    // mistakes always fit, the questions as far as the room goes.
    tableWidget->setMinimumWidth(350);
    horizontalLayout->addWidget(tableWidget);
    // Stretch goes by position in the layout: 0 is the view, 2 the table, and 1 the label hidden
    // below. The view and the table share spare width 3 to 2.
    horizontalLayout->setStretch(0, 3);
    horizontalLayout->setStretch(2, 2);
    verticalLayout_3->addLayout(horizontalLayout);

    setWindowTitle(tr("Capture answer cards"));
    label_2->setText(tr("Platform color :"));
    rBlack->setText(tr("Black"));
    rWhite->setText(tr("White"));
    btnFinish->setText(tr("Done"));

    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    tableWidget->verticalHeader()->hide();
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // These stay as members but are not shown. Neither radio button starts checked, so
    // isBlackPlatform() is false unless code checks rBlack.
    for (QWidget *hidden : {static_cast<QWidget *>(label), static_cast<QWidget *>(label_2),
                            static_cast<QWidget *>(rBlack), static_cast<QWidget *>(rWhite)})
        hidden->hide();
    // Must come after all children exist and have their object names, because the on_name_signal
    // slots are matched by name. The dialog's own name counts too: it links finished() to
    // on_CaptureAnswerCardDialog_finished().
    QMetaObject::connectSlotsByName(this);
}

CaptureAnswerCardDialog::~CaptureAnswerCardDialog() = default;

void CaptureAnswerCardDialog::setScene(QGraphicsScene *scene)
{
    // Drops the old scene's link, so it no longer triggers a refit, and setting the same scene
    // twice does not connect it twice.
    if (graphicsView->scene())
        disconnect(graphicsView->scene(), nullptr, this, nullptr);
    graphicsView->setScene(scene);
    // The live frame may change the scene's size: keep it fitted.
    if (scene)
        connect(scene, &QGraphicsScene::sceneRectChanged, this, [this] { fitView(); });
}

void CaptureAnswerCardDialog::fitView()
{
    QGraphicsScene *scene = graphicsView->scene();
    if (!scene)
        return;
    const double w = graphicsView->viewport()->width(), h = graphicsView->viewport()->height();
    const double sw = scene->sceneRect().width(), sh = scene->sceneRect().height();
    // Before layout, or with an empty scene, a size can be zero; returning here avoids dividing by
    // it.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    // The tighter side decides, less one pixel. A 600 x 300 view with a 1280 x 960 scene has
    // ratios 2.0 and 1.33, so height rules: 299 / 960 is about 0.311, and the picture is about 399
    // wide.
    const double scale = (w / h > sw / sh) ? (h - 1) / sh : (w - 1) / sw;
    const QTransform old = graphicsView->transform();
    // Built afresh from the old offset instead of scaling the current transform, so repeated calls
    // do not multiply the scale.
    QTransform fresh;
    fresh.translate(old.dx(), old.dy());
    fresh.scale(scale, scale);
    graphicsView->setTransform(fresh);
}

void CaptureAnswerCardDialog::resetResultsTable(int questions)
{
    results_.reset(questions);
    tableWidget->clear();
    tableWidget->setRowCount(0);
    tableWidget->setColumnCount(0);
    QStringList headers{tr("Student ID"), tr("Name"), tr("Score"), tr("Mistakes")};
    for (int q = 1; q <= questions; ++q)
        headers << QString::number(q);
    // The columns must exist before the labels are set. Question q lands in column 3 + q, so 20
    // questions give 24 columns with question 1 in column 4; showRow() relies on the same offset
    // of four.
    tableWidget->setColumnCount(headers.size());
    tableWidget->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < headers.size(); ++c)
        tableWidget->setColumnWidth(c, c < 4 ? 90 : 45);
    // Never narrower than the number, name, score and mistakes.
    tableWidget->setMinimumWidth(qMax(350, 4 * 90 + 2 * tableWidget->frameWidth() +
                                               tableWidget->verticalScrollBar()->sizeHint().width()));
}

bool CaptureAnswerCardDialog::isBlackPlatform() const
{
    return rBlack->isChecked();
}

// The colour passed in is not used; only the text changes.
void CaptureAnswerCardDialog::showInformation(const QString &text, const QColor &)
{
    Information->setText(text);
}

void CaptureAnswerCardDialog::setCountText(const QString &text)
{
    TestCount->setText(text);
}

void CaptureAnswerCardDialog::setTitleText(const QString &text)
{
    TestTitle->setText(text);
}

bool CaptureAnswerCardDialog::addResultRow(const quiz::CheckedCard &card)
{
    int row = -1;
    // Fills in the row to redraw and tells whether it is new. A new result gets a table row at the
    // end before showRow() puts items in it; an updated one reuses its existing row, and the
    // method returns false.
    const bool appended = results_.addOrUpdate(card, &row);
    if (appended)
        tableWidget->insertRow(tableWidget->rowCount());
    showRow(row);
    tableWidget->selectRow(row);
    return appended;
}

void CaptureAnswerCardDialog::showCheckedFrame(const QImage &frame)
{
    // The cast gives null for no scene or one of another class, and the frame is then not handed
    // on.
    if (auto *scene = qobject_cast<MyGraphicsScene *>(graphicsView->scene()))
        scene->showFrame(frame);
    // repaint() draws at once, whereas update() would wait for the event loop.
    if (graphicsView->isVisible())
        graphicsView->viewport()->repaint();
}

// The row must be valid in both results_ and the table. setItem() takes ownership of each new item
// and deletes the one it replaces.
void CaptureAnswerCardDialog::showRow(int row)
{
    const quiz::ResultRow &r = results_.rows()[row];
    const QStringList texts{r.studentId, r.name, r.score, r.mistakes};
    for (int c = 0; c < texts.size(); ++c)
        tableWidget->setItem(row, c, new QTableWidgetItem(texts[c]));
    // The name whole ("Unknow Name" and long names), never cut to "...".
    const int margin = tableWidget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tableWidget) + 1;
    // The column only grows here, until the next reset. With a margin of 3, a name 100 pixels wide
    // needs 100 + 6 + 2 = 108, so the initial 90 is widened.
    const int nameWidth = tableWidget->fontMetrics().horizontalAdvance(r.name) + 2 * margin + 2;
    if (tableWidget->columnWidth(1) < nameWidth)
        tableWidget->setColumnWidth(1, nameWidth);
    // Stops at the last table column, so answers beyond the test's question count are not shown.
    for (int i = 0; i < r.answers.size() && 4 + i < tableWidget->columnCount(); ++i) {
        auto *item = new QTableWidgetItem(r.answers[i].text);
        item->setBackground(r.answers[i].right ? Qt::white : Qt::red);
        tableWidget->setItem(row, 4 + i, item);
    }
}

bool CaptureAnswerCardDialog::saveResults(const QString &path, QString *error)
{
    return quiz::writeResultsWorkbook(path, quiz::resultsFileHeader(results_.questionCount()), results_.cellTexts(),
                                      error);
}

void CaptureAnswerCardDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Linux has no native video window to size; the picture follows the view.
    fitView();
}

void CaptureAnswerCardDialog::showEvent(QShowEvent *event)
{
    // Before the window is mapped: over the main dialog, inside the work
    // area, so that no desktop panel at the screen's edge covers its corner.
    if (!event->spontaneous()) {
        // Spontaneous shows, such as restoring a minimised window, skip this and leave the window
        // where the user put it. Without a visible parent window an empty rectangle is passed as
        // the one to be placed over.
        QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
        if (const QScreen *screen = over ? over->screen() : this->screen())
            setGeometry(platform::placeWithin(over && over->isVisible() ? over->frameGeometry() : QRect(), size(),
                                              platform::windowFrameMargins(this), screen->availableGeometry()));
    }
    QDialog::showEvent(event);
    // Fitted again here because a show need not bring a resize event.
    fitView();
}

void CaptureAnswerCardDialog::on_btnFinish_clicked()
{
    // Closing a visible dialog rejects it, which emits finished(), so this button and the window's
    // own close button reach the same slot below.
    close();
}

void CaptureAnswerCardDialog::on_CaptureAnswerCardDialog_finished(int)
{
    // Calling an empty std::function would throw, so a dialog without a callback just closes.
    if (onFinished_)
        onFinished_();
}

void CaptureAnswerCardDialog::on_rBlack_clicked()
{
    // setChecked() does not emit clicked(), so the two slots cannot set each other off.
    rWhite->setChecked(false);
}

void CaptureAnswerCardDialog::on_rWhite_clicked()
{
    rBlack->setChecked(false);
}
