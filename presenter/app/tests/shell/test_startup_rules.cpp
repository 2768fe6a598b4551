/*
 * Checks how Pictor settles its language number at startup and which translations that number
 * brings in. A stored value or the locale yields the number, the number picks a program file and a
 * Qt file, and LanguageTranslators reads and installs them. The installed translators are
 * application-wide state, seen here through MainWindow::tr, so each test keeps its translators
 * object in a scope that ends before the untranslated text matters again.
 */
#include "pictor/MainWindow.h"
#include "presenter/Translators.h"

#include "pictor_testsupport/PictorTestSupport.h"

#include "platform/RegistryStore.h"
#include "platform/UiLanguage.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

using pictor_test::TempUserFolders;

namespace {
const QString kSoftware = QStringLiteral("Software");
const QString kLang = QStringLiteral("SCRIVO_lang");
}  // namespace

TEST(StartupLanguage, RegistryAndLocaleTable)
{
    TempUserFolders folders;
    const struct {
        const char *locale;
        int expected;
    } locales[] = {{"en_US", 0}, {"de_DE", 0}, {"zh_CN", 1}, {"zh_TW", 1}};
    // A missing value and an out-of-range one (1000) must both fall back to the locale. zh_TW
    // gives 1 here, not 2: the locale alone does not lead to 2.
    for (const bool present : {false, true}) {
        for (const auto &c : locales) {
            platform::RegistryStore store(folders.root() + QStringLiteral("/reg.ini"), QString());
            // The rounds share one reg.ini and each writes its result back, so the value has to go
            // first or the next locale would not be consulted.
            store.remove(platform::Hive::CurrentUser, kSoftware, kLang);
            if (present)
                store.setValue(platform::Hive::CurrentUser, kSoftware, kLang, 1000);
            const int lang =
                platform::readUiLanguage(store, platform::LanguageWriteBack::Yes, QLocale(QLatin1String(c.locale)));
            EXPECT_EQ(lang, c.expected) << c.locale << " present " << present;
            EXPECT_EQ(store.value(platform::Hive::CurrentUser, kSoftware, kLang).toInt(), c.expected)
                << "written back for " << c.locale;
        }
    }
    platform::RegistryStore store(folders.root() + QStringLiteral("/reg.ini"), QString());
    const struct {
        QVariant stored;
        int read;
    } kept[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {QStringLiteral("abc"), 0}};
    // The locale is zh_CN throughout, which would give 1, so reading back 0, 2 or 3 proves the
    // stored value won. Text such as "abc" reads as 0 and stays in place, unlike 1000 above.
    for (const auto &c : kept) {
        store.setValue(platform::Hive::CurrentUser, kSoftware, kLang, c.stored);
        EXPECT_EQ(platform::readUiLanguage(store, platform::LanguageWriteBack::Yes, QLocale(QLatin1String("zh_CN"))),
                  c.read);
        EXPECT_EQ(store.value(platform::Hive::CurrentUser, kSoftware, kLang), c.stored) << "not rewritten";
    }
}

TEST(StartupLanguage, TranslationFilesPerLanguage)
{
    const struct {
        int language;
        const char *program;
        const char *qt;
    } cases[] = {{0, "://lg/eh", ""},
                 {1, "://lg/ce", "://lg/qtd/ce"},
                 {2, "://lg/cet", "://lg/qtd/cet"},
                 {3, "", ""},
                 {1000, "", ""},
                 {-1, "", ""}};
    for (const auto &c : cases) {
        const presenter::TranslationFiles files = presenter::translationFilesFor(presenter::Program::Pictor, c.language);
        EXPECT_EQ(files.program, QLatin1String(c.program)) << c.language;
        EXPECT_EQ(files.qt, QLatin1String(c.qt)) << c.language;
    }
}

TEST(StartupLanguage, EnglishInstallsOnlyTheProgramTranslation)
{
    QStringList read;
    // Records each path asked for but still delivers the real bytes, so the load itself is
    // genuine.
    presenter::LanguageTranslators t(presenter::Program::Pictor, [&read](const QString &path) {
        read << path;
        return presenter::readWholeFile(path);
    });
    ASSERT_TRUE(t.install(0));
    EXPECT_EQ(read, QStringList{QStringLiteral("://lg/eh")});
    EXPECT_FALSE(t.programTranslator()->isEmpty());
    EXPECT_TRUE(t.qtTranslator()->isEmpty());
    // The English text equals its source, so this would hold without a translator too; the isEmpty
    // checks above show what was loaded.
    EXPECT_EQ(MainWindow::tr("KELVARO Visualizer"), QStringLiteral("KELVARO Visualizer"));
}

TEST(StartupLanguage, ChineseInstallsProgramAndQtTranslations)
{
    const struct {
        int language;
        const char *qt;
    } cases[] = {{1, "://lg/qtd/ce"}, {2, "://lg/qtd/cet"}};
    for (const auto &c : cases) {
        // The inner block destroys the translators before the last check, which expects the source
        // text again.
        QStringList read;
        {
            presenter::LanguageTranslators t(presenter::Program::Pictor, [&read](const QString &path) {
                read << path;
                return presenter::readWholeFile(path);
            });
            ASSERT_TRUE(t.install(c.language));
            EXPECT_EQ(read.size(), 2);
            // The program file is read first, the Qt file second.
            EXPECT_EQ(read.value(1), QLatin1String(c.qt));
            EXPECT_FALSE(t.qtTranslator()->isEmpty());
            EXPECT_NE(MainWindow::tr("KELVARO Visualizer"), QStringLiteral("KELVARO Visualizer"));
            EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        }
        // Removed with the pass.
        EXPECT_EQ(MainWindow::tr("KELVARO Visualizer"), QStringLiteral("KELVARO Visualizer"));
    }
}

TEST(StartupLanguage, AFailedProgramLoadInstallsNeither)
{
    // Unusable bytes, no bytes, and a program file cut to 12 bytes beside an intact Qt file. The
    // last shows that a good Qt file is not installed alone.
    const presenter::FileReader readers[] = {
        [](const QString &) { return QByteArray("not scrambled at all"); },
        [](const QString &) { return QByteArray(); },
        [](const QString &path) {
            QByteArray bytes = presenter::readWholeFile(path);
            if (path.contains(QLatin1String("qtd")))
                return bytes;
            return bytes.left(12);  // damaged
        }};
    for (const presenter::FileReader &reader : readers) {
        presenter::LanguageTranslators t(presenter::Program::Pictor, reader);
        EXPECT_FALSE(t.install(1));
        EXPECT_FALSE(t.installed());
        EXPECT_EQ(MainWindow::tr("KELVARO Visualizer"), QStringLiteral("KELVARO Visualizer"));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }
    // 3 is a number readUiLanguage keeps, yet it has no files, so install reports failure.
    presenter::LanguageTranslators none(presenter::Program::Pictor);
    EXPECT_FALSE(none.install(3));
}
