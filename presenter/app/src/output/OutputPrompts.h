/*
 * Gives the output commands one route to the user: file questions and warnings both go through the
 * prompter chosen for the window.
 */
#pragma once
// The output commands' prompter and their warnings.

#include "pictor/MainWindow.h"

#include <platform/Prompter.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace pictor {

inline platform::Prompter &outputPrompter(const MainWindow &w)
{
    // A prompter set in the window's services wins; the platform's own is the fallback.
    return w.services.prompter ? *w.services.prompter : platform::prompter();
}

inline void outputWarning(MainWindow &w, const QString &text)
{
    outputPrompter(w).warning(&w, QCoreApplication::translate("MainWindow", "Warnning"), text);
}

inline QString fileNotWrittenText(const QString &path)
{
    return QCoreApplication::translate("MainWindow", "The file could not be written: ") +
           QDir::toNativeSeparators(path);
}

}  // namespace pictor
