#pragma once
// What the test setup and subject dialogs read from and ask of the main
// dialog, so that they need not see the window. MainDialog implements both.

#include "quiz/AnswersList.h"
#include "quiz/StudentsList.h"

#include <QString>
#include <QStringList>

class QWidget;

// The subjects: the nine fixed ones, then the teacher's own.
class SubjectsHost {
public:
    virtual ~SubjectsHost() = default;
    virtual QStringList subjects() const = 0;
    virtual int subjectButtonCount() const = 0;
    virtual bool addSubject(const QString &name) = 0;
    virtual bool deleteSubject(const QString &name) = 0;
};

// Setting up a test: the current choice, the two lists, the new test and
// the start of checking.
class TestSetupHost : public SubjectsHost {
public:
    // The window the setup dialog belongs to.
    virtual QWidget *dialogParent() = 0;
    virtual QString programDir() const = 0;
    virtual QString currentDate() const = 0;
    virtual QString currentSubject() const = 0;
    virtual QString currentTestName() const = 0;
    virtual StudentsList &studentsList() = 0;
    virtual AnswersList &answersList() = 0;
    virtual void setStudentsSource(const QString &path) = 0;
    virtual void setAnswersSource(const QString &path) = 0;
    virtual bool addTest(const QString &date, const QString &subject, const QString &name) = 0;
    virtual void startChecking() = 0;
};

// The main dialog's title (the translated program name).
QString quizProgramTitle();
