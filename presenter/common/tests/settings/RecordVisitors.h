#pragma once
// Visitors over a record's key list for the tests: give every key a value
// unlike its default, collect keys, compare two records key by key.

#include <QString>
#include <QStringList>
#include <QMap>
#include <QVariant>

#include <vector>

struct KeyInfo {
    QString key;
    QVariant defaultValue;
    int flags = 0;
};

struct CollectKeys {
    std::vector<KeyInfo> keys;
    template <class T, class D>
    void operator()(const QString &key, T &, const D &def, int flags = 0)
    {
        keys.push_back({key, QVariant::fromValue(T(def)), flags});
    }
    QStringList names() const
    {
        QStringList out;
        for (const KeyInfo &k : keys)
            out << k.key;
        return out;
    }
};

// Distinct, valid, non-default values (widths stay above 0, JPEG quality
// inside 1..100, texts with non-ASCII letters and blanks at both ends).
struct MutateKeys {
    int n = 0;
    void operator()(const QString &, int &f, int d, int = 0) { f = (d == 80 ? 20 : 1000) + ++n; }
    void operator()(const QString &, bool &f, bool d, int = 0) { f = !d; ++n; }
    void operator()(const QString &, double &f, double d, int = 0) { f = d + 0.125 + 0.01 * ++n; }
    void operator()(const QString &key, QString &f, const QString &, int = 0)
    {
        f = QStringLiteral(" %1 Wert-%2 \u4e2d ").arg(key).arg(++n);
    }
};

struct ValuesOf {
    QList<QVariant> values;
    template <class T, class D>
    void operator()(const QString &, T &f, const D &, int = 0)
    {
        values << QVariant::fromValue(f);
    }
};

// The value of every key by name.
struct ValueByKey {
    QMap<QString, QVariant> values;
    template <class T, class D>
    void operator()(const QString &key, T &f, const D &, int = 0)
    {
        values.insert(key, QVariant::fromValue(f));
    }
};
