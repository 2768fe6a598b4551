#pragma once
// A call to a slot of a widget known only as a QWidget (a dialog's parent,
// which tests may replace): it does nothing and reports false when the
// widget lacks the slot.
#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

namespace pictor {

// Runs the slot now; false when the target has no such slot.
inline bool invokeIfAvailable(QObject *target, const char *signature, QGenericArgument a1 = QGenericArgument(),
                              QGenericArgument a2 = QGenericArgument())
{
    if (!target)
        return false;
    const QByteArray normalized = QMetaObject::normalizedSignature(signature);
    const int index = target->metaObject()->indexOfMethod(normalized.constData());
    if (index < 0)
        return false;
    return target->metaObject()->method(index).invoke(target, Qt::DirectConnection, a1, a2);
}

}  // namespace pictor
