// MainDialog: the form.
#include "quizapp/MainDialog.h"

#include "presenter/QImageScene.h"
#include "presenter/QImageView.h"

#include "quiz/ResultsTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A QPushButton inside a dialog is auto-default unless told otherwise, and Return could then press
// whichever one has the focus or comes next. Switching that off leaves these buttons to deliberate
// clicks. The object name lets style sheets and findChild reach the button.
QPushButton *button(QWidget *parent, const char *name, bool checkable = false)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCheckable(checkable);
    b->setAutoDefault(false);
    return b;
}

// Only editing by the user is switched off; code can still fill and change the cells.
QTableWidget *table(QWidget *parent, const char *name)
{
    auto *t = new QTableWidget(parent);
    t->setObjectName(QLatin1String(name));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

// A height of 0 or less sets no fixed height, so the label keeps the one its layout gives it. The
// two answer titles pass 20, the score title 0.
QLabel *title(QWidget *parent, const char *name, const char *style, int height)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QString::fromLatin1(style));
    if (height > 0)
        l->setFixedHeight(height);
    return l;
}

}  // namespace

// Builds a row of command buttons on top and, below it, three columns: subjects, test tree, and
// the information and tables of a test. It must run before anything uses the widget members, which
// are assigned here, and only once, because a second run would create a second set of widgets
// while the dialog keeps its first layout. Qt's parent ownership deletes the widgets with the
// dialog.
void MainDialog::setupUi()
{
    setObjectName(QStringLiteral("MainDialog"));
    resize(1033, 699);
    auto *verticalLayout = new QVBoxLayout(this);
    auto *horizontalLayout_2 = new QHBoxLayout;
    newTest = button(this, "newTest");
    redoTest = button(this, "redoTest");
    printAnswerCards = button(this, "printAnswerCards");
    resultsAnalysis = button(this, "resultsAnalysis");
    pushButton_7 = button(this, "pushButton_7");
    for (QPushButton *b : {newTest, redoTest, printAnswerCards, resultsAnalysis, pushButton_7})
        horizontalLayout_2->addWidget(b);
    verticalLayout->addLayout(horizontalLayout_2);

    auto *horizontalLayout = new QHBoxLayout;
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    // A starting width only: retranslateUi() at the end of this method fits the column to the real
    // texts.
    widget->setFixedWidth(kSubjectColumnWidth);
    widget->setStyleSheet(QStringLiteral("background-color: rgb(170, 170, 127);"));
    auto *verticalLayout_2 = new QVBoxLayout(widget);
    btnChinese = button(widget, "btnChinese", true);
    btnMathematics = button(widget, "btnMathematics", true);
    btnEnglish = button(widget, "btnEnglish", true);
    btnPhysics = button(widget, "btnPhysics", true);
    btnChemistry = button(widget, "btnChemistry", true);
    btnHistory = button(widget, "btnHistory", true);
    btnGeography = button(widget, "btnGeography", true);
    btnBiology = button(widget, "btnBiology", true);
    btnPolitics = button(widget, "btnPolitics", true);
    pushButton = button(widget, "pushButton", true);
    pushButton_2 = button(widget, "pushButton_2", true);
    pushButton_3 = button(widget, "pushButton_3", true);
    pushButton_4 = button(widget, "pushButton_4", true);
    pushButton_5 = button(widget, "pushButton_5", true);
    pushButton_6 = button(widget, "pushButton_6", true);
    // The order of this list is the order on screen, whatever order the buttons were created in.
    for (QPushButton *b : {btnChinese, btnMathematics, btnEnglish, btnPhysics, btnChemistry, btnHistory, btnGeography,
                           btnBiology, btnPolitics, pushButton, pushButton_2, pushButton_3, pushButton_4, pushButton_5,
                           pushButton_6})
        verticalLayout_2->addWidget(b);
    // The stretch takes the spare height, which keeps the buttons together at the top of the
    // column.
    verticalLayout_2->addStretch(1);
    horizontalLayout->addWidget(widget);

    treeWidget = new QTreeWidget(this);
    treeWidget->setObjectName(QStringLiteral("treeWidget"));
    treeWidget->setFixedWidth(250);
    treeWidget->setHeaderLabel(QStringLiteral("1"));
    treeWidget->setHeaderHidden(true);
    horizontalLayout->addWidget(treeWidget);

    verticalLayout_3 = new QVBoxLayout;
    verticalLayout_3->setSpacing(6);
    loadingIcon = new QLabel(this);
    loadingIcon->setObjectName(QStringLiteral("loadingIcon"));
    verticalLayout_3->addWidget(loadingIcon);
    testInfo = new QLabel(this);
    testInfo->setObjectName(QStringLiteral("testInfo"));
    // font() hands back a font to be altered separately, so the changes show only after setFont()
    // below.
    QFont infoFont = testInfo->font();
    infoFont.setPointSize(10);
    infoFont.setBold(true);
    testInfo->setFont(infoFont);
    testInfo->setFrameShape(QFrame::Box);
    verticalLayout_3->addWidget(testInfo);
    const char answerTitleStyle[] = "background-color: rgb(255, 170, 127);\nborder-color: rgb(0, 0, 0);";
    auto *verticalLayout_4 = new QVBoxLayout;
    tableRightAnwsersTitle = title(this, "tableRightAnwsersTitle", answerTitleStyle, 20);
    tableRightAnwsers = table(this, "tableRightAnwsers");
    // This table and the one for the filled answers have a fixed height, while tableScore has
    // none. Extra height in a taller window therefore goes to the score table.
    tableRightAnwsers->setFixedHeight(115);
    tableRightAnwsers->verticalHeader()->hide();
    verticalLayout_4->addWidget(tableRightAnwsersTitle);
    verticalLayout_4->addWidget(tableRightAnwsers);
    verticalLayout_3->addLayout(verticalLayout_4);
    auto *verticalLayout_6 = new QVBoxLayout;
    tableFilledAnswersTitile = title(this, "tableFilledAnswersTitile", answerTitleStyle, 20);
    tableFilledAnswers = table(this, "tableFilledAnswers");
    tableFilledAnswers->setFixedHeight(115);
    tableFilledAnswers->verticalHeader()->hide();
    verticalLayout_6->addWidget(tableFilledAnswersTitile);
    verticalLayout_6->addWidget(tableFilledAnswers);
    verticalLayout_3->addLayout(verticalLayout_6);
    auto *verticalLayout_7 = new QVBoxLayout;
    tableScoreTitle = title(this, "tableScoreTitle", "background-color: rgb(255, 170, 127);", 0);
    tableScore = table(this, "tableScore");
    verticalLayout_7->addWidget(tableScoreTitle);
    verticalLayout_7->addWidget(tableScore);
    verticalLayout_3->addLayout(verticalLayout_7);
    horizontalLayout->addLayout(verticalLayout_3);
    verticalLayout->addLayout(horizontalLayout);

    // Comes last because it sets texts on the widgets built above and measures the subject column
    // through its finished layout.
    retranslateUi();
}

// Holds the form's translated texts in one place, apart from building the widgets, so it can run
// again after a change of language without creating anything. The column is fitted at the end
// because the button widths depend on the texts just set.
void MainDialog::retranslateUi()
{
    setWindowTitle(tr("Quizmark"));
    newTest->setText(tr("New Test"));
    redoTest->setText(tr("Redo Test"));
    printAnswerCards->setText(tr("Print Answer Cards"));
    resultsAnalysis->setText(tr("Results Analysis"));
    pushButton_7->setText(tr("About"));
    btnChinese->setText(tr("Chinese"));
    btnMathematics->setText(tr("Mathematics"));
    btnEnglish->setText(tr("English"));
    btnPhysics->setText(tr("Physics"));
    btnChemistry->setText(tr("Chemistry"));
    btnHistory->setText(tr("History"));
    btnGeography->setText(tr("Geography"));
    btnBiology->setText(tr("Biology"));
    btnPolitics->setText(tr("Politics"));
    for (QPushButton *b : {pushButton, pushButton_2, pushButton_3, pushButton_4, pushButton_5, pushButton_6})
        b->setText(tr("PushButton"));
    tableRightAnwsersTitle->setText(tr("Rigth Answers :"));
    tableFilledAnswersTitile->setText(tr("Answers of this student :"));
    tableScoreTitle->setText(tr("Score table"));
    fitSubjectColumn();
}

// Takes the widest size hint among the subject buttons and adds the layout's side margins, since
// the fixed width covers both. With margins of 9 on each side, a widest button of 130 asks for 148
// and gets it; one of 250 asks for 268 and is held at 240. Call it again whenever a subject text
// changes, as nothing here follows such changes by itself.
void MainDialog::fitSubjectColumn()
{
    // The subject column is 120 pixels wide; it grows so that the widest
    // shown subject fits its button, up to twice that.
    int needed = 0;
    // An empty text takes a button out of the measure; visibility is not looked at. If no button
    // has a text, needed stays 0 and the column falls back to its minimum.
    for (QPushButton *b : widget->findChildren<QPushButton *>())
        if (!b->text().isEmpty())
            needed = qMax(needed, b->sizeHint().width());
    const QMargins margins = widget->layout()->contentsMargins();
    widget->setFixedWidth(
        quiz::fittedWidth(kSubjectColumnWidth, needed + margins.left() + margins.right(), 2 * kSubjectColumnWidth));
}

// Sets each column from its present contents, so it belongs after the table is filled. The upper
// limit is four times the minimum: a name needing 120 pixels gets 120, one needing 400 is held at
// 360, and a question column stops at 180. A table without columns is left as it is.
void MainDialog::fitScoreColumns()
{
    // Student ID, Name, Score and Mistakes keep 90 pixels unless their texts
    // need more; the question columns keep 45.
    QHeaderView *header = tableScore->horizontalHeader();
    // QTableWidget inherits sizeHintForColumn() as a protected member, while QAbstractItemView
    // declares it public. The call has to go through the base type to compile, and still reaches
    // the table's own version.
    const QAbstractItemView *view = tableScore;
    for (int c = 0; c < tableScore->columnCount(); ++c) {
        const int minimum = c < 4 ? kInfoColumnWidth : kQuestionColumnWidth;
        // The larger of cell and header need counts, so a long heading over short values is not
        // cut.
        const int needed = qMax(view->sizeHintForColumn(c), header->sectionSizeHint(c));
        tableScore->setColumnWidth(c, quiz::fittedWidth(minimum, needed, 4 * minimum));
    }
}
