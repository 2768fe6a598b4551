#pragma once
// Reading and writing a settings record through its key list (visitKeys).
// Every key lives in group "Config" of a QSettings INI file.

#include "presenter/SettingsTypes.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace settings {

bool makeFilePrivate(const QString &path);

struct DefaultsVisitor {
    template <class T, class D>
    void operator()(const QString &, T &field, const D &def, int = 0)
    {
        field = T(def);
    }
};

struct SaveVisitor {
    QSettings &file;
    template <class T, class D>
    void operator()(const QString &key, T &field, const D &, int = 0)
    {
        file.setValue(configKey(key), QVariant::fromValue(field));
    }
};

// A key that the file lacks gives its default; a key the record only writes is
// left alone.
struct LoadVisitor {
    QSettings &file;
    template <class T, class D>
    void operator()(const QString &key, T &field, const D &def, int flags = 0)
    {
        if (flags & WrittenOnly)
            return;
        const QVariant value = file.value(configKey(key));
        field = value.isValid() ? read(value, T(def)) : T(def);
    }
    static int read(const QVariant &v, int) { return v.toInt(); }
    static bool read(const QVariant &v, bool) { return v.toBool(); }
    static double read(const QVariant &v, double) { return v.toDouble(); }
    static QString read(const QVariant &v, const QString &) { return v.toString(); }
};

// Writes the record's keys into `path` (QSettings replaces the file only when
// the whole new one is written) and makes the file private. False on failure.
template <class Record>
bool saveRecord(Record &record, const QString &path)
{
    if (path.isEmpty())
        return false;
    {
        QSettings file(path, QSettings::IniFormat);
        SaveVisitor v{file};
        record.visitKeys(v);
        file.sync();
        if (file.status() != QSettings::NoError)
            return false;
    }
    return makeFilePrivate(path);
}

// The fixes every load applies, for both programs.
void fixLoadedText(QString &value, const QString &fallback);
void fixJpegQuality(int &quality);
void fixPageRect(PageRect &rect);
void ensureSaveRoot(QString &path, const QString &fallback);

}  // namespace settings
