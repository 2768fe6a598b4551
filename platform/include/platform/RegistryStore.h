#pragma once
// Per-user key/value store shaped like the registry the programs were written for.
//
// HKEY_CURRENT_USER values live in an INI file (default: configDir()/"registry.ini")
// written through QSettings with its file locking, so a value written by one
// process is read by the next. HKEY_LOCAL_MACHINE is read-only: values come from
// an optional read-only INI file (default: configDir()/"machine.ini") and from
// values seeded in memory (tests). Sub keys use '\' as on Windows; key and value
// names compare without regard to case.

#include <QHash>
#include <QString>
#include <QVariant>

namespace platform {

enum class Hive { CurrentUser, LocalMachine };

// Registry view: Default and View64 read the sub key as given; View32 reads the
// "Wow6432Node" branch below "Software" (as a 32-bit process on 64-bit Windows).
enum class RegistryView { Default, View64, View32 };

class RegistryStore {
public:
    // Store on the user's config folder.
    RegistryStore();
    // Store on explicit files (tests); an empty machine path means no such file.
    RegistryStore(const QString &userIniPath, const QString &machineIniPath);

    QString userIniPath() const { return userPath_; }

    // A value, or `fallback` when the key or value is missing.
    QVariant value(Hive hive, const QString &subKey, const QString &name,
                   const QVariant &fallback = QVariant(), RegistryView view = RegistryView::Default) const;
    bool contains(Hive hive, const QString &subKey, const QString &name,
                  RegistryView view = RegistryView::Default) const;

    // Writes a current-user value and flushes it to the file (0600). False for
    // the read-only hive, an empty name, or when the file cannot be written.
    bool setValue(Hive hive, const QString &subKey, const QString &name, const QVariant &data);
    bool remove(Hive hive, const QString &subKey, const QString &name);

    // A string value read into a 260-byte buffer: empty when the key or value is
    // missing or when the UTF-16 text with its terminating zero exceeds 260 bytes.
    QString readString(Hive hive, const QString &subKey, const QString &name,
                       RegistryView view = RegistryView::Default) const;

    // App Paths look-up: the folder in HKLM "...\App Paths\<exe>" value "Path"
    // joined with the exe name when that file exists; else the exe found on
    // PATH (as named, then lower-case without ".exe"). Empty when not found.
    QString appPath(const QString &exeName) const;

    // Tests: a read-only value as if present in the machine hive (or the user hive).
    void seed(Hive hive, const QString &subKey, const QString &name, const QVariant &data);

    // Normalised INI key "<hive>/<sub>/<key>/<name>" (lower case, '/' separated).
    static QString storageKey(Hive hive, const QString &subKey, const QString &name,
                              RegistryView view = RegistryView::Default);

private:
    QString userPath_;
    QString machinePath_;
    QHash<QString, QVariant> seeded_;
};

}  // namespace platform
