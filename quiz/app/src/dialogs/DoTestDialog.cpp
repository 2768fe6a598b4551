/*
 * Collects what a new or repeated test needs: a students list, an answers list, a subject, a date
 * and a name. The dialog keeps only file paths and input fields; the lists themselves live in the
 * TestSetupHost and are filled in place there. The students list has to be loaded before the
 * answers list, and makeTest checks both again before it asks the host to add the test. Start Test
 * then closes the dialog and begins checking, while Save only closes it.
 */
#include "quizapp/DoTestDialog.h"

#include "quizapp/EditSubjectDialog.h"
#include "quizapp/TestSetupHost.h"

#include "quiz/ListLoaders.h"

#include "platform/Prompter.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The parent owns the widget, so callers don't delete it. The object name is not decoration:
// connectSlotsByName finds the button slots through it.
template <typename W>
W *place(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}
}  // namespace

DoTestDialog::DoTestDialog(TestSetupHost &main) : QDialog(main.dialogParent()), main_(main)
{
    setObjectName(QStringLiteral("DoTestDialog"));
    resize(549, 238);
    label = place<QLabel>(this, "label", QRect(160, 30, 101, 16));
    testSubject = place<QComboBox>(this, "testSubject", QRect(270, 30, 121, 22));
    label_2 = place<QLabel>(this, "label_2", QRect(160, 60, 72, 15));
    testDate = place<QDateEdit>(this, "testDate", QRect(270, 60, 121, 22));
    label_3 = place<QLabel>(this, "label_3", QRect(160, 90, 72, 15));
    testName = place<QLineEdit>(this, "testName", QRect(270, 90, 121, 21));
    pushButton = place<QPushButton>(this, "pushButton", QRect(40, 160, 121, 51));
    pushButton_2 = place<QPushButton>(this, "pushButton_2", QRect(220, 160, 121, 51));
    pushButton_3 = place<QPushButton>(this, "pushButton_3", QRect(400, 160, 121, 51));
    pushButton_4 = place<QPushButton>(this, "pushButton_4", QRect(410, 90, 121, 51));
    pushButton_5 = place<QPushButton>(this, "pushButton_5", QRect(400, 30, 111, 21));
    // QDialog makes its push buttons auto-default; without this, Enter in the name field would
    // press one of them.
    for (QPushButton *b : {pushButton, pushButton_2, pushButton_3, pushButton_4, pushButton_5})
        b->setAutoDefault(false);
    QFont small = pushButton_5->font();
    small.setPointSize(8);
    pushButton_5->setFont(small);
    setWindowTitle(QStringLiteral("Dialog"));
    label->setText(tr("Test Subject"));
    label_2->setText(tr("Test Date"));
    label_3->setText(tr("Test Name"));
    pushButton->setText(tr("Load \nStudents list"));
    pushButton_2->setText(tr("Load \nAnswers"));
    pushButton_3->setText(tr("Start Test"));
    pushButton_4->setText(tr("Save"));
    pushButton_5->setText(tr("Edit Subject"));
    fillSubjects();
    pushButton_4->hide();
    testDate->setDate(QDate::currentDate());
    testDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Has to follow the creation of the named widgets, because only children that exist now are
    // connected. Renaming pushButton_3, for instance, would cut off on_pushButton_3_clicked.
    QMetaObject::connectSlotsByName(this);
}

DoTestDialog::~DoTestDialog() = default;

void DoTestDialog::fillSubjects()
{
    testSubject->clear();
    testSubject->addItems(main_.subjects());
}

QString DoTestDialog::listFolder() const
{
    // filePath adds no trailing separator, so the slash is appended to mark the result as a
    // folder.
    return QDir(main_.programDir()).filePath(QStringLiteral("answercard")) + QLatin1Char('/');
}

// Called after construction, so it overrides the defaults set there. A redo keeps the identity of
// the current test: date, subject and name are filled in and locked, and only the lists can be
// chosen anew.
void DoTestDialog::presetForRedo()
{
    testDate->setDate(QDate::fromString(main_.currentDate(), Qt::ISODate));
    // findText gives -1 for a subject that is not in the box, which leaves it without a selection
    // and currentText empty.
    testSubject->setCurrentIndex(testSubject->findText(main_.currentSubject()));
    testName->setText(main_.currentTestName());
    for (QWidget *w : {static_cast<QWidget *>(testDate), static_cast<QWidget *>(testSubject),
                       static_cast<QWidget *>(testName)})
        w->setEnabled(false);
    pushButton_4->hide();
    pushButton_5->hide();
}

void DoTestDialog::on_pushButton_clicked()
{
    const QString path = platform::prompter().getOpenFileName(this, tr("Load students list"), listFolder(),
                                                              tr("EXCEL Files (*.xls)"));
    // A cancelled file dialog returns an empty path; the list loaded earlier then stays in use.
    if (path.isEmpty())
        return;
    studentsPath_ = path;
    main_.setStudentsSource(path);
    showListLoadMessage(loadStudentsList(main_.studentsList(), path));
}

void DoTestDialog::on_pushButton_2_clicked()
{
    if (!main_.studentsList().loaded) {
        platform::prompter().warning(this, tr("Warning"), tr("You have to load a students list first!"));
        return;
    }
    const QString path = platform::prompter().getOpenFileName(this, tr("Load answers list"), listFolder(),
                                                              tr("EXCEL Files (*.xls)"));
    if (path.isEmpty())
        return;
    answersPath_ = path;
    main_.setAnswersSource(path);
    showListLoadMessage(loadAnswersList(main_.answersList(), path));
}

// Stops at the first missing item with a warning, so at most one of these messages appears per
// click. False also covers a refusal by the host, and the callers then leave the dialog open.
bool DoTestDialog::makeTest()
{
    if (!main_.studentsList().loaded) {
        platform::prompter().warning(this, tr("Warning"), tr("You have to load a students list first!"));
        return false;
    }
    if (!main_.answersList().loaded) {
        platform::prompter().warning(this, tr("Warning"), tr("You have to load a answers list first!"));
        return false;
    }
    if (testName->text().isEmpty()) {
        platform::prompter().warning(this, tr("Warning"), tr("Name can't be empty!"));
        return false;
    }
    return main_.addTest(testDate->date().toString(Qt::ISODate), testSubject->currentText(), testName->text());
}

void DoTestDialog::on_pushButton_3_clicked()
{
    if (!makeTest())
        return;
    started_ = true;
    // close only hides the dialog here; exec returns after this slot does, so checking runs while
    // the dialog object still exists.
    close();
    main_.startChecking();
}

void DoTestDialog::on_pushButton_4_clicked()
{
    if (makeTest())
        close();
}

void DoTestDialog::on_pushButton_5_clicked()
{
    EditSubjectDialog dialog(main_, this);
    dialog.exec();
    // Refilling clears the box, so a subject picked before editing has to be picked again.
    fillSubjects();
}
