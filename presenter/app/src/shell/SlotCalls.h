#pragma once
// Calls to main-window slots that another area of the window provides. The
// call does nothing (and reports false) while the window lacks the slot, so an
// area can be built and tested before the one it calls.
#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>

namespace pictor {

inline bool hasSlot(const QObject *target, const char *signature)
{
    const QByteArray normalized = QMetaObject::normalizedSignature(signature);
    return target && target->metaObject()->indexOfMethod(normalized.constData()) >= 0;
}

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

// Runs a slot returning bool; `fallback` when the target has no such slot.
inline bool invokeBoolIfAvailable(QObject *target, const char *signature, bool fallback,
                                  QGenericArgument a1 = QGenericArgument())
{
    if (!target)
        return fallback;
    const QByteArray normalized = QMetaObject::normalizedSignature(signature);
    const int index = target->metaObject()->indexOfMethod(normalized.constData());
    if (index < 0)
        return fallback;
    bool result = fallback;
    if (!target->metaObject()->method(index).invoke(target, Qt::DirectConnection, Q_RETURN_ARG(bool, result), a1))
        return fallback;
    return result;
}

}  // namespace pictor
