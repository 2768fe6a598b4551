#pragma once
// What a user reads on a program's windows (window titles, actions, menus,
// buttons, group titles, labels and tool tips), and which of it is still
// English.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace language_test {

struct VisibleText {
    QString where;  // class and object name, for the failure message
    QString text;
};

// The texts of the visible windows among `tops` and their visible children,
// with the actions and menus a user can reach from them.
QList<VisibleText> visibleTexts(const QList<QWidget *> &tops);

// True when the text holds an English word: a run of two or more Latin
// letters that is not one of the names left as written (file extensions,
// units, product names, key names).
bool looksEnglish(const QString &text);

// "where: text" for each English text.
QStringList englishTexts(const QList<QWidget *> &tops);

// Gathers what several views of a program show (one call per work mode).
struct TextsSeen {
    QStringList english;
    int count = 0;
    void look(const QList<QWidget *> &tops)
    {
        count += visibleTexts(tops).size();
        english << englishTexts(tops);
        english.removeDuplicates();
    }
};

// The visible top-level widgets of the application.
QList<QWidget *> visibleTopLevels();

}  // namespace language_test
