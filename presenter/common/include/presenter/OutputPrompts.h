#pragma once
// The output commands' prompter and their warnings, over any window whose
// `services` member is the program's Services.

#include <platform/Prompter.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace presenter {

template <class Window>
platform::Prompter &outputPrompter(const Window &w)
{
    return w.services.prompter ? *w.services.prompter : platform::prompter();
}

template <class Window>
void outputWarning(Window &w, const QString &text)
{
    outputPrompter(w).warning(&w, QCoreApplication::translate("MainWindow", "Warnning"), text);
}

inline QString fileNotWrittenText(const QString &path)
{
    return QCoreApplication::translate("MainWindow", "The file could not be written: ") +
           QDir::toNativeSeparators(path);
}

}  // namespace presenter
