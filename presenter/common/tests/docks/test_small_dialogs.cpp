// The tips dialog (Pictor's and the scanner's), the about dialog and the
// options dialog's buttons.
#include "DocksTestSupport.h"

#include "presenter/DialogAbout.h"
#include "presenter/HelpTipDlg.h"
#include "presenter/OptionDlg.h"
#include "presenter/SettingsTypes.h"
#include "presenter/SystemSetting.h"
#include "presenter/Translators.h"
#include "suite_testsupport/TestSupport.h"

#include "../../src/docks/DialogAboutForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Returns the label's pixmap as an image. A label with no pixmap gives a null image, so callers
// assert on isNull() before comparing pixels.
QImage pictureOf(const QLabel *label)
{
    return label->pixmap(Qt::ReturnByValue).toImage();
}

}  // namespace

// Equal minimum and maximum sizes pin the dialog at 250 x 200. The picture is compared pixel by
// pixel with the resource it should come from.
TEST(TipsDialog, PictorLayoutAndTexts)
{
    HelpTipDlg tips;
    EXPECT_EQ(tips.windowTitle(), "Tips");
    EXPECT_EQ(tips.knowCheck->text(), "I Know");
    EXPECT_FALSE(tips.knowCheck->isChecked());
    EXPECT_EQ(tips.closeButton->text(), "Close");
    EXPECT_TRUE(tips.textLabel->wordWrap());
    EXPECT_EQ(tips.minimumSize(), QSize(250, 200));
    EXPECT_EQ(tips.maximumSize(), QSize(250, 200));
    const QImage picture = pictureOf(tips.pictureLabel);
    ASSERT_FALSE(picture.isNull());
    // QImage equality also compares the pixel format, and a trip through a pixmap may change it.
    // The resource is therefore converted to the label's format first, so only the content
    // decides.
    EXPECT_EQ(picture, QImage(":/images/tip1.jpg").convertToFormat(picture.format()));

    // Shown first because a dialog that was never shown is invisible anyway, and the check after
    // the click would then prove nothing.
    tips.show();
    QTest::mouseClick(tips.closeButton, Qt::LeftButton);
    EXPECT_FALSE(tips.isVisible());
}

// The tip shows whole in each of Pictor's languages: the wrapped text fits
// its label, which stays above "I Know", and the dialog keeps its width.
TEST(TipsDialog, WholeTipShowsInEveryLanguage)
{
    for (int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        // Built anew on each pass and installed before the dialog is constructed, so the dialog's
        // texts are looked up in this language. Being declared first, the translators also outlive
        // the dialog.
        presenter::LanguageTranslators translators(presenter::Program::Pictor);
        ASSERT_TRUE(translators.install(language));
        HelpTipDlg tips;
        // "help text" is the untranslated placeholder. It is short enough to fit anywhere, so with
        // it in place the layout checks below would pass without testing a real tip.
        ASSERT_NE(tips.textLabel->text(), QStringLiteral("help text"));
        tips.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tips, 30000));
        EXPECT_EQ(tips.width(), 250);
        // Only the height may grow past 200 to make room for a longer translation.
        EXPECT_GE(tips.height(), 200);
        QLabel *text = tips.textLabel;
        // heightForWidth() gives the height the wrapped text needs at the label's present width. A
        // larger value than the label's height means that lines are cut off.
        EXPECT_LE(text->heightForWidth(text->width()), text->height())
            << text->width() << "x" << text->height() << ": " << text->text().toStdString();
        EXPECT_TRUE(tips.rect().contains(text->geometry()));
        EXPECT_LE(text->geometry().bottom(), tips.knowCheck->geometry().top());
        suite_test::saveGrab(tips.grab().toImage(), QStringLiteral("docks_tips_dialog_language%1").arg(language));
        tips.close();
    }
}

// Each inner block plays one run of the program on the same settings file. The box is the inverse
// of Info5: true leaves it clear, ticking it makes tipsShown() false, and that false is what the
// second run must read back. The second run then clears the box, and a third read expects true
// again.
TEST(TipsDialog, IKnowSurvivesARestart)
{
    // Info5 in the record -> box at construction; box -> Info5 at destruction.
    QTemporaryDir dir;
    const QString path = dir.path() + "/settings.ini";
    {
        AppConfig config(path);
        ASSERT_TRUE(config.Info5);
        HelpTipDlg tips;
        tips.setTipsShown(config.Info5);
        EXPECT_FALSE(tips.knowCheck->isChecked());
        tips.show();
        QTest::mouseClick(tips.knowCheck, Qt::LeftButton);
        // No save is called here, so the value has to be in the file by the time config goes out
        // of scope.
        config.Info5 = tips.tipsShown();
    }
    {
        AppConfig config(path);
        EXPECT_FALSE(config.Info5);
        HelpTipDlg tips;
        tips.setTipsShown(config.Info5);
        EXPECT_TRUE(tips.knowCheck->isChecked());
        tips.knowCheck->setChecked(false);
        config.Info5 = tips.tipsShown();
    }
    AppConfig config(path);
    EXPECT_TRUE(config.Info5);
}

TEST(TipsDialog, ScannerPictureFollowsTheLanguage)
{
    UiLanguageGuard guard;
    const struct {
        int language;
        const char *picture;
    } cases[] = {{0, ":/images/tip1.png"}, {1, ":/images/tip1.jpg"}, {2, ":/images/tip1.png"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // Set before construction, since the dialog takes no language argument. pictureFor() gets
        // the language directly, so the mapping and the dialog's use of it are checked separately.
        uiLanguage = c.language;
        scanner::HelpTipDlg tips;
        EXPECT_EQ(scanner::HelpTipDlg::pictureFor(c.language), c.picture);
        const QImage picture = pictureOf(tips.pictureLabel);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture, QImage(c.picture).convertToFormat(picture.format()));
        EXPECT_EQ(tips.minimumSize(), QSize(300, 200));
        EXPECT_EQ(tips.maximumSize(), QSize(300, 200));
        EXPECT_EQ(tips.windowTitle(), "Tips");
    }
}

TEST(AboutDialog, FormAndTexts)
{
    // Declared before the dialog so that it is destroyed after it. A parent destroyed first would
    // try to delete a child that lives on the stack.
    QWidget owner;
    DialogAbout about(&owner, "KELVARO Visualizer");
    Ui::DialogAbout *ui = about.form();
    EXPECT_EQ(about.objectName(), "DialogAbout");
    EXPECT_EQ(about.size(), QSize(326, 126));
    EXPECT_EQ(about.windowTitle(), "About KELVARO Visualizer");
    EXPECT_TRUE(ui->label_text->text().startsWith("KELVARO Visualizer  V3.0       "))
        << ui->label_text->text().toStdString();
    EXPECT_TRUE(ui->label_text->text().contains(DialogAbout::kWebAddress));
    const QImage logo = pictureOf(ui->label_icon);
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo, QImage(":/images/logo_KELVARO.png").convertToFormat(logo.format()));
    EXPECT_TRUE(ui->label->openExternalLinks());
    EXPECT_TRUE(ui->label->text().contains(QStringLiteral("href=\"%1\"").arg(DialogAbout::kWebAddress)));
    // The link reads on the dialog's face: some of its pixels stand well apart
    // from the face's colour.
    about.show();
    const QImage link = ui->label->grab().toImage();
    // The middle of the right edge serves as the face colour, which relies on the link's text not
    // reaching that pixel.
    const int face = qGray(link.pixel(link.width() - 1, link.height() / 2));
    int inked = 0;
    for (int y = 0; y < link.height(); ++y)
        for (int x = 0; x < link.width(); ++x)
            if (std::abs(qGray(link.pixel(x, y)) - face) > 90)
                ++inked;
    EXPECT_GT(inked, 20) << "face " << face;
    suite_test::saveGrab(about.grab().toImage(), QStringLiteral("about_dialog"));
    about.hide();
    EXPECT_EQ(ui->buttonBox->standardButtons(), QDialogButtonBox::Close);

    // Run modally; the Close button ends the run.
    QTimer::singleShot(0, &about, [&] { ui->buttonBox->button(QDialogButtonBox::Close)->click(); });
    EXPECT_EQ(about.exec(), int(QDialog::Rejected));
    EXPECT_FALSE(about.isVisible());
}

// A click on About must reach the host exactly once and leave the dialog open. The unchanged call
// list at the end shows that Close hides the dialog without calling the host.
TEST(OptionsDialog, PanelAboutAndClose)
{
    RecordingSettingsHost host;
    QWidget window;
    OptionDlg options(host, &window);
    EXPECT_EQ(options.windowTitle(), "Settings");
    EXPECT_EQ(options.stack->currentWidget(), options.settingsPanel);
    EXPECT_EQ(options.settingsPanel->ownerDialog, &options);
    EXPECT_EQ(options.aboutButton->text(), "About");
    EXPECT_EQ(options.closeButton->text(), "Close");

    options.show();
    QTest::mouseClick(options.aboutButton, Qt::LeftButton);
    EXPECT_EQ(host.calls, QStringList{"about"});
    EXPECT_TRUE(options.isVisible());
    QTest::mouseClick(options.closeButton, Qt::LeftButton);
    EXPECT_FALSE(options.isVisible());
    EXPECT_EQ(host.calls, QStringList{"about"});
}
