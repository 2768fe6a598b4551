/*
 * Keeps the register of read ID cards in one SQLite table, shown and edited through a
 * QSqlTableModel. open() must succeed first; without a model the other methods report failure or
 * empty results. Edits gather in the model until submitChecked or removeRow sends them to the
 * database, and revertAll drops them. The reason for a refused save is kept in failure_ and
 * failureText_, and photos lie outside the database under names derived from the card number.
 */
#include "scanner_core/IdCardRegister.h"

#include "scanner_core/IdCardReader.h"

#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QDebug>

#include <sys/stat.h>
#include <unistd.h>

namespace scanner {

const char kIdCardDatabaseName[] = "idmanagers43.dat";
const char kIdCardTableName[] = "idmanager2";
// The column order matters, because rows are read and written by position: readCard puts the card
// number in column 0, the name in 2 and the image text in 14. A column inserted in the middle
// would shift them all.
const char kIdCardCreateStatement[] =
    "CREATE TABLE idmanager2 (id VARCHAR(40) PRIMARY KEY ,id2 VARCHAR(40) , name VARCHAR(40) , name2 VARCHAR(40) , "
    "family VARCHAR(40) , sex VARCHAR(40) ,  minzu VARCHAR(40) , date1 VARCHAR(40) , addr VARCHAR(80) ,jigou "
    "VARCHAR(100), date2 VARCHAR(40) , mobile VARCHAR(40) , notes VARCHAR(100) , others VARCHAR(100), image "
    "VARCHAR(2048))";

QString idCardDatabasePath()
{
    return platform::dataFile(QString::fromLatin1(kIdCardDatabaseName));
}

QString idCardPhotoFolder()
{
    const QString base = platform::workTempDir();
    if (base.isEmpty())
        return QString();
    const QString folder = base + QStringLiteral("/idcard-photos");
    // An empty result means there is no usable folder; photoPath then gives an empty path too.
    return platform::makePrivateDir(folder) ? folder : QString();
}

// Turns a card number into a plain file name that cannot lead out of the photo folder. " ../12 34"
// loses its slash and spaces, giving "..1234", then the two dots, and ends as "1234.bmp". The dots
// are removed after the filtering, because dropping characters can bring two dots together. A
// number with nothing left gives an empty name.
QString idCardPhotoFileName(const QString &cardNo)
{
    QString id;
    for (const QChar c : cardNo)
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QChar(0) && !c.isSpace() && c.category() != QChar::Other_Control)
            id.append(c);
    id.remove(QStringLiteral(".."));
    while (id.startsWith(QLatin1Char('.')))
        id.remove(0, 1);
    if (id.isEmpty())
        return QString();
    return id + QStringLiteral(".bmp");
}

IdCardRegister::IdCardRegister() = default;

IdCardRegister::~IdCardRegister() = default;

namespace {

// The file's owner may not write it (its mode says so, or the system refuses).
bool readOnlyFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // A file that cannot be examined is not reported as read-only; opening it will show the real
    // error.
    if (::stat(native.constData(), &st) != 0)
        return false;
    // Both tests are needed: access() lets root write even when the mode forbids it, while the
    // mode alone misses a read-only file system.
    return (st.st_mode & S_IWUSR) == 0 || ::access(native.constData(), W_OK) != 0;
}

}  // namespace

// Prepares file, connection and table in that order, and builds the model last, so model_ is set
// only when the whole sequence succeeded. Calling it again switches to another file or reopens the
// same one.
bool IdCardRegister::open(const QString &databasePath, QString *error)
{
    // The old model goes first, since it works on the connection that may be closed and redirected
    // below.
    model_.reset();
    readOnly_ = false;
    openFailure_ = OpenFailure::None;
    // Records kind and text and returns false, so that each failing step can leave with a single
    // return.
    auto fail = [&](OpenFailure kind, const QString &text) {
        openFailure_ = kind;
        if (error)
            *error = text;
        return false;
    };
    if (databasePath.isEmpty())
        return fail(OpenFailure::Other, QStringLiteral("No private data folder for the register."));
    const QFileInfo info(databasePath);
    if (!platform::makePrivateDir(info.absolutePath()))
        return fail(OpenFailure::Other, QStringLiteral("Cannot make the folder ") + info.absolutePath());
    // The file is made private before the driver writes anything into it.
    if (!info.exists()) {
        QFile file(databasePath);
        // Creates an empty file, which SQLite accepts as a new database.
        if (!file.open(QIODevice::WriteOnly))
            return fail(OpenFailure::Other, file.errorString());
        file.close();
    }
    // A register the user made read-only is kept so: it is opened for
    // reading only and never given its write permission back.
    readOnly_ = readOnlyFile(databasePath);
    platform::makePrivate(databasePath);
    const QString options = readOnly_ ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString();

    // One default connection for the process, pointed at this file.
    QSqlDatabase db = QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection))
                          ? QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    // An open connection with the same file and options is reused. Otherwise it is closed first,
    // because a new name or new options take effect only at the next open().
    if (db.databaseName() != databasePath || db.connectOptions() != options || !db.isOpen()) {
        db.close();
        db.setDatabaseName(databasePath);
        db.setConnectOptions(options);
        if (!db.open())
            return fail(OpenFailure::Other, db.lastError().text());
    }
    // A damaged file opens without complaint and lists nothing: it is read
    // through once and refused, the file left as it is.
    {
        QSqlQuery check(db);
        QStringList damage;
        if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
            damage << check.lastError().text();
        } else {
            // A sound file yields the single row "ok"; a damaged one yields a row per problem
            // found.
            while (check.next()) {
                const QString line = check.value(0).toString();
                if (line != QLatin1String("ok"))
                    damage << line;
            }
        }
        if (!damage.isEmpty()) {
            // Closed so that the next open() does not take the damaged file for a connection ready
            // to reuse.
            db.close();
            // The database's own lines are for the log, not for the user.
            qWarning().noquote() << "The ID register" << databasePath << "is damaged:" << damage.mid(0, 20).join(QStringLiteral("; "));
            return fail(OpenFailure::Damaged,
                        QStringLiteral("The ID register %1 is damaged and is left untouched.")
                            .arg(QDir::toNativeSeparators(databasePath)));
        }
    }
    if (!db.tables().contains(QString::fromLatin1(kIdCardTableName))) {
        if (readOnly_)
            return fail(OpenFailure::Other, QStringLiteral("The ID register %1 is read-only and holds no records table.")
                                                .arg(QDir::toNativeSeparators(databasePath)));
        QSqlQuery query(db);
        query.exec(QStringLiteral("DROP TABLE idmanager2"));
        if (!query.exec(QString::fromLatin1(kIdCardCreateStatement)))
            return fail(OpenFailure::Other, query.lastError().text());
    }
    model_ = std::make_unique<QSqlTableModel>(nullptr, db);
    model_->setTable(QString::fromLatin1(kIdCardTableName));
    // Edits stay in the model until submitAll, which lets submitChecked put them into one
    // transaction and revertAll undo them.
    model_->setEditStrategy(QSqlTableModel::OnManualSubmit);
    if (!model_->select()) {
        const QString text = model_->lastError().text();
        // Without a model the other methods treat the register as closed.
        model_.reset();
        return fail(OpenFailure::Other, text);
    }
    return true;
}

int IdCardRegister::rowCount() const
{
    return model_ ? model_->rowCount() : 0;
}

// Returns the same number of strings for any row, empty ones if the row does not exist or the
// register is closed, so a caller can index the list without checking. The last column is left
// out.
QStringList IdCardRegister::fields(int row) const
{
    QStringList out;
    for (int c = 0; c < kIdCardColumns - 1; ++c)
        out << ((model_ && row >= 0 && row < model_->rowCount())
                    ? model_->data(model_->index(row, c)).toString()
                    : QString());
    return out;
}

QString IdCardRegister::photoPath(const QString &photoFolder, const QString &cardNo)
{
    const QString name = idCardPhotoFileName(cardNo);
    if (photoFolder.isEmpty() || name.isEmpty())
        return QString();
    return photoFolder + QLatin1Char('/') + name;
}

// Sorts a database error into a kind and a text for the user, and returns false so that callers
// can return its result directly. A read-only register comes first, whatever the database
// reported. A card number already stored in the id column ends as Duplicate.
bool IdCardRegister::failed(const QSqlError &error)
{
    if (readOnly_) {
        failure_ = Failure::ReadOnly;
        failureText_ = QStringLiteral("The ID register is read-only: saving is not possible.");
        return false;
    }
    // SQLite's extended codes for a primary key or unique value that is taken,
    // or its text for them (the plain constraint code also covers others).
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText();
    const bool duplicate = code == QLatin1String("1555") || code == QLatin1String("2067") ||
                           text.contains(QLatin1String("UNIQUE constraint failed"));
    failure_ = duplicate ? Failure::Duplicate : Failure::Other;
    failureText_ = text.isEmpty() ? error.text() : text;
    if (failureText_.trimmed().isEmpty())
        failureText_ = QStringLiteral("the database did not say why");
    return false;
}

// Saves all pending edits or none of them. After a failure the database is rolled back but the
// edits stay in the model, so the caller can correct and save again or call revertAll.
bool IdCardRegister::submitChecked()
{
    failure_ = Failure::None;
    failureText_.clear();
    if (!model_)
        return false;
    QSqlDatabase db = model_->database();
    if (!db.transaction())
        return failed(db.lastError());
    if (!model_->submitAll()) {
        const QSqlError error = model_->lastError();
        db.rollback();
        return failed(error);
    }
    if (!db.commit()) {
        // Taken before the rollback, which may replace the connection's last error.
        const QSqlError error = db.lastError();
        db.rollback();
        return failed(error);
    }
    return true;
}

void IdCardRegister::revertAll()
{
    if (model_)
        model_->revertAll();
}

// Reads a card and adds it as a new record. On success `row` receives the record's place in the
// model; on NoCard or Refused it is not touched.
IdCardRegister::ReadResult IdCardRegister::readCard(IdCardReader &reader, const QString &photoFolder, int *row)
{
    if (!model_)
        return ReadResult::NoCard;
    reader.setFlag(0);
    // The folder must be set before the read, because the readers use it while reading the card.
    reader.setPhotoPath(photoFolder);
    if (reader.readCard() != IdCardReader::kCardRead)
        return ReadResult::NoCard;
    // The new row is appended, so its index is the old row count; this holds only until the
    // submit.
    const int r = model_->rowCount();
    model_->insertRow(r);
    const struct {
        IdCardItem item;
        int column;
    } map[] = {{IdCardItem::CardNo, 0}, {IdCardItem::NameL, 2},     {IdCardItem::SexL, 5},
               {IdCardItem::NationL, 6}, {IdCardItem::BornL, 7},    {IdCardItem::Address, 8},
               {IdCardItem::Police, 9},  {IdCardItem::ActivityL, 10}, {IdCardItem::GetImage, 14}};
    for (const auto &m : map)
        model_->setData(model_->index(r, m.column), reader.item(m.item));
    if (!submitChecked()) {
        // Without this the refused row would stay in the model and be submitted again with the
        // next save.
        model_->revertAll();
        return ReadResult::Refused;
    }
    // The model lists the table again after a submit: find the new record.
    const QString id = reader.item(IdCardItem::CardNo);
    int found = r;
    for (int i = 0; i < model_->rowCount(); ++i)
        if (model_->data(model_->index(i, 0)).toString() == id) {
            // id is the primary key, so the first match is the new record.
            found = i;
            break;
        }
    if (row)
        *row = found;
    return ReadResult::Added;
}

// Appends a blank row to the model only; nothing reaches the database until saveRow, and revertAll
// removes it. Returns the new row's index, or -1 when the register is closed.
int IdCardRegister::addEmptyRow()
{
    if (!model_)
        return -1;
    const int r = model_->rowCount();
    model_->insertRow(r);
    model_->setData(model_->index(r, kIdCardNameColumn), QString());
    return r;
}

// Writes the given fields into the row from column 0 on; columns beyond a shorter list keep their
// values, and the last column is not written. The submit covers every pending edit in the model,
// not just this row.
bool IdCardRegister::saveRow(int row, const QStringList &fields)
{
    if (!model_ || row < 0 || row >= model_->rowCount())
        return false;
    for (int c = 0; c < kIdCardColumns - 1 && c < fields.size(); ++c)
        model_->setData(model_->index(row, c), fields[c]);
    return submitChecked();
}

bool IdCardRegister::removeRow(int row)
{
    if (!model_ || row < 0 || row >= model_->rowCount())
        return false;
    // Cleared here because the deletion does not go through submitChecked, and an earlier failure
    // must not linger.
    failure_ = Failure::None;
    failureText_.clear();
    if (!model_->removeRow(row) || !model_->submitAll()) {
        // Read before revertAll, which puts the row back in the model.
        const QSqlError error = model_->lastError();
        model_->revertAll();
        return failed(error);
    }
    return true;
}

// Shows the records whose name equals the given one: "Li" does not find "Li Ming". A temporary
// table lies outside the register's file, so this also works when the register is opened
// read-only.
bool IdCardRegister::findName(const QString &name)
{
    if (!model_)
        return false;
    // The name goes into a connection-private table as a bound value; the
    // model's filter is fixed text that only refers to that table.
    QSqlQuery query(model_->database());
    if (!query.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS idcard_find (name TEXT)")) ||
        !query.exec(QStringLiteral("DELETE FROM temp.idcard_find")) ||
        !query.prepare(QStringLiteral("INSERT INTO temp.idcard_find (name) VALUES (?)")))
        return false;
    // A null string would be bound as SQL NULL, which IN cannot match.
    query.addBindValue(name.isNull() ? QStringLiteral("") : name);
    if (!query.exec())
        return false;
    model_->setFilter(QStringLiteral("name IN (SELECT name FROM temp.idcard_find)"));
    return model_->select();
}

bool IdCardRegister::showAll()
{
    if (!model_)
        return false;
    // Setting the table resets the model, so edits not yet submitted are lost.
    model_->setTable(QString::fromLatin1(kIdCardTableName));
    model_->setFilter(QString());
    return model_->select();
}

}  // namespace scanner
