/*
 * Builds the private surroundings the dock tests run in and puts back what the whole process
 * shares. A RecordingSettingsHost keeps its settings file and language store in its own temporary
 * folder. UiLanguageGuard and ProgramTranslation work by lifetime: the destructor undoes what was
 * changed or installed since the constructor ran.
 */
#include "DocksTestSupport.h"

#include "presenter/SettingsTypes.h"

#include "resources/Scramble.h"
#include "suite_testsupport/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QTranslator>

RecordingSettingsHost::RecordingSettingsHost()
{
    record = std::make_unique<AppConfig>(settingsPath());
    store = std::make_unique<platform::RegistryStore>(dir.path() + QStringLiteral("/registry.ini"), QString());
}

RecordingSettingsHost::~RecordingSettingsHost() = default;

UiLanguageGuard::UiLanguageGuard() : saved_(uiLanguage) {}

UiLanguageGuard::~UiLanguageGuard()
{
    uiLanguage = saved_;
}

struct ProgramTranslation::Impl {
    // load does not copy the bytes, so data has to live as long as the translator; declared first,
    // it is destroyed last.
    QByteArray data;
    QTranslator translator;
};

ProgramTranslation::ProgramTranslation(const char *key) : impl_(std::make_unique<Impl>())
{
    QFile file(QStringLiteral("://lg/") + QString::fromLatin1(key));
    if (!file.open(QIODevice::ReadOnly))
        return;
    impl_->data = resources::descrambleTranslation(file.readAll());
    loaded_ = impl_->translator.load(reinterpret_cast<const uchar *>(impl_->data.constData()), impl_->data.size())
              && QCoreApplication::installTranslator(&impl_->translator);
    QApplication::processEvents();
}

ProgramTranslation::~ProgramTranslation()
{
    if (loaded_)
        QCoreApplication::removeTranslator(&impl_->translator);
    QApplication::processEvents();
}

void saveScreenshot(const QImage &image, const QString &name)
{
    suite_test::saveGrab(image, name);
}
