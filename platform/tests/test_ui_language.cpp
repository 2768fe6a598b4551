/*
 * Checks which interface language index a start ends up with: a stored choice wins, and without
 * one the system locale decides, giving 1 for Chinese and 0 for the other locales tried. The table
 * runs readUiLanguage against a store and then reads the store again, since the call may also
 * write the chosen index back. The remaining tests cover the round trip between two stores and the
 * locale rule alone.
 */
#include "platform/UiLanguage.h"

#include "platform/RegistryStore.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Case {
    const char *name;
    QVariant stored;  // invalid: no value
    const char *locale;
    LanguageWriteBack writeBack;
    int expected;
    QVariant storedAfter;  // invalid: still no value
};

}  // namespace

TEST(UiLanguage, ChoiceAndWriteBack)
{
    // 1000 counts as no choice: with zh_CN and write-back it is replaced by 1, while without
    // write-back the result comes from the locale and 1000 stays stored. "abc" counts as a choice
    // of 0 and is not overwritten.
    const Case cases[] = {
        {"absent, English, Pictor", QVariant(), "en_US", LanguageWriteBack::Yes, 0, 0},
        {"absent, German, Pictor", QVariant(), "de_DE", LanguageWriteBack::Yes, 0, 0},
        {"absent, Simplified Chinese", QVariant(), "zh_CN", LanguageWriteBack::Yes, 1, 1},
        {"absent, Traditional Chinese never gives 2", QVariant(), "zh_TW", LanguageWriteBack::Yes, 1, 1},
        {"absent, scanner does not write", QVariant(), "zh_CN", LanguageWriteBack::No, 1, QVariant()},
        {"1000 means unset", 1000, "zh_CN", LanguageWriteBack::Yes, 1, 1},
        {"1000 kept by the others", 1000, "en_GB", LanguageWriteBack::No, 0, 1000},
        {"chosen 2", 2, "en_US", LanguageWriteBack::Yes, 2, 2},
        {"chosen 0 on a Chinese system", 0, "zh_CN", LanguageWriteBack::Yes, 0, 0},
        {"unknown 3 kept as it is", 3, "en_US", LanguageWriteBack::Yes, 3, 3},
        {"not a number reads 0", "abc", "zh_CN", LanguageWriteBack::Yes, 0, "abc"},
    };
    for (const Case &c : cases) {
        TestEnvironment env;
        RegistryStore store(env.path("user.ini"), QString());
        if (c.stored.isValid()) {
            ASSERT_TRUE(store.setValue(Hive::CurrentUser, "Software", "SCRIVO_lang", c.stored));
        }
        EXPECT_EQ(readUiLanguage(store, c.writeBack, QLocale(QString::fromLatin1(c.locale))), c.expected) << c.name;
        const QVariant after = store.value(Hive::CurrentUser, "Software", "SCRIVO_lang");
        // Validity is compared by itself, because a missing value and an empty text both turn into
        // the same empty string.
        EXPECT_EQ(after.isValid(), c.storedAfter.isValid()) << c.name;
        if (c.storedAfter.isValid()) {
            EXPECT_EQ(after.toString(), c.storedAfter.toString()) << c.name;
        }
    }
}

TEST(UiLanguage, WrittenIndexIsReadByTheNextStart)
{
    TestEnvironment env;
    RegistryStore store;
    ASSERT_TRUE(writeUiLanguage(store, 2));
    RegistryStore next;
    // The en_US locale alone would give 0, so the 2 can only have come from what the first store
    // saved.
    EXPECT_EQ(readUiLanguage(next, LanguageWriteBack::No, QLocale(QStringLiteral("en_US"))), 2);
}

TEST(UiLanguage, LocaleRule)
{
    EXPECT_EQ(languageFromLocale(QLocale(QLocale::Chinese, QLocale::China)), 1);
    EXPECT_EQ(languageFromLocale(QLocale(QLocale::Chinese, QLocale::Taiwan)), 1);
    EXPECT_EQ(languageFromLocale(QLocale(QLocale::English, QLocale::UnitedStates)), 0);
    EXPECT_EQ(languageFromLocale(QLocale(QLocale::Japanese, QLocale::Japan)), 0);
    EXPECT_EQ(languageFromLocale(QLocale::c()), 0);
}
