#pragma once
// Reading and writing a settings record through its key list (visitKeys).
// Every key lives in group "Config" of a QSettings INI file.

#include "presenter/OcrTextName.h"
#include "presenter/SettingsTypes.h"

#include <QColor>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <type_traits>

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

// A key that the file lacks gives 0, false or an empty text unless its flags
// say otherwise (see KeyFlag); a key the record only writes is left alone.
struct LoadVisitor {
    QSettings &file;
    template <class T, class D>
    void operator()(const QString &key, T &field, const D &def, int flags = 0)
    {
        if (flags & WrittenOnly)
            return;
        const QVariant value = file.value(configKey(key));
        field = value.isValid() ? read(value, T(def)) : missing(T(def), flags);
    }
    template <class T>
    static T missing(const T &def, int flags)
    {
        if (flags & KeepsDefault)
            return def;
        if constexpr (std::is_arithmetic_v<T>) {
            if (flags & MissingGivesFour)
                return T(4);
        }
        return T();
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

// Reads the record's keys from `path`. A missing file is first written with
// the defaults and read back; false (the defaults kept) when there is no file
// to read.
template <class Record>
bool readRecord(Record &record, const QString &path)
{
    if (path.isEmpty())
        return false;
    if (!QFileInfo(path).isFile()) {
        record.SetDefaults();
        if (!saveRecord(record, path) || !QFileInfo(path).isFile())
            return false;
    }
    QSettings file(path, QSettings::IniFormat);
    LoadVisitor v{file};
    record.visitKeys(v);
    return true;
}

// The loaded values both programs repair the same way.
template <class Record>
void applyLoadFixes(Record &record, const char *programFolder)
{
    ensureSaveRoot(record.Path1, defaultSaveRoot(programFolder));
    fixJpegQuality(record.Info4);
    fixLoadedText(record.Info3, QStringLiteral("Video"));
    fixLoadedText(record.Info11, defaultFaxAddress());
    fixLoadedText(record.Info1, defaultMailAddress());
    // The capture names start with it: no separators, no "..".
    record.Info2 = presenter::cleanFileNameText(record.Info2);
    fixLoadedText(record.Info2, QStringLiteral("Image"));
    record.Info22 = false;
    for (PageRect &rect : record.ps)
        fixPageRect(rect);
}

// The drawing values that are not keys of the file.
template <class Record>
void setDrawingDefaults(Record &record)
{
    record.lineColor = QColor(Qt::red);
    record.fillColor = QColor(Qt::transparent);
    record.textColor = QColor(Qt::blue);
    record.textPointSize = 28;
}

template <class Record>
AfterCaptureSettings afterCaptureOf(const Record &record)
{
    AfterCaptureSettings s;
    s.rotate = record.Info16;
    s.deskew = record.Info17;
    s.removeFrame = record.Info18;
    s.enabled = record.Info19;
    s.angle = record.Info20;
    s.removeBackground = record.Info31;
    return s;
}

}  // namespace settings
