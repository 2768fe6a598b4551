// Small rules of the main window.
#include "pictor/WindowRules.h"

#include "platform/ProcessLauncher.h"

namespace pictor {

// The unit follows the number of decimal digits, while the division uses 1024: 999 gives
// "999Bytes", 1000 gives "0.98KB", 999999 gives "976.56KB" and 1000000 gives "0.95MB".
QString FileSizeString(qint64 bytes)
{
    const QString digits = QString::number(bytes);
    const int d = digits.size();
    if (d < 4)
        return digits + QStringLiteral("Bytes");
    if (d < 7)
        return QString::number(float(bytes) / 1024.0f, 'f', 2) + QStringLiteral("KB");
    return QString::number(float(bytes) / 1048576.0f, 'f', 2) + QStringLiteral("MB");
}

OutputSizeChoice outputSizeChoice(const presenter::FormatLists &mainLists, const presenter::FormatLists &secondLists, bool mainInScene,
                                  bool raw, int storedIndex)
{
    const presenter::FormatLists &lists = mainInScene ? mainLists : secondLists;
    const presenter::FormatRows &rows = raw ? lists.raw : lists.compressed;
    OutputSizeChoice choice;
    for (const presenter::VideoFormat &row : rows)
        choice.items << QStringLiteral("%1X%2").arg(row.width).arg(row.height);
    // An index the list does not hold (a hand-edited file may give a negative
    // one) starts again at the first size.
    choice.index = storedIndex >= 0 && storedIndex < rows.size() ? storedIndex : 0;
    // With an empty list the index is 0 and hasSize stays as constructed, so callers must test
    // hasSize before they use the size.
    if (!rows.isEmpty()) {
        choice.hasSize = true;
        choice.size = QSize(rows[choice.index].width, rows[choice.index].height);
    }
    return choice;
}

// Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text comes back.
QString fileNameOfPath(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool KillProcess(platform::ProcessLauncher &launcher, const QString &imageName)
{
    if (imageName.isEmpty())
        return true;
    launcher.killOwnByName(imageName);
    // A name such as "tool.exe" is tried a second time as "tool", for programs that run without
    // the suffix.
    if (imageName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        launcher.killOwnByName(imageName.left(imageName.size() - 4));
    return true;
}

}  // namespace pictor
