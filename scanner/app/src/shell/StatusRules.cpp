/*
 * Builds the display text and fixed tables for the scanner's window: a status line, a dock title,
 * the camera panel's rows and the mode bar's style sheet. The functions keep no state, so calls
 * can come in any order, and each result depends on the arguments and, for translated text, on the
 * translators installed at the time of the call. statusText gets its size part from sizeText,
 * which picks a unit through decimalDigits.
 */
#include "scanner/StatusRules.h"

#include <QCoreApplication>

namespace scanner {

namespace {
int decimalDigits(qint64 n)
{
    int digits = 1;
    // Dividing the magnitude keeps a minus sign out of the count. 1024 goes 102, 10, 1 and gives
    // 4; zero skips the loop and gives 1.
    for (qint64 v = n < 0 ? -n : n; v >= 10; v /= 10)
        ++digits;
    return digits;
}
}  // namespace

// The unit follows the decimal digit count while the division is binary, so values just past a
// switch drop below one: 999 gives "999Bytes", 1000 gives "0.98KB", 999999 gives "976.56KB" and
// 1000000 gives "0.95MB". MB is the largest unit.
QString sizeText(qint64 bytes)
{
    const int digits = decimalDigits(bytes);
    if (digits <= 3)
        return QString::number(bytes) + QStringLiteral("Bytes");
    if (digits <= 6) {
        const float kb = static_cast<float>(bytes) * (1.0f / 1024.0f);
        return QString::number(static_cast<double>(kb), 'f', 2) + QStringLiteral("KB");
    }
    const float mb = static_cast<float>(bytes) * (1.0f / 1048576.0f);
    return QString::number(static_cast<double>(mb), 'f', 2) + QStringLiteral("MB");
}

QString statusText(bool exists, const QString &path, qint64 bytes, const QSize &pictureSize)
{
    if (!exists)
        return QCoreApplication::translate("MainWindow", "No images !");
    // Without a slash this is -1, so mid(0) below keeps the whole path as the name.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    QString text = QCoreApplication::translate("MainWindow", "File Name: ") + path.mid(slash + 1) + QCoreApplication::translate("MainWindow", "      File Size: ") + sizeText(bytes);
    // Pixel dimensions are left out for PDFs, whatever the case of the extension; pictureSize is
    // then ignored.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        text += QStringLiteral("   ") + QString::number(pictureSize.width()) + QStringLiteral(" X ")
                + QString::number(pictureSize.height()) + QCoreApplication::translate("MainWindow", " Pixels");
    return text;
}

QString dockTitle(bool bottomArea, bool savePath, const QString &elidedFolder, int count)
{
    // Outside the bottom area only the count is shown, and savePath and elidedFolder have no
    // effect.
    if (!bottomArea)
        return QString::number(count) + QCoreApplication::translate("ImageListWin", " images");
    if (savePath)
        return QCoreApplication::translate("ImageListWin", "Save Path");
    return QCoreApplication::translate("ImageListWin", "Current Folder") + QStringLiteral(" >> ") + elidedFolder + QStringLiteral("    (")
           + QString::number(count) + QCoreApplication::translate("ImageListWin", " images)");
}

std::vector<PanelRow> cameraPanelTable()
{
    // QT_TRANSLATE_NOOP only marks text for extraction and leaves it untranslated, so a lookup
    // must use the same "MainWindow" context. Handler signatures are plain strings, which the
    // compiler does not check against real methods.
    return {
        {"statusLabel", PanelKind::Label, "", nullptr, true, ""},
        {"videoSetButton", PanelKind::ToolButton, QT_TRANSLATE_NOOP("MainWindow", "Video Set"), ":/images/videoset2.png", false, "SwitchVideoSetting()"},
        {"exposureLabel", PanelKind::Label, QT_TRANSLATE_NOOP("MainWindow", "Exposure"), nullptr, false, ""},
        {"exposureSlider", PanelKind::Slider, "", nullptr, false, "ExposureValChanged(int)"},
        {"exposureValueLabel", PanelKind::Label, "-10", nullptr, false, ""},
        {"autoLabel", PanelKind::Label, QT_TRANSLATE_NOOP("MainWindow", "Auto"), nullptr, false, ""},
        {"autoExposureCheck", PanelKind::CheckBox, "", nullptr, false, "ExposureChanged(int)"},
        {"panelSpacer1", PanelKind::Spacer, "  ", nullptr, true, ""},
        {"brightnessIcon", PanelKind::PictureLabel, "", ":/images/brightness.png", false, ""},
        {"brightnessSlider", PanelKind::Slider, QT_TRANSLATE_NOOP("MainWindow", "Brightness"), nullptr, false, "BrightnessValChanged(int)"},
        {"contrastIcon", PanelKind::PictureLabel, "", ":/images/contrast.png", false, ""},
        {"contrastSlider", PanelKind::Slider, QT_TRANSLATE_NOOP("MainWindow", "Contrast"), nullptr, false, "ContrastValChanged(int)"},
        {"saturationIcon", PanelKind::PictureLabel, "", ":/images/saturation.png", false, ""},
        {"saturationSlider", PanelKind::Slider, QT_TRANSLATE_NOOP("MainWindow", "Saturation"), nullptr, false, "SaturationValChanged(int)"},
        {"defaultButton", PanelKind::ToolButton, QT_TRANSLATE_NOOP("MainWindow", "Default"), ":/images/default.png", false, "ResetVideoParam()"},
        {"panelSpacer2", PanelKind::Spacer, " ", nullptr, true, ""},
        {"speedCombo", PanelKind::Combo, "", nullptr, false, "VideoSpeedChanged()"},
    };
}

// No background picture: there is none to ship, and a missing one costs a
// console warning at every repaint of the bar.
QString modeBarStyleSheet()
{
    // Adjacent literals join into one string, and some breaks fall inside a value, so the trailing
    // space in "top " is needed to separate it from "right".
    return QStringLiteral(
        "QPushButton{margin:0px 0px 0px 0px;border:1px solid silver;border-style: outset;border-radius: "
        "0px;padding:5px;background-color:rgb(194, 220, 253);background-position:top "
        "right;background-origin:content;background-repeat:none;}QPushButton:pressed {background-color: rgb(255, "
        "255, 255);border-style: inset;}QPushButton:checked {background-color: rgb(255, 255, 255);border-style: "
        "inset;}");
}

}  // namespace scanner
