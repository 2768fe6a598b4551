// The identity-card register against a temporary database: the private file,
// the table, cards from the simulated and plug-in readers, duplicates,
// searches that stay values, saving, deleting.
#include "scanner_core/IdCardReader.h"
#include "scanner_core/IdCardRegister.h"

#include "platform/UserFolders.h"
#include "suite_testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sys/stat.h>

using scanner::IdCardRegister;
using scanner::SimulatedIdCardReader;

namespace {

// Writes the key=value text a SimulatedIdCardReader is pointed at. Only number, name and photo
// vary; the fixed values are read back too, so SameCardTwiceLeavesOneRecord expects "2010-2030" in
// field 10 and "img" in column 14. ASSERT_TRUE needs a void function and leaves only this helper,
// so a test runs on after a failed open.
void writeCard(const QString &file, const QString &id, const QString &name, const QString &photo = QString())
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QString text = QStringLiteral("CardNo=") + id + QStringLiteral("\nNameL=") + name +
                   QString::fromUtf8("\nSexL=男\nNationL=汉\nBornL=19800101\nAddress=某地\n"
                                     "Police=某局\nActivityL=2010-2030\nGetImage=img\n");
    // Without a photo the key is left out altogether, not written with an empty value.
    if (!photo.isEmpty())
        text += QStringLiteral("Photo=") + photo + QStringLiteral("\n");
    f.write(text.toUtf8());
}

// Returns the permission bits alone, so 0600 compares directly. A failed stat gives -1, which
// equals no mode and has every bit set, so masked checks such as mode(path) & 0222 fail as well
// instead of passing for an absent file.
int mode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// Collects field 2, the name, of the rows the register lists at the moment. After findName() that
// means the matches only, and a row not yet saved or reverted counts too.
QStringList names(const IdCardRegister &reg)
{
    QStringList out;
    for (int r = 0; r < reg.rowCount(); ++r)
        out << reg.fields(r)[2];
    return out;
}

// Gives the 14 entries handed to saveRow(); the tests then fill 0 (number) and 2 (name). The model
// has 15 columns, and the last one, index 14, is not among these.
QStringList emptyFields()
{
    QStringList out;
    for (int i = 0; i < 14; ++i)
        out << QString();
    return out;
}

// Each test gets a new instance, hence a new register file. Members are built in the order written
// and destroyed in reverse, so the temporary user folders stand before the register is opened and
// outlast it.
struct RegisterTest : ::testing::Test {
    suite_test::TempUserFolders folders;
    QTemporaryDir work;
    IdCardRegister reg;
    QString path;
    void SetUp() override
    {
        // Asked for here and not earlier, because the path has to be worked out while the
        // temporary user folders are in place. A fatal failure in SetUp() keeps the test body from
        // running on a closed register.
        path = scanner::idCardDatabasePath();
        ASSERT_FALSE(path.isEmpty());
        QString error;
        ASSERT_TRUE(reg.open(path, &error)) << qPrintable(error);
    }
};

}  // namespace

TEST(IdCardPhotoName, SeparatorsAndDotsAreStripped)
{
    // Separators, dots and white space go, then ".bmp" is added: "../../etc/passwd" becomes
    // "etcpasswd" and so "etcpasswd.bmp". When nothing remains, as with "..", the result is empty
    // and not a bare ".bmp".
    const struct {
        const char *in;
        const char *out;
    } cases[] = {{"110101199001011234", "110101199001011234.bmp"},
                 {"../../etc/passwd", "etcpasswd.bmp"},
                 {"a\\b/c", "abc.bmp"},
                 {"..", ""},
                 {"", ""},
                 {" 12 3\n", "123.bmp"},
                 {".hidden", "hidden.bmp"}};
    for (const auto &c : cases)
        EXPECT_EQ(scanner::idCardPhotoFileName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // The number cannot lead out of the folder: "../x" shrinks to "x" and stays below /f. A number
    // of separators alone gives an empty path, not the folder itself.
    EXPECT_EQ(IdCardRegister::photoPath("/f", "../x"), "/f/x.bmp");
    EXPECT_EQ(IdCardRegister::photoPath("/f", "/"), "");
}

TEST_F(RegisterTest, FreshStartMakesAPrivateFileWithTheTable)
{
    EXPECT_TRUE(path.endsWith("/idmanagers43.dat"));
    // Compared for equality, so a bit too many for group or others fails just as a missing owner
    // bit does. The folder needs 0700, since a directory must have the execute bit to be entered.
    EXPECT_EQ(mode(path), 0600);
    EXPECT_EQ(mode(QFileInfo(path).absolutePath()), 0700);
    // The register works on Qt's default connection, so a plain QSqlQuery here looks into the same
    // open database.
    QSqlQuery q(QSqlDatabase::database());
    ASSERT_TRUE(q.exec("SELECT sql FROM sqlite_master WHERE name = 'idmanager2'"));
    ASSERT_TRUE(q.next());
    // SQLite keeps the text of the CREATE statement in sqlite_master. Comparing it with the
    // constant ties the table to that statement, so a changed column list shows up here.
    EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(scanner::kIdCardCreateStatement));
    EXPECT_EQ(reg.model()->columnCount(), 15);
    EXPECT_EQ(reg.rowCount(), 0);
}

TEST_F(RegisterTest, PhotosGoToThePrivateWorkFolder)
{
    const QString photos = scanner::idCardPhotoFolder();
    ASSERT_FALSE(photos.isEmpty());
    // The added slash demands a folder inside the work folder; a neighbour whose name merely
    // begins the same way would not pass.
    EXPECT_TRUE(photos.startsWith(platform::workTempDir() + "/")) << qPrintable(photos);
    EXPECT_EQ(mode(photos), 0700);
}

TEST_F(RegisterTest, RecordsSurviveReopening)
{
    const QString card = work.filePath("card.txt");
    writeCard(card, "1001", "Li");
    SimulatedIdCardReader reader(card);
    int row = -1;
    // readCard() saves the record itself. No saveRow() follows, yet the second register below must
    // find the name.
    ASSERT_EQ(reg.readCard(reader, work.path(), &row), IdCardRegister::ReadResult::Added);
    IdCardRegister again;
    QString error;
    ASSERT_TRUE(again.open(path, &error)) << qPrintable(error);
    EXPECT_EQ(names(again), QStringList({"Li"}));
    // The list covers the whole process. With reg and again both open, a register that added a
    // connection of its own would show up as a second name.
    EXPECT_EQ(QSqlDatabase::connectionNames(), QStringList({QLatin1String(QSqlDatabase::defaultConnection)}))
        << "the default connection is reused, not added again";
}

TEST_F(RegisterTest, SameCardTwiceLeavesOneRecord)
{
    const QString card = work.filePath("card.txt");
    // The odd size of 8 x 10 serves as a mark: the picture found later under the card's number
    // must have it, which shows that this photo was stored there.
    QImage photo(8, 10, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(work.filePath("p.png")));
    writeCard(card, "110101199001011234", QString::fromUtf8("王五"), work.filePath("p.png"));
    SimulatedIdCardReader reader(card);
    const QString photos = work.filePath("photos");
    QDir().mkpath(photos);
    int row = -1;
    ASSERT_EQ(reg.readCard(reader, photos, &row), IdCardRegister::ReadResult::Added);
    EXPECT_EQ(row, 0);
    // Fields count from zero in the register's own order: 0 is the number, 2 the name, 5 the sex
    // and 10 the validity period.
    const QStringList f = reg.fields(0);
    EXPECT_EQ(f[0], "110101199001011234");
    EXPECT_EQ(f[2], QString::fromUtf8("王五"));
    EXPECT_EQ(f[5], QString::fromUtf8("男"));
    EXPECT_EQ(f[10], "2010-2030");
    // Column 14 lies beyond the 14 editable fields, so it is read through the model.
    EXPECT_EQ(reg.model()->data(reg.model()->index(0, 14)).toString(), "img");
    EXPECT_EQ(QImage(IdCardRegister::photoPath(photos, f[0])).size(), QSize(8, 10));

    // The reader delivers the same card again and its number is taken. Unlike a failed saveRow(),
    // which leaves its row for correction, readCard() must take its row back, so the count stays
    // at 1.
    EXPECT_EQ(reg.readCard(reader, photos, &row), IdCardRegister::ReadResult::Refused);
    EXPECT_EQ(reg.rowCount(), 1) << "the refused row is reverted";
    // Counted by SQL as well, because the model's row count says what is listed and not what the
    // table holds.
    QSqlQuery q(QSqlDatabase::database());
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM idmanager2"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(RegisterTest, NoCardAddsNothing)
{
    scanner::NoIdCardReader none;
    // The row pointer may be null, at least when no card is found. A simulated card whose file is
    // absent counts as no card, not as a refusal.
    EXPECT_EQ(reg.readCard(none, work.path(), nullptr), IdCardRegister::ReadResult::NoCard);
    SimulatedIdCardReader missing(work.filePath("absent.txt"));
    EXPECT_EQ(reg.readCard(missing, work.path(), nullptr), IdCardRegister::ReadResult::NoCard);
    EXPECT_EQ(reg.rowCount(), 0);
}

TEST_F(RegisterTest, FindKeepsTheTextAValue)
{
    // One name with an apostrophe, one plain, one that is itself SQL. Only the first pair spells
    // out its type; the braced ones after it take theirs from it.
    for (const auto &p : {std::pair<const char *, const char *>{"1", "O'Brien"}, {"2", "Smith"}, {"3", "'; DROP TABLE idmanager2; --"}}) {
        const int r = reg.addEmptyRow();
        QStringList fields = emptyFields();
        fields[0] = p.first;
        fields[2] = QString::fromUtf8(p.second);
        ASSERT_TRUE(reg.saveRow(r, fields));
    }
    ASSERT_EQ(reg.rowCount(), 3);
    ASSERT_TRUE(reg.findName("O'Brien"));
    EXPECT_EQ(names(reg), QStringList({"O'Brien"}));
    ASSERT_TRUE(reg.findName("'; DROP TABLE idmanager2; --"));
    EXPECT_EQ(names(reg), QStringList({"'; DROP TABLE idmanager2; --"}));
    // Pasted into the SQL text this would make the condition true for every record and list all
    // three. As a value it is just a name nobody has, so nothing is listed.
    ASSERT_TRUE(reg.findName("x' OR '1'='1"));
    EXPECT_EQ(reg.rowCount(), 0);
    ASSERT_TRUE(reg.findName("Smith'; DROP TABLE idmanager2; --"));
    EXPECT_EQ(reg.rowCount(), 0);
    // The typed text is a bound value: none of it reaches the SQL text.
    EXPECT_FALSE(reg.model()->filter().contains("Smith")) << qPrintable(reg.model()->filter());
    // The statement last run is checked besides the filter, since the filter alone would not show
    // a name put in elsewhere.
    EXPECT_FALSE(reg.model()->query().lastQuery().contains("Smith"));
    ASSERT_TRUE(reg.findName(""));
    EXPECT_EQ(reg.rowCount(), 0) << "an empty search lists the records without a name";
    // This count goes past the model's search, so it tells an empty result apart from lost
    // records: none listed, three stored.
    QSqlQuery count(QSqlDatabase::database());
    ASSERT_TRUE(count.exec("SELECT COUNT(*) FROM idmanager2"));
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 3);
    // The last search stays in force until showAll() lifts it; without this call the row count
    // would still be 0.
    ASSERT_TRUE(reg.showAll());
    EXPECT_EQ(reg.rowCount(), 3) << "the table is unharmed";
    EXPECT_TRUE(QSqlDatabase::database().tables().contains("idmanager2"));
}

TEST_F(RegisterTest, HandAddedDuplicateFailsAndStaysCached)
{
    int r = reg.addEmptyRow();
    QStringList fields = emptyFields();
    fields[0] = "77";
    fields[2] = "A";
    ASSERT_TRUE(reg.saveRow(r, fields));
    r = reg.addEmptyRow();
    // Only the name changes. Field 0 still holds "77", so the second save collides with the first
    // record.
    fields[2] = "B";
    EXPECT_FALSE(reg.saveRow(r, fields));
    EXPECT_EQ(reg.rowCount(), 2) << "the failed record stays in the cache";
    // Dropping the pending row leaves what the database holds: "A" remains and "B" was never
    // stored.
    reg.revertAll();
    EXPECT_EQ(names(reg), QStringList({"A"}));
}

// A save the database refuses for another reason than a taken number says
// that reason; a taken number is told apart.
TEST_F(RegisterTest, FailedSavesSayWhy)
{
    int r = reg.addEmptyRow();
    QStringList fields = emptyFields();
    fields[0] = "77";
    fields[2] = "A";
    ASSERT_TRUE(reg.saveRow(r, fields));
    EXPECT_EQ(reg.lastFailure(), IdCardRegister::Failure::None);

    // The fields are saved again unchanged, so the number 77 is taken and the failure has to be
    // Duplicate.
    r = reg.addEmptyRow();
    EXPECT_FALSE(reg.saveRow(r, fields));
    EXPECT_EQ(reg.lastFailure(), IdCardRegister::Failure::Duplicate) << qPrintable(reg.failureText());
    reg.revertAll();

    // Read-only: the connection refuses every write.
    QSqlQuery q(QSqlDatabase::database());
    ASSERT_TRUE(q.exec("PRAGMA query_only = ON"));
    r = reg.addEmptyRow();
    // A free number, so the refusal can only come from the read-only connection and not from a
    // duplicate.
    fields[0] = "78";
    EXPECT_FALSE(reg.saveRow(r, fields));
    EXPECT_EQ(reg.lastFailure(), IdCardRegister::Failure::Other);
    EXPECT_TRUE(reg.failureText().contains("readonly")) << qPrintable(reg.failureText());
    // Without the revert the refused row would stay in the cache. The delete below must work on
    // the saved record in row 0 alone.
    reg.revertAll();
    EXPECT_FALSE(reg.removeRow(0));
    EXPECT_EQ(reg.lastFailure(), IdCardRegister::Failure::Other);
    EXPECT_TRUE(reg.failureText().contains("readonly")) << qPrintable(reg.failureText());
    ASSERT_TRUE(q.exec("PRAGMA query_only = OFF"));

    // Damaged: the file's header is overwritten under the open connection.
    {
        // ReadWrite does not cut the file, so only the first 100 bytes change, which is the length
        // of an SQLite header. The block closes the file, and so flushes it, before the save.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(100, 'x'));
    }
    r = reg.addEmptyRow();
    fields[0] = "79";
    EXPECT_FALSE(reg.saveRow(r, fields));
    EXPECT_EQ(reg.lastFailure(), IdCardRegister::Failure::Other);
    EXPECT_FALSE(reg.failureText().isEmpty());
    // "UNIQUE" is SQLite's wording for a taken number; 79 is free, so it must not appear here.
    EXPECT_FALSE(reg.failureText().contains("UNIQUE")) << qPrintable(reg.failureText());
    reg.revertAll();
}

// A register whose file was damaged where its records lie (a disk fault, a
// copy cut short) is refused when it is opened, with the database's words,
// not shown as an empty list; the file is left as it was.
TEST_F(RegisterTest, ADamagedRegisterIsRefusedOnOpening)
{
    {
        QSqlDatabase db = QSqlDatabase::database();
        // One transaction for all the inserts; otherwise SQLite would commit each of the 400 by
        // itself, which is far slower.
        ASSERT_TRUE(db.transaction());
        QSqlQuery insert(db);
        ASSERT_TRUE(insert.prepare("INSERT INTO idmanager2 (id, name, addr) VALUES (?, ?, ?)"));
        // Enough long rows to spread over many pages; the size check below makes sure of it.
        // addBindValue() fills the placeholders in order: id, name, addr.
        for (int i = 0; i < 400; ++i) {
            insert.addBindValue(QString::number(100000 + i));
            insert.addBindValue(QStringLiteral("Name %1").arg(i));
            insert.addBindValue(QStringLiteral("Street %1, a long address line to fill the pages").arg(i));
            ASSERT_TRUE(insert.exec());
        }
        ASSERT_TRUE(db.commit());
    }
    // The undamaged file has to open first, so that the later refusal is due to the damage and not
    // to the way the rows were inserted.
    IdCardRegister whole;
    QString error;
    ASSERT_TRUE(whole.open(path, &error)) << qPrintable(error);
    // Qt's SQL models load rows from SQLite in batches and count only those loaded, so all are
    // fetched before 400 is expected.
    while (whole.model()->canFetchMore())
        whole.model()->fetchMore();
    EXPECT_EQ(whole.rowCount(), 400);
    // Closed before the file is changed, so that the next opening reads the damaged bytes from the
    // disk and not from pages kept by the connection.
    QSqlDatabase::database().close();

    // A page of records in the middle of the file overwritten.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // More than 32768 bytes are required, so the stretch overwritten next, 20480 up to 24576, lies
    // wholly inside the file. The length stays the same and the start of the file is untouched.
    ASSERT_GT(file.size(), 8 * 4096);
    ASSERT_TRUE(file.seek(5 * 4096));
    file.write(QByteArray(4096, char(0xA5)));
    file.close();
    file.open(QIODevice::ReadOnly);
    // Kept to compare after the refused opening: a repair, a new table or an emptied file would
    // change these bytes.
    const QByteArray damaged = file.readAll();
    file.close();

    IdCardRegister reg2;
    error.clear();
    EXPECT_FALSE(reg2.open(path, &error));
    EXPECT_FALSE(reg2.isOpen());
    EXPECT_EQ(reg2.openFailure(), IdCardRegister::OpenFailure::Damaged);
    EXPECT_TRUE(error.contains("is damaged")) << qPrintable(error);
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << qPrintable(error);
    // One whole sentence for the user, not the database engine's own lines.
    EXPECT_EQ(error, QStringLiteral("The ID register %1 is damaged and is left untouched.").arg(QDir::toNativeSeparators(path)));
    // Each fragment is tried by itself, so that a failure names the piece of engine text that got
    // into the message.
    for (const char *engine : {"btree", "Page ", "error code", "\n", "***"})
        EXPECT_FALSE(error.contains(QString::fromLatin1(engine))) << engine << ": " << qPrintable(error);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
    file.close();

    // Not a database at all: refused too.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(3 * 4096, 'x'));
    file.close();
    IdCardRegister reg3;
    EXPECT_FALSE(reg3.open(path, &error));
    EXPECT_TRUE(error.contains("is damaged")) << qPrintable(error);
}

// A register its owner made read-only (mode 444) stays read-only: it opens
// for looking and finding, every write is refused as read-only, and neither
// its mode nor its bytes change.
TEST_F(RegisterTest, AReadOnlyRegisterStaysReadOnly)
{
    int r = reg.addEmptyRow();
    QStringList fields = emptyFields();
    fields[0] = "501";
    fields[2] = "Kept";
    ASSERT_TRUE(reg.saveRow(r, fields));
    // The system checks permissions when a file is opened. A connection left open would keep its
    // write access in spite of the chmod below.
    QSqlDatabase::database().close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    IdCardRegister ro;
    QString error;
    ASSERT_TRUE(ro.open(path, &error)) << qPrintable(error);
    EXPECT_TRUE(ro.isReadOnly());
    // The two masks together forbid write bits for all and any bit for group and others. 0400
    // passes; 0444 does not, since 0444 & 0077 is 0044.
    EXPECT_EQ(mode(path) & 0222, 0) << std::oct << mode(path);
    EXPECT_EQ(mode(path) & 0077, 0) << std::oct << mode(path);  // still closed to others
    EXPECT_EQ(names(ro), QStringList({"Kept"}));
    EXPECT_TRUE(ro.findName("Kept"));
    EXPECT_EQ(ro.rowCount(), 1);
    ASSERT_TRUE(ro.showAll());

    // An empty row can still be added, because it lives in the model only; the refusal comes when
    // saveRow() tries to write it.
    r = ro.addEmptyRow();
    fields[0] = "502";
    fields[2] = "New";
    EXPECT_FALSE(ro.saveRow(r, fields));
    EXPECT_EQ(ro.lastFailure(), IdCardRegister::Failure::ReadOnly);
    EXPECT_TRUE(ro.failureText().contains("saving is not possible")) << qPrintable(ro.failureText());
    // Removes the refused row, so that the delete tried next is aimed at the stored record.
    ro.revertAll();
    EXPECT_FALSE(ro.removeRow(0));
    EXPECT_EQ(ro.lastFailure(), IdCardRegister::Failure::ReadOnly);
    QTemporaryDir cards;
    const QString card = cards.filePath("card.txt");
    writeCard(card, "503", "Card");
    SimulatedIdCardReader reader(card);
    // The third way to write, after saving and deleting. 503 is a new number, so the refusal is
    // not about a duplicate.
    EXPECT_EQ(ro.readCard(reader, cards.path(), nullptr), IdCardRegister::ReadResult::Refused);
    EXPECT_EQ(ro.lastFailure(), IdCardRegister::Failure::ReadOnly);

    // Opened again, still read-only, still the same file.
    IdCardRegister again;
    ASSERT_TRUE(again.open(path, &error)) << qPrintable(error);
    EXPECT_TRUE(again.isReadOnly());
    EXPECT_EQ(mode(path) & 0222, 0) << std::oct << mode(path);
    // The connection is closed before the bytes are compared, so anything it might write on
    // closing would be caught too.
    QSqlDatabase::database().close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // Writable again by its owner: writable for the register too.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    IdCardRegister writable;
    ASSERT_TRUE(writable.open(path, &error)) << qPrintable(error);
    EXPECT_FALSE(writable.isReadOnly());
    EXPECT_EQ(mode(path), 0600);
    r = writable.addEmptyRow();
    // The fields still hold record 502, the one refused above, which now has to go in.
    EXPECT_TRUE(writable.saveRow(r, fields)) << qPrintable(writable.failureText());
}

TEST_F(RegisterTest, RemoveChecksItsRow)
{
    for (int i = 0; i < 3; ++i) {
        const int r = reg.addEmptyRow();
        QStringList fields = emptyFields();
        fields[0] = QString::number(i);
        fields[2] = QString("N%1").arg(i);
        ASSERT_TRUE(reg.saveRow(r, fields));
    }
    // With three rows the valid indexes are 0 to 2, so 3 is just past the end and -1 just before
    // the start.
    EXPECT_FALSE(reg.removeRow(3));
    EXPECT_FALSE(reg.removeRow(-1));
    EXPECT_TRUE(reg.removeRow(2));
    EXPECT_EQ(names(reg), QStringList({"N0", "N1"}));

    // A delete the database refuses is reported and leaves the rows.
    QSqlQuery q(QSqlDatabase::database());
    // A temporary trigger lives in the connection, not in the register file, and fires because the
    // register deletes over the same connection. RAISE(ABORT) makes the DELETE fail with the text
    // 'kept'.
    ASSERT_TRUE(q.exec("CREATE TEMP TRIGGER keep_rows BEFORE DELETE ON idmanager2 BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    EXPECT_FALSE(reg.removeRow(0));
    EXPECT_EQ(names(reg), QStringList({"N0", "N1"}));
    ASSERT_TRUE(q.exec("DROP TRIGGER temp.keep_rows"));
}

TEST(IdCardReaders, PluginByPath)
{
    scanner::PluginIdCardReader absent("/nonexistent/libreader.so");
    EXPECT_FALSE(absent.isLoaded());
    EXPECT_FALSE(absent.errorString().isEmpty());
    // A reader without its library can still be called; it must answer with something other than a
    // read card.
    EXPECT_NE(absent.readCard(), scanner::IdCardReader::kCardRead);

    // The macro has to expand to a string literal, both for QStringLiteral here and for the joined
    // text in the next test.
    scanner::PluginIdCardReader plugin(QStringLiteral(FAKE_IDCARD_PLUGIN));
    ASSERT_TRUE(plugin.isLoaded()) << qPrintable(plugin.errorString());
    EXPECT_TRUE(plugin.item(scanner::IdCardItem::CardNo).isEmpty()) << "nothing before a read";
    plugin.setPortNum(0);
    plugin.setPhotoPath("/tmp");
    ASSERT_EQ(plugin.readCard(), scanner::IdCardReader::kCardRead);
    EXPECT_EQ(plugin.item(scanner::IdCardItem::CardNo), "110101199001011234");
    EXPECT_EQ(plugin.item(scanner::IdCardItem::NameL), QString::fromUtf8("张三"));
    EXPECT_EQ(plugin.item(scanner::IdCardItem::ActivityL), "20200101-20300101");
    // The fake plug-in yields one card. The failed second read must also empty the items, or the
    // previous person's number would pass for a new card.
    EXPECT_NE(plugin.readCard(), scanner::IdCardReader::kCardRead);
    EXPECT_TRUE(plugin.item(scanner::IdCardItem::CardNo).isEmpty());
}

TEST(IdCardReaders, ChosenByTheEnvironment)
{
    {
        suite_test::ScopedEnv none("SUITE_IDCARD_READER", "");
        auto reader = scanner::makeIdCardReader();
        // The factory returns a base pointer; dynamic_cast gives null for any other class, so this
        // checks which reader was chosen.
        EXPECT_NE(dynamic_cast<scanner::NoIdCardReader *>(reader.get()), nullptr);
    }
    {
        // The prefix picks the class and the rest is the card file's path. The test creates no
        // such file: the choice does not wait for a card to be there.
        suite_test::ScopedEnv sim("SUITE_IDCARD_READER", "simulated:/x/card.txt");
        auto reader = scanner::makeIdCardReader();
        EXPECT_NE(dynamic_cast<scanner::SimulatedIdCardReader *>(reader.get()), nullptr);
    }
    {
        // A plug-in that cannot be loaded leads to the reader without cards, so callers get a
        // usable object and not a null pointer.
        suite_test::ScopedEnv bad("SUITE_IDCARD_READER", "plugin:/nonexistent.so");
        auto reader = scanner::makeIdCardReader();
        EXPECT_NE(dynamic_cast<scanner::NoIdCardReader *>(reader.get()), nullptr);
    }
    {
        suite_test::ScopedEnv plugin("SUITE_IDCARD_READER", "plugin:" FAKE_IDCARD_PLUGIN);
        auto reader = scanner::makeIdCardReader();
        EXPECT_NE(dynamic_cast<scanner::PluginIdCardReader *>(reader.get()), nullptr);
    }
}
