/*
 * Lets the user add and delete their own subjects, while the built-in ones stay out of the list.
 * Each change goes to the SubjectsHost first, and the list widget follows only when the host
 * reports success, so a refused change leaves the list as it was.
 */
#include "quizapp/EditSubjectDialog.h"

#include "quizapp/TestSetupHost.h"

#include "quiz/QuizFolders.h"

#include "platform/Prompter.h"

#include <QListWidget>
#include <QPushButton>

EditSubjectDialog::EditSubjectDialog(SubjectsHost &main, QWidget *parent) : QDialog(parent), main_(main)
{
    setObjectName(QStringLiteral("EditSubjectDialog"));
    resize(377, 270);
    setWindowTitle(tr("Edit Subject"));
    listWidget = new QListWidget(this);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    listWidget->setGeometry(60, 10, 251, 192);
    pushButton = new QPushButton(tr("Add"), this);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setGeometry(60, 220, 93, 28);
    pushButton_2 = new QPushButton(tr("Delete"), this);
    pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    pushButton_2->setGeometry(220, 220, 93, 28);
    for (QPushButton *b : {pushButton, pushButton_2})
        b->setAutoDefault(false);
    // The host lists its nine built-in subjects first; mid(9) drops them, and gives an empty list
    // when there are no others.
    listWidget->addItems(main_.subjects().mid(9));
    QMetaObject::connectSlotsByName(this);
}

EditSubjectDialog::~EditSubjectDialog() = default;

void EditSubjectDialog::on_pushButton_clicked()
{
    // The count includes the built-in subjects, not just the rows shown here.
    if (main_.subjectButtonCount() >= quiz::kMaxSubjects) {
        platform::prompter().warning(this, tr("Warning"), tr("Subject total count can't be more than 15 !"));
        return;
    }
    bool ok = false;
    const QString text =
        platform::prompter().getText(this, tr("Add Subject"), tr("Subject Name"), QLineEdit::Normal, QString(), &ok);
    if (!ok || text.isEmpty())
        return;
    // The row shows the folder form of the name, since its text is what deleteSubject receives
    // later.
    if (main_.addSubject(text))
        listWidget->addItem(quiz::folderNameOf(text));
}

void EditSubjectDialog::on_pushButton_2_clicked()
{
    QListWidgetItem *item = listWidget->currentItem();
    if (!item)
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    if (main_.deleteSubject(item->text()))
        delete listWidget->takeItem(listWidget->row(item));
}
