#pragma once
// Points the per-user folders of this process (and of children it starts) into
// a fresh temporary folder for the life of the object.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    QString root() const { return dir_.path(); }
    QString path(const QString &relative) const { return dir_.path() + QLatin1Char('/') + relative; }

private:
    void set(const char *name, const QByteArray &value);
    QTemporaryDir dir_;
    QMap<QByteArray, QByteArray> saved_;
    QMap<QByteArray, bool> hadValue_;
};

// Path of the helper program.
QString helperPath();
// Octal permission bits of a file or folder, -1 when it is missing.
int modeOf(const QString &path);
