/*
 * Runs a window over a register of ID card records: a list of names beside fourteen edit fields
 * and a photo. Records enter from a card reader or by hand, and the register does all storing,
 * searching and deleting. Three things must stay in step: the row selected in the view,
 * currentRow_, and the record shown in the fields. While unsavedAddition_ is set, a hand-added row
 * is pending, and the slots keep the user from clicking away from it or adding another. Slots are
 * connected by object name, and those that touch the register first check that it is open.
 */
#include "scanner/DialogIDCard.h"

#include "scanner/Startup.h"

#include "scanner_core/IdCardReader.h"

#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The card reader's port is set once per program run, by the first read.
bool &idCardPortSet()
{
    // Shared by all dialogs of the run, and returned by reference so that the caller can set it.
    static bool set = false;
    return set;
}

QLineEdit *idCardLineEdit(QDialog *dialog, const char *name)
{
    auto *e = new QLineEdit(dialog);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Returns a layout without a parent; the caller must add it to another layout, which then owns it.
QHBoxLayout *idCardFieldRow(QDialog *dialog, const char *labelName, const QString &text, QLineEdit *edit)
{
    auto *row = new QHBoxLayout;
    auto *l = new QLabel(text, dialog);
    l->setObjectName(QString::fromLatin1(labelName));
    // A common minimum width lines up the edits of the rows below one another.
    l->setMinimumWidth(84);
    row->addWidget(l);
    row->addWidget(edit);
    return row;
}

QPushButton *idCardButton(QDialog *dialog, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, dialog);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps Enter in an edit field from clicking a button, such as save or delete.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Fills a grid of three rows: search on top, then the list with fields and photo, then the add and
// delete buttons. The edits are made before the rows because idCardFieldRow() only places an
// existing one.
void Ui_DialogIDCard::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("DialogIDCard"));
    dialog->resize(779, 573);
    dialog->setWindowTitle(DialogIDCard::tr("Dialog"));
    gridLayout_2 = new QGridLayout(dialog);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout_2->addLayout(gridLayout, 0, 0);

    // Top: find.
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_3"));
    label = new QLabel(DialogIDCard::tr("查找"), dialog);
    label->setObjectName(QStringLiteral("label"));
    lineEdit_FindKey = idCardLineEdit(dialog, "lineEdit_FindKey");
    pushButton_7 = idCardButton(dialog, "pushButton_7", DialogIDCard::tr("确认"));
    pushButton_8 = idCardButton(dialog, "pushButton_8", DialogIDCard::tr("显示所有"));
    top->addWidget(label);
    top->addWidget(lineEdit_FindKey);
    top->addWidget(pushButton_7);
    top->addWidget(pushButton_8);
    gridLayout->addLayout(top, 0, 0);

    // Middle: names, fields, photo.
    lineEdit_ID = idCardLineEdit(dialog, "lineEdit_ID");
    lineEdit_ID2 = idCardLineEdit(dialog, "lineEdit_ID2");
    lineEdit_Name = idCardLineEdit(dialog, "lineEdit_Name");
    lineEdit_Name2 = idCardLineEdit(dialog, "lineEdit_Name2");
    lineEdit_Family = idCardLineEdit(dialog, "lineEdit_Family");
    lineEdit_Sex = idCardLineEdit(dialog, "lineEdit_Sex");
    lineEdit_Minzu = idCardLineEdit(dialog, "lineEdit_Minzu");
    lineEdit_Date = idCardLineEdit(dialog, "lineEdit_Date");
    lineEdit_Add = idCardLineEdit(dialog, "lineEdit_Add");
    lineEdit_Jigou = idCardLineEdit(dialog, "lineEdit_Jigou");
    lineEdit_Date2 = idCardLineEdit(dialog, "lineEdit_Date2");
    lineEdit_Mobile = idCardLineEdit(dialog, "lineEdit_Mobile");
    lineEdit_Notes = idCardLineEdit(dialog, "lineEdit_Notes");
    lineEdit_Others = idCardLineEdit(dialog, "lineEdit_Others");

    auto *middle = new QHBoxLayout;
    middle->setObjectName(QStringLiteral("horizontalLayout_4"));
    tableView = new QTableView(dialog);
    tableView->setObjectName(QStringLiteral("tableView"));
    middle->addWidget(tableView);
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto *upper = new QHBoxLayout;
    upper->setObjectName(QStringLiteral("horizontalLayout_6"));
    auto *fields = new QVBoxLayout;
    fields->setObjectName(QStringLiteral("verticalLayout_2"));
    fields->addLayout(idCardFieldRow(dialog, "label_Name", DialogIDCard::tr("姓名"), lineEdit_Name));
    fields->addLayout(idCardFieldRow(dialog, "label_Sex", DialogIDCard::tr("性别"), lineEdit_Sex));
    fields->addLayout(idCardFieldRow(dialog, "label_Minzu", DialogIDCard::tr("民族"), lineEdit_Minzu));
    fields->addLayout(idCardFieldRow(dialog, "label_Date", DialogIDCard::tr("出生日期"), lineEdit_Date));
    fields->addLayout(idCardFieldRow(dialog, "label_ID", DialogIDCard::tr("身份证号"), lineEdit_ID));
    fields->addLayout(idCardFieldRow(dialog, "label_Mobile", DialogIDCard::tr("手机号"), lineEdit_Mobile));
    fields->addLayout(idCardFieldRow(dialog, "label_ID2", DialogIDCard::tr("会员卡号"), lineEdit_ID2));
    fields->addLayout(idCardFieldRow(dialog, "label_Name2", DialogIDCard::tr("推荐人"), lineEdit_Name2));
    fields->addLayout(idCardFieldRow(dialog, "label_Family", DialogIDCard::tr("家庭关系"), lineEdit_Family));
    upper->addLayout(fields);
    frame = new QFrame(dialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    upper->addWidget(frame);
    column->addLayout(upper);
    auto *lower = new QHBoxLayout;
    lower->setObjectName(QStringLiteral("horizontalLayout_5"));
    auto *more = new QVBoxLayout;
    more->setObjectName(QStringLiteral("verticalLayout_3"));
    more->addLayout(idCardFieldRow(dialog, "label_Add", DialogIDCard::tr("地址"), lineEdit_Add));
    more->addLayout(idCardFieldRow(dialog, "label_Jigou", DialogIDCard::tr("签发机构"), lineEdit_Jigou));
    more->addLayout(idCardFieldRow(dialog, "label_Date2", DialogIDCard::tr("身份证有效期"), lineEdit_Date2));
    more->addLayout(idCardFieldRow(dialog, "label_Notes", DialogIDCard::tr("备注"), lineEdit_Notes));
    more->addLayout(idCardFieldRow(dialog, "label_Others", DialogIDCard::tr("其它"), lineEdit_Others));
    auto *saveRow = new QHBoxLayout;
    pushButton_5 = idCardButton(dialog, "pushButton_5", DialogIDCard::tr("保存"));
    pushButton_6 = idCardButton(dialog, "pushButton_6", DialogIDCard::tr("还原"));
    saveRow->addWidget(pushButton_5);
    saveRow->addWidget(pushButton_6);
    more->addLayout(saveRow);
    lower->addLayout(more);
    label_Image = new QLabel(dialog);
    label_Image->setObjectName(QStringLiteral("label_Image"));
    label_Image->setAlignment(Qt::AlignCenter);
    lower->addWidget(label_Image);
    column->addLayout(lower);
    middle->addLayout(column);
    gridLayout->addLayout(middle, 1, 0);

    // Bottom: card, hand, delete.
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    pushButton = idCardButton(dialog, "pushButton", DialogIDCard::tr("读身份证添加"));
    pushButton_2 = idCardButton(dialog, "pushButton_2", DialogIDCard::tr("手动添加"));
    pushButton_4 = idCardButton(dialog, "pushButton_4", DialogIDCard::tr("删除"));
    bottom->addWidget(pushButton);
    bottom->addWidget(pushButton_2);
    bottom->addWidget(pushButton_4);
    gridLayout->addLayout(bottom, 2, 0);
    // Must come after all widgets are created and named. Renaming a widget without its on_... slot
    // breaks the connection without a compile error.
    QMetaObject::connectSlotsByName(dialog);
}

// Translates a register column into its edit: field(2) is lineEdit_Name, while field(-1) and
// field(14) give null. Callers loop over 0 to 13 and use the result unchecked.
QLineEdit *Ui_DialogIDCard::field(int column) const
{
    // This order is the column order in which showRecord() reads values and
    // on_pushButton_5_clicked() hands them back. Changing it alone would put values into the wrong
    // columns.
    QLineEdit *const byColumn[] = {lineEdit_ID,   lineEdit_ID2,  lineEdit_Name,   lineEdit_Name2, lineEdit_Family,
                                   lineEdit_Sex,  lineEdit_Minzu, lineEdit_Date,  lineEdit_Add,   lineEdit_Jigou,
                                   lineEdit_Date2, lineEdit_Mobile, lineEdit_Notes, lineEdit_Others};
    return column >= 0 && column < 14 ? byColumn[column] : nullptr;
}

// Opens the register first and sets up the view and reader only if that worked. The dialog is
// constructed either way, so the slots cannot assume an open register.
DialogIDCard::DialogIDCard(QWidget *parent, const IdCardContext &context)
    : QDialog(parent), databasePath_(context.databasePath), photoFolder_(context.photoFolder),
      ui(new Ui_DialogIDCard)
{
    ui->setupUi(this);
    ui->tableView->setFixedWidth(100);
    ui->frame->setFixedWidth(350);
    ui->label_Image->setFixedWidth(150);
    unsavedAddition_ = false;
    // Paths left empty in the context fall back to the program's standard places.
    if (databasePath_.isEmpty())
        databasePath_ = scanner::idCardDatabasePath();
    if (photoFolder_.isEmpty())
        photoFolder_ = scanner::idCardPhotoFolder();
    setWindowTitle(tr("ID Manager"));

    // createConnection() has already shown the register's own error text by the time it returns
    // false.
    if (!createConnection()) {
        // A damaged register has said so in its own sentence.
        if (register_.openFailure() != scanner::IdCardRegister::OpenFailure::Damaged)
            platform::prompter().warning(this, programTitle(), tr("Create database error"));
        // Nothing to work on: every control stays off; the window still closes.
        for (QWidget *w : findChildren<QWidget *>())
            w->setEnabled(false);
        // The dialog itself was not disabled, only its children. The reader stays unset, which the
        // card slot checks for.
        return;
    }
    setUpView();
    if (register_.isReadOnly()) {
        // Records can be looked at and found; nothing that writes works.
        for (QPushButton *b : {ui->pushButton, ui->pushButton_2, ui->pushButton_4, ui->pushButton_5, ui->pushButton_6})
            b->setEnabled(false);
        // The search field is not among these fourteen, so it stays editable, and so do the find
        // and show-all buttons.
        for (int c = 0; c < 14; ++c)
            ui->field(c)->setReadOnly(true);
        platform::prompter().information(
            this, programTitle(),
            tr("The ID register %1 is read-only: its records can be looked at, but saving is not possible.")
                .arg(QDir::toNativeSeparators(databasePath_)));
    }
    // A reader from the context is only borrowed and must outlive its use here. Otherwise the
    // dialog makes its own; ownReader_ holds it and reader_ merely points to it.
    if (context.reader) {
        reader_ = context.reader;
    } else {
        ownReader_ = scanner::makeIdCardReader();
        reader_ = ownReader_.get();
    }
}

DialogIDCard::~DialogIDCard()
{
    delete ui;
}

QString DialogIDCard::programTitle()
{
    // The fallback is looked up in the main window's translation context, not in this dialog's.
    return g_appTitle.isEmpty() ? QCoreApplication::translate("MainWindow", "Paperlyn") : g_appTitle;
}

// Reports a failure itself, as a warning for a damaged register and as plain information for other
// causes. The constructor relies on this and adds no second message for a damaged one.
bool DialogIDCard::createConnection()
{
    QString error;
    if (register_.open(databasePath_, &error))
        return true;
    if (register_.openFailure() == scanner::IdCardRegister::OpenFailure::Damaged)
        platform::prompter().warning(nullptr, programTitle(), error);
    else
        platform::prompter().information(nullptr, programTitle(), error);
    return false;
}

// Runs at construction and again after each search or show-all, so every setting here must bear
// being repeated.
void DialogIDCard::setUpView()
{
    QSqlTableModel *model = register_.model();
    // The spaces around the title widen the column, because resizeColumnsToContents() measures the
    // header as well.
    model->setHeaderData(scanner::kIdCardNameColumn, Qt::Horizontal, tr("    姓名    "));
    QTableView *v = ui->tableView;
    // Setting a model gives the view a fresh selection, so it is done only when the model differs.
    if (v->model() != model)
        v->setModel(model);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Has to follow setModel(), since the columns being hidden come from the model.
    for (int c = 0; c < model->columnCount(); ++c)
        v->setColumnHidden(c, c != scanner::kIdCardNameColumn);
    v->verticalHeader()->setVisible(false);
    v->resizeColumnsToContents();
    // Becomes -1 when the view has no current row.
    currentRow_ = viewRow();
}

// Without a current row the index is invalid and its row is -1, which callers test for with row <
// 0.
int DialogIDCard::viewRow() const
{
    return ui->tableView->currentIndex().row();
}

// Selecting from code does not emit clicked, so on_tableView_clicked() does not run; callers
// update currentRow_ and the fields themselves. A row outside the model, such as -1, or 0 in an
// empty list, yields an invalid index.
void DialogIDCard::makeCurrent(int row)
{
    if (!register_.isOpen())
        return;
    ui->tableView->setCurrentIndex(register_.model()->index(row, scanner::kIdCardNameColumn));
}

// Picks its text from the register's last failure, so call it straight after the operation that
// failed. Anything other than ReadOnly or Other is reported as a duplicate identity number.
void DialogIDCard::duplicateWarning()
{
    // A taken identity number, or the database's own reason (read-only, damaged).
    if (register_.lastFailure() == scanner::IdCardRegister::Failure::ReadOnly)
        platform::prompter().warning(this, tr("错误"), register_.failureText());
    else if (register_.lastFailure() == scanner::IdCardRegister::Failure::Other)
        platform::prompter().warning(this, tr("错误"),
                                     tr("The record could not be saved:") + QStringLiteral("\n") +
                                         register_.failureText());
    else
        platform::prompter().warning(this, tr("错误"), tr("不能添加相同身份证号的记录！"));
}

// Fills the fields and photo but leaves the selection and currentRow_ to the caller.
void DialogIDCard::showRecord(int row)
{
    const QStringList values = register_.fields(row);
    // value(c) gives an empty string past the end of the list, so a short or empty list blanks the
    // remaining fields.
    for (int c = 0; c < 14; ++c)
        ui->field(c)->setText(values.value(c));
    // Reads the identity number back from its field, so the fields must be filled first.
    const QString photo = scanner::IdCardRegister::photoPath(photoFolder_, ui->lineEdit_ID->text());
    const QPixmap picture = photo.isEmpty() ? QPixmap() : QPixmap(photo);
    // A missing or unreadable photo clears the label, so the previous person's picture does not
    // stay. Others are scaled to fit with their proportions kept: in a box of 150 by 200, a
    // picture of 600 by 400 becomes 150 by 100.
    if (picture.isNull())
        ui->label_Image->clear();
    else
        ui->label_Image->setPixmap(picture.scaled(ui->label_Image->width(), ui->label_Image->height() > 0 ? ui->label_Image->height() : 200,
                                                  Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool DialogIDCard::submitChecked()
{
    unsavedAddition_ = false;
    if (register_.submitChecked())
        return true;
    duplicateWarning();
    return false;
}

void DialogIDCard::on_pushButton_3_clicked()
{
    register_.revertAll();
}

void DialogIDCard::on_pushButton_clicked()
{
    if (!register_.isOpen() || !reader_)
        return;
    // Checked before the port is set, so a try without a reader does not use up the once-per-run
    // setup.
    if (!reader_->attached()) {
        platform::prompter().warning(this, tr("提示"), tr("No ID card reader is connected."));
        return;
    }
    if (!idCardPortSet()) {
        reader_->setPortNum(0);
        idCardPortSet() = true;
    }
    int row = -1;
    const auto result = register_.readCard(*reader_, photoFolder_, &row);
    // With no card nothing has changed, so the slot ends silently and a pending addition stays
    // pending.
    if (result == scanner::IdCardRegister::ReadResult::NoCard)
        return;
    unsavedAddition_ = false;
    if (result == scanner::IdCardRegister::ReadResult::Refused) {
        duplicateWarning();
        return;
    }
    // Selection, currentRow_ and fields all move to the row that readCard() reported.
    makeCurrent(row);
    currentRow_ = row;
    showRecord(row);
}

void DialogIDCard::on_pushButton_2_clicked()
{
    if (!register_.isOpen())
        return;
    // Only one hand-added row may be pending; it must be saved or reverted before the next.
    if (unsavedAddition_) {
        platform::prompter().warning(this, tr("提示"), tr("添加记录未保存，请先保存或还原！"));
        return;
    }
    const int row = register_.addEmptyRow();
    showRecord(row);
    makeCurrent(row);
    // From here on, clicks in the list are turned back until the flag is cleared.
    unsavedAddition_ = true;
    currentRow_ = row;
}

void DialogIDCard::on_pushButton_5_clicked()
{
    if (!register_.isOpen())
        return;
    if (platform::prompter().warning(this, tr("保存"), tr("确认保存吗？"),
                                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // With no row selected there is nothing to write to, and the slot ends without a message.
    const int row = viewRow();
    if (row < 0)
        return;
    // Collected in field() order, so each position in the list is the register column it belongs
    // to.
    QStringList values;
    for (int c = 0; c < 14; ++c)
        values << ui->field(c)->text();
    unsavedAddition_ = false;
    if (!register_.saveRow(row, values))
        duplicateWarning();
    // Selects the remembered row again, whether or not the save succeeded.
    makeCurrent(currentRow_);
}

void DialogIDCard::on_pushButton_6_clicked()
{
    if (!register_.isOpen())
        return;
    if (platform::prompter().warning(this, tr("还原"), tr("你确认要还原吗？"),
                                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    register_.revertAll();
    unsavedAddition_ = false;
    // The first record is selected and shown (fields and selection agree, so a
    // later save writes what the user sees into the record selected).
    makeCurrent(0);
    // In an empty register makeCurrent(0) finds no row, so -1 records that nothing is current.
    currentRow_ = register_.rowCount() > 0 ? 0 : -1;
    showRecord(currentRow_);
}

void DialogIDCard::on_pushButton_4_clicked()
{
    if (!register_.isOpen())
        return;
    int row = viewRow();
    if (row < 0)
        return;
    if (platform::prompter().warning(this, tr("删除"), tr("你确定删除当前行吗？"),
                                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // A failure is reported, with the register's reason on a second line if it has one. The code
    // then carries on, so the view and fields are refreshed in either case.
    if (!register_.removeRow(row))
        platform::prompter().warning(this, tr("错误"), tr("The record could not be deleted.") +
                                                          (register_.failureText().isEmpty()
                                                               ? QString()
                                                               : QStringLiteral("\n") + register_.failureText()));
    // Keeps the row inside the list. With four records left after deleting row 4, row 3 is chosen;
    // deleting row 1 keeps 1, and an empty list gives -1.
    if (row > register_.rowCount() - 1)
        row = register_.rowCount() - 1;
    makeCurrent(row);
    unsavedAddition_ = false;
    // Taken from the view rather than from row, so it matches what is really selected.
    currentRow_ = viewRow();
    showRecord(currentRow_);
}

void DialogIDCard::on_pushButton_7_clicked()
{
    if (!register_.isOpen())
        return;
    // Selecting drops what was not saved.
    unsavedAddition_ = false;
    register_.findName(ui->lineEdit_FindKey->text());
    // Applies the column and selection settings again and takes currentRow_ from the view after
    // the search.
    setUpView();
}

void DialogIDCard::on_pushButton_8_clicked()
{
    if (!register_.isOpen())
        return;
    // Showing all records abandons a pending addition, just as a search does.
    unsavedAddition_ = false;
    register_.showAll();
    setUpView();
}

void DialogIDCard::on_tableView_clicked(QModelIndex)
{
    if (unsavedAddition_) {
        // The click has already moved the selection, so it is put back on the pending row before
        // the message appears. The fields are not reloaded, and what was typed stays.
        makeCurrent(currentRow_);
        platform::prompter().warning(this, tr("提示"), tr("添加记录未保存，请先保存或还原！"));
        return;
    }
    // With nothing pending, the clicked row becomes the current one and its record is loaded.
    currentRow_ = viewRow();
    showRecord(currentRow_);
}
