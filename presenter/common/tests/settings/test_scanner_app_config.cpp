/*
 * Checks the scanner's settings record, which shares its visitors and folder helpers with the
 * presenter's tests but has its own file, keys, defaults and load rules. The tests load a
 * first-start file, a saved one and a hand-written one, and compare fields with raw text, because
 * some fields are forced to a fixed value on loading whatever the file says. Configs save when
 * destroyed, so blocks decide when the file is complete.
 */
#include "presenter/ScannerAppConfig.h"

#include "RecordVisitors.h"
#include "SettingsTestFolders.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using ScannerConfig = scanner::AppConfig;

TEST(ScannerAppConfig, FirstStartWritesItsOwnKeysAndDefaultsPrivately)
{
    SettingsTestFolders folders;
    uiLanguage = 0;
    ScannerConfig config;
    EXPECT_EQ(config.filePath(), folders.configFolder() + QStringLiteral("/ijkver300890585253"));
    ASSERT_TRUE(QFileInfo(config.filePath()).isFile());
    EXPECT_EQ(fileMode(config.filePath()), 0600);

    const QMap<QString, QString> raw = readConfigGroup(config.filePath());
    CollectKeys keys;
    config.visitKeys(keys);
    // The scanner has 76 keys where the presenter has 78. Adding or removing a key means changing
    // both counts here.
    ASSERT_EQ(keys.keys.size(), 76u);
    EXPECT_EQ(raw.size(), 76);
    for (const KeyInfo &k : keys.keys)
        EXPECT_TRUE(raw.contains(k.key)) << k.key.toStdString();
    EXPECT_FALSE(raw.contains("Info34"));
    EXPECT_FALSE(raw.contains("Info40"));
    EXPECT_EQ(raw.value("Info37"), "Watermark String");
    EXPECT_EQ(raw.value("Info39"), "true");  // written as the default ...
    EXPECT_FALSE(config.Info39);             // ... and off after the load

    EXPECT_EQ(config.T1, 1);
    EXPECT_TRUE(config.Info19);
    EXPECT_EQ(config.Info26, 15);
    EXPECT_EQ(config.Info33, 10);
    EXPECT_EQ(config.Info35, 0);
    EXPECT_EQ(config.Info36, 0);
    EXPECT_TRUE(config.Info38);
    EXPECT_EQ(config.Info21, 0);
    EXPECT_EQ(config.Path1, QDir::cleanPath(folders.root() + "/home") + "/Scrivo");
}

// MutateKeys turns Info19 and Info39 from true to false. Loading then forces Info19 back to true
// and leaves Info39 false, so these two are compared with fixed values and the other keys with
// what was written.
TEST(ScannerAppConfig, EveryReadKeyRoundTripsAndTheForcedOnesAreReset)
{
    SettingsTestFolders folders;
    ValuesOf written;
    CollectKeys keys;
    {
        ScannerConfig config;
        MutateKeys mutate;
        config.visitKeys(mutate);
        config.Info22 = false;
        // MutateKeys would store a number above 1000 here, and loading replaces an index outside
        // the scanner's formats by 0, so the round trip would fail.
        config.T2 = ScannerConfig::TifFormat;  // a format index the scanner has
        config.Path1 = folders.root() + QStringLiteral("/scans");
        config.Info2 = QStringLiteral("Wert-2 \u4e2d");  // a name part as loading leaves it
        config.visitKeys(written);
        // Taken from the same record as the written values, so position i in both lists means the
        // same key.
        config.visitKeys(keys);
        EXPECT_TRUE(config.Save());
        EXPECT_FALSE(config.Info19);  // mutated off, written off
        EXPECT_FALSE(config.Info39);  // mutated from true
    }
    const QMap<QString, QString> raw = readConfigGroup(ScannerConfig::defaultFilePath());
    // The file really holds false, which shows that the true seen below comes from loading and not
    // from saving.
    EXPECT_EQ(raw.value("Info19"), "false");
    ScannerConfig again;
    ValuesOf read;
    again.visitKeys(read);
    ASSERT_EQ(read.values.size(), written.values.size());
    for (int i = 0; i < read.values.size(); ++i) {
        const QString key = keys.keys[size_t(i)].key;
        if (key == "Info19")
            EXPECT_EQ(read.values[i], QVariant(true));
        else if (key == "Info39")
            EXPECT_EQ(read.values[i], QVariant(false));
        else
            EXPECT_EQ(read.values[i], written.values[i]) << key.toStdString();
    }
}

TEST(ScannerAppConfig, MissingKeysDefaultsAndLoadFixes)
{
    SettingsTestFolders folders;
    QDir().mkpath(folders.configFolder());
    // Most of these values must not survive the load: format 9 becomes 0, quality 0 becomes 50,
    // and Info19, Info39 and Info22 are each flipped. Only ps4_w is acceptable as it stands.
    writeConfigGroup(ScannerConfig::defaultFilePath(),
                     {"T2=9", "Info4=0", "Info2=", "Info19=false", "Info39=true", "Info22=true", "ps1_w=-0.1", "ps1_l=0.5",
                      "ps2_w=0", "ps4_w=0.25"});
    ScannerConfig config;
    EXPECT_EQ(config.T2, 0);
    EXPECT_EQ(config.Info4, 50);
    EXPECT_EQ(config.Info2, "Image");
    EXPECT_TRUE(config.Info19);
    EXPECT_FALSE(config.Info39);
    EXPECT_FALSE(config.Info22);
    // Missing keys: the timed-capture pair 3 and 4, widths and never-set
    // camera values keep their defaults, the rest is 0, false or empty.
    EXPECT_EQ(config.Info13, 3);
    EXPECT_EQ(config.Info14, 4);
    EXPECT_FALSE(config.Info24);
    EXPECT_FALSE(config.Info12);
    EXPECT_EQ(config.Info26, 15);
    EXPECT_EQ(config.Info33, 10);
    // Missing camera values do not share one default: Info27 gives -1, Info32 gives 255 and Info35
    // gives 0, where the presenter's Info35 gives -1.
    EXPECT_EQ(config.Info27, -1);
    EXPECT_EQ(config.Info32, 255);
    EXPECT_EQ(config.Info35, 0);
    EXPECT_EQ(config.Info37, "");
    EXPECT_FALSE(config.Info38);
    // The negative width resets the whole rectangle, so the stored left edge of 0.5 is gone as
    // well.
    EXPECT_EQ(config.ps[1], PageRect());
    EXPECT_EQ(config.ps[2], PageRect());
    EXPECT_DOUBLE_EQ(config.ps[4].w, 0.25);
}

// The numbering differs from the presenter's: pdf is 4 here and 6 there, so an index must go to
// the function of its own program. Interface languages 1 and 2 keep their number as the OCR
// language; the others tested give 0.
TEST(ScannerAppConfig, FormatNamesAndOcrLanguage)
{
    const struct {
        unsigned index;
        const char *name;
    } formats[] = {{0, "jpg"}, {1, "bmp"}, {2, "png"}, {3, "tif"}, {4, "pdf"}, {5, "jpg"}, {6, "jpg"}};
    for (const auto &c : formats)
        EXPECT_EQ(scanner::GetImageFormatName(c.index), QLatin1String(c.name)) << c.index;

    SettingsTestFolders folders;
    ScannerConfig config;
    const struct {
        int ui, ocr;
    } langs[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {1000, 0}};
    for (const auto &c : langs) {
        uiLanguage = c.ui;
        config.SetOcrLangByUiLang();
        EXPECT_EQ(config.Info21, c.ocr) << c.ui;
    }
    // The global outlives this test, and later tests expect language 0.
    uiLanguage = 0;
}
