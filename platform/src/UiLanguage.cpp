/*
 * Keeps the interface language as a number in the per-user registry store, and picks 1 for a
 * Chinese locale or 0 for others when none is stored.
 */
#include "platform/UiLanguage.h"

#include "platform/RegistryStore.h"

namespace platform {

namespace {
const char kSubKey[] = "Software";
const char kValueName[] = "SCRIVO_lang";
}  // namespace

int languageFromLocale(const QLocale &locale)
{
    return locale.language() == QLocale::Chinese ? 1 : 0;
}

int readUiLanguage(RegistryStore &store, LanguageWriteBack writeBack, const QLocale &locale)
{
    const QVariant stored = store.value(Hive::CurrentUser, QLatin1String(kSubKey), QLatin1String(kValueName),
                                        QVariant(kUiLanguageUnset));
    // Like QVariant::toInt: text that is not a whole number gives 0.
    const int index = stored.toInt();
    if (index != kUiLanguageUnset)
        return index;
    const int chosen = languageFromLocale(locale);
    // The write result is ignored, so a failing store still yields a language; without write-back,
    // the next read consults the locale again.
    if (writeBack == LanguageWriteBack::Yes)
        writeUiLanguage(store, chosen);
    return chosen;
}

bool writeUiLanguage(RegistryStore &store, int index)
{
    return store.setValue(Hive::CurrentUser, QLatin1String(kSubKey), QLatin1String(kValueName), index);
}

}  // namespace platform
