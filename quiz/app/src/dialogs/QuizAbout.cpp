/*
 * Builds the shared about dialog and replaces its title, logo and text with those of this program,
 * leaving the caller to own and run it.
 */
#include "quizapp/QuizAbout.h"

#include "quizapp/TestSetupHost.h"

#include "presenter/DialogAbout.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>

std::unique_ptr<DialogAbout> makeQuizAbout(QWidget *parent)
{
    const QString title = quizProgramTitle();
    auto about = std::make_unique<DialogAbout>(parent, title);
    about->setWindowTitle(DialogAbout::tr("About") + QStringLiteral(" ") + title);
    // The labels are looked up by object name; if one is absent, findChild gives null and the
    // dialog keeps its own content there.
    if (auto *icon = about->findChild<QLabel *>(QStringLiteral("label_icon")))
        icon->setPixmap(QPixmap(QStringLiteral(":/images/") + QStringLiteral("logo_no_brand.png")));
    if (auto *text = about->findChild<QLabel *>(QStringLiteral("label_text")))
        text->setText(DialogAbout::tr("V4.0") + QStringLiteral("    ") + DialogAbout::tr("Answer cards read by the document camera.") +
                      QStringLiteral("\n ") + DialogAbout::tr("Results are kept as Excel 97 workbooks."));
    return about;
}
