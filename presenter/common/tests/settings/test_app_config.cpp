/*
 * Checks the presenter's settings record against its INI file. Tests that touch the file first
 * point the user folders at a fresh temporary folder; many then write a file by hand, construct
 * AppConfig, which loads it, and compare fields or raw text. Visitors walk the record's fields by
 * key, so lists collected from two records match by position. The destructor saves, so the end of
 * a block is also a write. uiLanguage is a global that outlives a test, so a test that changes it
 * sets it back to 0.
 */
#include "presenter/AppConfig.h"

#include "RecordVisitors.h"
#include "SettingsTestFolders.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>


namespace {

// The path depends on the user folders in force at the time of the call, so call this after
// SettingsTestFolders has been made.
QString filePath()
{
    return AppConfig::defaultFilePath();
}

// The keys come back in visiting order, the same order in which ValuesOf collects its values. The
// config is not const because visitors receive the fields by reference.
std::vector<KeyInfo> keysOf(AppConfig &config)
{
    CollectKeys c;
    config.visitKeys(c);
    return c.keys;
}

}  // namespace

TEST(AppConfig, FirstStartWritesEveryKeyWithDefaultsIntoAPrivateUserFile)
{
    SettingsTestFolders folders;
    // The default OCR language in Info21 follows this global; 0 leads to the 12 expected below.
    uiLanguage = 0;
    {
        AppConfig config;
        EXPECT_EQ(config.filePath(), folders.configFolder() + QStringLiteral("/temkas899577630493"));
        // The test's own folders are temporary as well, so the check looks for a file lying
        // directly in the shared temporary folder, not just anywhere below it.
        EXPECT_FALSE(config.filePath().startsWith(QDir::tempPath() + QStringLiteral("/temkas")));
        ASSERT_TRUE(QFileInfo(config.filePath()).isFile());
        EXPECT_EQ(fileMode(config.filePath()), 0600);
        EXPECT_EQ(fileMode(folders.configFolder()), 0700);

        const QMap<QString, QString> raw = readConfigGroup(config.filePath());
        const std::vector<KeyInfo> keys = keysOf(config);
        // The same count on both sides, with each visited key found in the file, means that the
        // file holds no key the visitor does not know.
        ASSERT_EQ(keys.size(), 78u);
        for (const KeyInfo &k : keys)
            EXPECT_TRUE(raw.contains(k.key)) << k.key.toStdString();
        EXPECT_EQ(raw.size(), 78);
        for (const char *absent : {"Info6", "Info8", "Info9"})
            EXPECT_FALSE(raw.contains(QLatin1String(absent)));

        // These are the texts as stored in the file; the checks further down look at the fields
        // after loading. Both matter, since a load can change what was written.
        EXPECT_EQ(raw.value("Info4"), "80");
        EXPECT_EQ(raw.value("Info14"), "50");
        EXPECT_EQ(raw.value("Info27"), "-1");
        EXPECT_EQ(raw.value("Info5"), "true");
        EXPECT_EQ(raw.value("Info24"), "true");
        EXPECT_EQ(raw.value("Info39"), "27364051");
        EXPECT_EQ(raw.value("Info38"), "Access Point");
        EXPECT_EQ(raw.value("Info2"), "Image");
        EXPECT_EQ(raw.value("ps3_w"), "1");

        EXPECT_EQ(config.T1, 0);
        EXPECT_EQ(config.Info3, "Video");
        EXPECT_EQ(config.Info13, 3);
        EXPECT_EQ(config.Info14, 50);
        EXPECT_EQ(config.Info21, 12);
        EXPECT_EQ(config.Info26, 10);
        EXPECT_EQ(config.Info30, " ");
        EXPECT_EQ(config.Info32, 255);
        EXPECT_EQ(config.Info33, 100);
        EXPECT_EQ(config.Info35, -1);
        EXPECT_EQ(config.Info36, -1);
        EXPECT_EQ(config.Info40, "wifi");
        EXPECT_EQ(config.Path1, QDir::cleanPath(folders.root() + "/home") + "/Pictor");
        // Constructing the config also creates the save folder, not just its name.
        EXPECT_TRUE(QFileInfo(config.Path1).isDir());
        EXPECT_EQ(config.lineColor, QColor(Qt::red));
        EXPECT_EQ(config.fillColor, QColor(Qt::transparent));
        EXPECT_EQ(config.textColor, QColor(Qt::blue));
        EXPECT_EQ(config.textPointSize, 28);
        for (const PageRect &r : config.ps)
            EXPECT_EQ(r, PageRect());
    }
}

// MutateKeys moves each field off its default, so a key that is not saved or not loaded shows up
// as a difference. Its counter n goes up by one per key, to 78 at most. Info4, whose default is
// 80, becomes 20 + n, at most 98, and so stays within the quality range that loading accepts.
TEST(AppConfig, EveryKeyRoundTripsThroughTheFile)
{
    SettingsTestFolders folders;
    ValuesOf written;
    {
        AppConfig config;
        MutateKeys mutate;
        config.visitKeys(mutate);
        config.Info22 = false;  // never kept on across a load
        // The mutated text would be a relative path, which loading moves below the home folder, so
        // the comparison needs an absolute one here.
        config.Path1 = folders.root() + QStringLiteral("/saves \u00e4\u4e2d");
        config.Info2 = QStringLiteral("Wert-2 \u4e2d");  // a name part as loading leaves it
        // Collected after the three fixed values above and before the save, so this is exactly
        // what the file should give back.
        config.visitKeys(written);
        EXPECT_TRUE(config.Save());
        EXPECT_EQ(fileMode(config.filePath()), 0600);
    }
    // The first config has been destroyed by now, and its destructor has saved the same values
    // once more, so nothing writes to the file while this one loads.
    AppConfig again;
    ValuesOf read;
    again.visitKeys(read);
    const std::vector<KeyInfo> keys = keysOf(again);
    ASSERT_EQ(read.values.size(), written.values.size());
    for (int i = 0; i < read.values.size(); ++i)
        EXPECT_EQ(read.values[i], written.values[i]) << keys[size_t(i)].key.toStdString();
}

// A file that lacks a key: 0, false or an empty text, except where that would
// be a zero width, an invisible fill or a camera value that was never set;
// Info13 gives 3 and Info14 4; the load fixes still apply.
TEST(AppConfig, MissingKeysReadAsZeroExceptWhereThatBreaksSomething)
{
    SettingsTestFolders folders;
    // writeConfigGroup returns silently when it cannot open the file, so the folder has to exist
    // first; otherwise the test would run against a first start.
    QDir().mkpath(folders.configFolder());
    writeConfigGroup(filePath(), {"Info4=70", "ps4_w=0.25"});
    AppConfig config;
    ValueByKey got;
    config.visitKeys(got);
    // Two keys are in the file. ps4_w keeps its stored 0.25 while ps4_h beside it falls back to 1,
    // so the parts of one rectangle are filled in separately.
    const struct {
        const char *key;
        QVariant expected;
    } cases[] = {
        {"T1", 0}, {"T2", 0}, {"Info4", 70}, {"Info3", "Video"}, {"Info2", "Image"},
        {"Info1", settings::defaultMailAddress()}, {"Info11", settings::defaultFaxAddress()},
        {"Info5", false}, {"Info7", 0}, {"Info10", 0}, {"Cinfo1_1", 0}, {"Cinfo2_4", 0}, {"Cinfo3_6", 0},
        {"Info12", false}, {"Info13", 3}, {"Info14", 4}, {"Info15", 0}, {"Info19", false}, {"Info21", 0},
        {"Info22", false}, {"Info23", 0}, {"Info24", false}, {"Info25", 0}, {"Info26", 10}, {"Info27", -1},
        {"Info28", -1}, {"Info29", -1}, {"Info30", ""}, {"Info32", 255}, {"Info33", 100}, {"Info34", false},
        {"Info35", -1}, {"Info36", -1}, {"Info37", false}, {"Info38", ""}, {"Info39", ""}, {"Info40", ""},
        {"ps0_l", 0.0}, {"ps0_t", 0.0}, {"ps0_w", 1.0}, {"ps0_h", 1.0}, {"ps4_w", 0.25}, {"ps4_h", 1.0},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(got.values.contains(QLatin1String(c.key))) << c.key;
        const QVariant value = got.values.value(QLatin1String(c.key));
        // Comparing as text lets an int 0 in the table match a double 0, while false still differs
        // from 0.
        EXPECT_EQ(value.toString(), c.expected.toString()) << c.key;
    }
    EXPECT_EQ(config.Path1, QDir::cleanPath(folders.root() + "/home") + "/Pictor");
}

struct LoadFixCase {
    const char *line;
    const char *what;
};

// One file holds the bad values together. A rectangle whose width is zero, negative or not a
// number is reset as a whole: ps0 loses its stored left edge of 0.3 too. A tiny positive width
// such as 0.0001 is kept.
TEST(AppConfig, LoadFixesOutOfRangeAndEmptyValues)
{
    SettingsTestFolders folders;
    QDir().mkpath(folders.configFolder());
    const QString newRoot = folders.root() + QStringLiteral("/deep/new root");
    writeConfigGroup(filePath(), {"Info1=", "Info2=", "Info3=", "Info11=", "Info22=true", "ps0_l=0.3", "ps0_w=0",
                                  "ps1_l=0.2", "ps1_w=-0.5", "ps1_h=0.4", "ps2_l=0.3", "ps2_w=0.0001", "ps2_h=0.5",
                                  "ps3_w=abc", "Path1=" + newRoot});
    AppConfig config;
    EXPECT_EQ(config.Info1, "someone@example.com");
    EXPECT_EQ(config.Info2, "Image");
    EXPECT_EQ(config.Info3, "Video");
    EXPECT_EQ(config.Info11, "https://fax.example.com/");
    EXPECT_FALSE(config.Info22);
    EXPECT_EQ(config.ps[0], PageRect());
    EXPECT_EQ(config.ps[1], PageRect());  // negative width
    EXPECT_DOUBLE_EQ(config.ps[2].l, 0.3);
    EXPECT_DOUBLE_EQ(config.ps[2].w, 0.0001);
    EXPECT_DOUBLE_EQ(config.ps[2].h, 0.5);
    EXPECT_EQ(config.ps[3], PageRect());  // not a number
    EXPECT_EQ(config.Path1, newRoot);
    EXPECT_TRUE(QFileInfo(newRoot).isDir());
}

// Values below 1 become 50, which is neither the nearest allowed value nor the first-start default
// of 80, and values above 100 become 100. Both ends, 1 and 100, are kept.
TEST(AppConfig, JpegQualityIsClampedAtLoad)
{
    SettingsTestFolders folders;
    QDir().mkpath(folders.configFolder());
    const struct {
        int stored, loaded;
    } cases[] = {{0, 50}, {-7, 50}, {1, 1}, {100, 100}, {150, 100}, {55, 55}};
    for (const auto &c : cases) {
        // The config of the previous pass has saved on destruction, so the file is written anew
        // before each load.
        writeConfigGroup(filePath(), {QStringLiteral("Info4=%1").arg(c.stored)});
        AppConfig config;
        EXPECT_EQ(config.Info4, c.loaded) << c.stored;
    }
}

// Here the key is present but has no value, unlike the missing key tested above; both end at the
// same default folder.
TEST(AppConfig, EmptySaveRootGivesTheDefaultNeverTheFileSystemRoot)
{
    SettingsTestFolders folders;
    QDir().mkpath(folders.configFolder());
    writeConfigGroup(filePath(), {"Path1="});
    AppConfig config;
    EXPECT_EQ(config.Path1, QDir::cleanPath(folders.root() + "/home") + "/Pictor");
}

// Save is not called here. The values reach the file when the block ends, so the file must be read
// after it.
TEST(AppConfig, DestructorSavesChanges)
{
    SettingsTestFolders folders;
    {
        AppConfig config;
        config.Info4 = 33;
        config.Info26 = 40;
    }
    const QMap<QString, QString> raw = readConfigGroup(filePath());
    EXPECT_EQ(raw.value("Info4"), "33");
    EXPECT_EQ(raw.value("Info26"), "40");
}

TEST(AppConfig, UnwritableFileKeepsDefaultsAndReportsTheFailedSave)
{
    SettingsTestFolders folders;
    // A plain file where the folder should be: nothing can be written below it.
    const QString blocker = folders.root() + QStringLiteral("/not-a-folder");
    writeConfigGroup(blocker, {});
    AppConfig config(blocker + QStringLiteral("/temkas899577630493"));
    // These are the first-start defaults, not the values for missing keys: Info14 is 50 here, but
    // 4 when a readable file lacks it.
    EXPECT_EQ(config.Info4, 80);
    EXPECT_EQ(config.Info14, 50);
    EXPECT_EQ(config.Info27, -1);
    EXPECT_FALSE(config.Save());
    EXPECT_TRUE(QFileInfo(blocker).isFile());
}

// Indexes from 7 up fall back to jpg. The last row is what -1 becomes when converted to unsigned.
TEST(AppConfig, ImageFormatNames)
{
    const struct {
        unsigned index;
        const char *name;
    } cases[] = {{0, "jpg"}, {1, "bmp"}, {2, "png"}, {3, "tif"}, {4, "gif"},
                 {5, "tga"}, {6, "pdf"}, {7, "jpg"}, {0xffffffffu, "jpg"}};
    for (const auto &c : cases)
        EXPECT_EQ(GetImageFormatName(c.index), QLatin1String(c.name)) << c.index;
}

TEST(AppConfig, OcrLanguageFollowsTheInterfaceLanguage)
{
    SettingsTestFolders folders;
    AppConfig config;
    const struct {
        int ui, ocr;
    } cases[] = {{0, 12}, {1, 4}, {2, 5}, {3, 12}, {1000, 12}, {-1, 12}};
    for (const auto &c : cases) {
        uiLanguage = c.ui;
        config.SetOcrLangByUiLang();
        EXPECT_EQ(config.Info21, c.ocr) << c.ui;
    }
    // SetDefaults picks the OCR language from the interface language as well, so it gives 4 here
    // and not a fixed 12.
    uiLanguage = 1;
    config.SetDefaults();
    EXPECT_EQ(config.Info21, 4);
    uiLanguage = 0;
}

// Fields are changed after the snapshot is taken, and it must keep the earlier values: the angle
// stays 90 although Info20 is 180 by then.
TEST(AppConfig, AfterCaptureSnapshotIsACopy)
{
    SettingsTestFolders folders;
    AppConfig config;
    config.Info16 = true;
    config.Info17 = true;
    config.Info18 = false;
    config.Info19 = true;
    config.Info20 = 90;
    config.Info31 = true;
    const AfterCaptureSettings snap = config.afterCaptureSnapshot();
    config.Info16 = false;
    config.Info20 = 180;
    config.Info19 = false;
    EXPECT_TRUE(snap.rotate);
    EXPECT_TRUE(snap.deskew);
    EXPECT_FALSE(snap.removeFrame);
    EXPECT_TRUE(snap.enabled);
    EXPECT_EQ(snap.angle, 90);
    EXPECT_TRUE(snap.removeBackground);
}

// A relative save root is taken from the home folder (never the folder the
// program runs in) and must stay inside it; the name prefix of the captures
// loses separators and leading dots, so no capture leaves its folder.
TEST(AppConfig, SaveRootIsAbsoluteUnderHomeAndThePrefixIsANamePart)
{
    SettingsTestFolders folders;
    QDir().mkpath(folders.configFolder());
    const QString home = QDir::cleanPath(folders.root() + "/home");
    const QString fallback = home + "/Pictor";
    // Dots are resolved before the check against the home folder. ./a/../lessons ends inside it
    // and is kept, while a/../../outside steps back to home and then above it, so the default is
    // used.
    const struct {
        const char *path1;
        QString root;
    } roots[] = {{"captures", home + "/captures"},
                 {"./a/../lessons", home + "/lessons"},
                 {"../outside", fallback},
                 {"a/../../outside", fallback},
                 {"..", fallback}};
    for (const auto &c : roots) {
        writeConfigGroup(filePath(), {QStringLiteral("Path1=") + c.path1});
        AppConfig config;
        EXPECT_EQ(config.Path1, c.root) << c.path1;
        EXPECT_TRUE(QFileInfo(config.Path1).isDir()) << c.path1;
    }
    // For ../../etc/x, dropping the separators leaves ....etcx, and dropping the leading dots
    // leaves etcx. A name with nothing left, such as / or .., becomes Image.
    const struct {
        const char *info2;
        const char *prefix;
    } prefixes[] = {{"lesson", "lesson"}, {"../../etc/x", "etcx"}, {"/", "Image"}, {"a/b/c", "abc"},
                    {"..", "Image"}, {".hidden", "hidden"}};
    for (const auto &c : prefixes) {
        writeConfigGroup(filePath(), {QStringLiteral("Info2=") + c.info2});
        AppConfig config;
        EXPECT_EQ(config.Info2, c.prefix) << c.info2;
    }
}
