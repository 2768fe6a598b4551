#pragma once
// The user interface language shared by all programs: HKCU\Software "SCRIVO_lang".
// 0 English, 1 Simplified Chinese, 2 Traditional Chinese; 1000 (or no value)
// means the system locale decides.

#include <QLocale>

namespace platform {

class RegistryStore;

constexpr int kUiLanguageUnset = 1000;

enum class LanguageWriteBack { No, Yes };

// The locale's choice: Chinese gives 1, any other language 0 (never 2).
int languageFromLocale(const QLocale &locale);

// Reads the index with default 1000; a stored text that is not a number reads
// as 0. 1000 is replaced by the locale's choice, which is written back when asked
// (Pictor does, the others do not). Other values, even unknown ones, are returned
// as they are and never rewritten.
int readUiLanguage(RegistryStore &store, LanguageWriteBack writeBack, const QLocale &locale = QLocale());

// Stores the index; false when the store cannot be written.
bool writeUiLanguage(RegistryStore &store, int index);

}  // namespace platform
