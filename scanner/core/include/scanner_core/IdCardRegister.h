#pragma once
// The identity-card register without widgets: the SQLite file
// "idmanagers43.dat" in the user's private data folder (file 0600, folder
// 0700), its table "idmanager2" behind a manual-submit table model, and the
// register's operations (read a card, add by hand, save, revert, delete, find,
// show all). Values always reach SQL as bound parameters.

#include <QSqlTableModel>
#include <QString>
#include <QStringList>

#include <memory>

namespace scanner {

class IdCardReader;

extern const char kIdCardDatabaseName[];   // "idmanagers43.dat"
extern const char kIdCardTableName[];      // "idmanager2"
extern const char kIdCardCreateStatement[];
// Model columns in the order of the edit fields shown (id, id2, name, ...).
constexpr int kIdCardColumns = 15;
constexpr int kIdCardNameColumn = 2;
constexpr int kIdCardImageColumn = 14;

// The database file in the user's private data folder; empty when that folder
// cannot be made.
QString idCardDatabasePath();
// The photo folder in the user's private work folder (made 0700); empty on failure.
QString idCardPhotoFolder();
// <id>.bmp with path separators, "..", NULs and control characters removed;
// empty when nothing is left.
QString idCardPhotoFileName(const QString &cardNo);

class IdCardRegister {
public:
    IdCardRegister();
    ~IdCardRegister();

    // Opens the database (the default connection, reused), creating the file
    // private and the table when it is missing. A file its owner made
    // read-only is opened for reading only and stays read-only. False with
    // `error` set, also for a damaged file (the database's check finds fault
    // with it), which is left untouched.
    bool open(const QString &databasePath, QString *error);
    bool isOpen() const { return model_ != nullptr; }
    // Open for reading only: every save, deletion or card read fails.
    bool isReadOnly() const { return readOnly_; }
    enum class OpenFailure { None, Damaged, Other };
    OpenFailure openFailure() const { return openFailure_; }
    QSqlTableModel *model() const { return model_.get(); }
    int rowCount() const;

    // The 14 shown texts of a row (columns 0..13), empty for an invalid row.
    QStringList fields(int row) const;
    // The photo file of an identity number in `photoFolder` (empty: none).
    static QString photoPath(const QString &photoFolder, const QString &cardNo);

    // Submits every cached change in one transaction; rolls back on failure.
    bool submitChecked();

    // Why the last submit, save or removal failed: a record whose identity
    // number is taken already, a register opened read-only, or another
    // reason (a damaged database) given by the database in failureText().
    enum class Failure { None, Duplicate, ReadOnly, Other };
    Failure lastFailure() const { return failure_; }
    QString failureText() const { return failureText_; }
    void revertAll();

    enum class ReadResult { NoCard, Added, Refused };
    // Reads a card into a new row and submits it; a refused row is reverted.
    // `row` receives the new row when added.
    ReadResult readCard(IdCardReader &reader, const QString &photoFolder, int *row);
    // Appends an empty row to the cache; returns it.
    int addEmptyRow();
    // Writes the 14 field texts into `row` (column 14 untouched) and submits.
    bool saveRow(int row, const QStringList &fields);
    // Removes `row` and submits; false (changes reverted) when that fails.
    bool removeRow(int row);
    // Lists the records whose name is exactly `name`.
    bool findName(const QString &name);
    bool showAll();

private:
    bool failed(const QSqlError &error);

    std::unique_ptr<QSqlTableModel> model_;
    bool readOnly_ = false;
    OpenFailure openFailure_ = OpenFailure::None;
    Failure failure_ = Failure::None;
    QString failureText_;
};

}  // namespace scanner
