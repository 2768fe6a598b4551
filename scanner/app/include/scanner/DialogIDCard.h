#pragma once
// The identity-card register's window: a list of names, the record's fields
// and photo, find and show all, read a card, add by hand, save, revert,
// delete. The database and its rules are scanner_core's IdCardRegister, the
// card reader an IdCardReader; messages go through the suite's prompter.

#include "scanner_core/IdCardRegister.h"

#include <QDialog>
#include <QModelIndex>

#include <memory>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace scanner {
class IdCardReader;
}

struct Ui_DialogIDCard {
    QGridLayout *gridLayout_2 = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QLineEdit *lineEdit_FindKey = nullptr;
    QPushButton *pushButton_7 = nullptr;  // find
    QPushButton *pushButton_8 = nullptr;  // show all
    QTableView *tableView = nullptr;
    QFrame *frame = nullptr;
    QLabel *label_Image = nullptr;
    // The record's fields by model column (0 id .. 13 others).
    QLineEdit *lineEdit_ID = nullptr;
    QLineEdit *lineEdit_ID2 = nullptr;
    QLineEdit *lineEdit_Name = nullptr;
    QLineEdit *lineEdit_Name2 = nullptr;
    QLineEdit *lineEdit_Family = nullptr;
    QLineEdit *lineEdit_Sex = nullptr;
    QLineEdit *lineEdit_Minzu = nullptr;
    QLineEdit *lineEdit_Date = nullptr;
    QLineEdit *lineEdit_Add = nullptr;
    QLineEdit *lineEdit_Jigou = nullptr;
    QLineEdit *lineEdit_Date2 = nullptr;
    QLineEdit *lineEdit_Mobile = nullptr;
    QLineEdit *lineEdit_Notes = nullptr;
    QLineEdit *lineEdit_Others = nullptr;
    QPushButton *pushButton_5 = nullptr;  // save
    QPushButton *pushButton_6 = nullptr;  // revert
    QPushButton *pushButton = nullptr;    // read a card
    QPushButton *pushButton_2 = nullptr;  // add by hand
    QPushButton *pushButton_4 = nullptr;  // delete

    void setupUi(QDialog *dialog);
    // The field of a model column, null for the image column.
    QLineEdit *field(int column) const;
};

// Where the register keeps its data and which reader it uses; empty members
// take the user's private folders and the reader this user chose.
struct IdCardContext {
    QString databasePath;
    QString photoFolder;
    scanner::IdCardReader *reader = nullptr;
};

class DialogIDCard : public QDialog {
    Q_OBJECT
public:
    explicit DialogIDCard(QWidget *parent = nullptr, const IdCardContext &context = IdCardContext());
    ~DialogIDCard() override;

    // Opens the register (its table made when missing); on failure tells why
    // (a damaged register in one sentence) and returns false.
    bool createConnection();
    // The title of the register's own messages: the program's.
    static QString programTitle();
    void showRecord(int row);
    bool submitChecked();
    // Reverts every pending change without asking (no button runs it).
    void on_pushButton_3_clicked();

    // Read-only views for tests.
    Ui_DialogIDCard *form() const { return ui; }
    scanner::IdCardRegister &cardRegister() { return register_; }
    bool hasUnsavedAddition() const { return unsavedAddition_; }
    int currentRecordRow() const { return currentRow_; }

public slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_7_clicked();
    void on_pushButton_8_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_6_clicked();
    void on_pushButton_4_clicked();
    void on_tableView_clicked(QModelIndex index);

private:
    void setUpView();
    void makeCurrent(int row);
    int viewRow() const;
    void duplicateWarning();

    scanner::IdCardRegister register_;
    std::unique_ptr<scanner::IdCardReader> ownReader_;
    scanner::IdCardReader *reader_ = nullptr;
    QString databasePath_;
    QString photoFolder_;
    bool unsavedAddition_ = false;
    int currentRow_ = -1;
    Ui_DialogIDCard *ui = nullptr;
};
