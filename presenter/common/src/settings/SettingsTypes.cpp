#include "presenter/SettingsTypes.h"

#include "RecordIo.h"

#include "platform/UserFolders.h"

#include <QDir>

int uiLanguage = 0;

namespace settings {

QString configKey(const QString &name)
{
    return QStringLiteral("/Config/") + name;
}

QString pageRectKey(int index, char part)
{
    return QStringLiteral("ps%1_%2").arg(index).arg(QLatin1Char(part));
}

QString cinfoKey(int group, int index)
{
    return QStringLiteral("Cinfo%1_%2").arg(group).arg(index + 1);
}

QString defaultMailAddress()
{
    return QStringLiteral("someone@example.com");
}

QString defaultFaxAddress()
{
    return QStringLiteral("https://fax.example.com/");
}

QString defaultSaveRoot(const char *programFolder)
{
    return platform::defaultSaveRoot(QString::fromLatin1(programFolder));
}

bool makeFilePrivate(const QString &path)
{
    return platform::makePrivate(path);
}

void fixLoadedText(QString &value, const QString &fallback)
{
    if (value.isEmpty())
        value = fallback;
}

void fixJpegQuality(int &quality)
{
    if (quality < 1)
        quality = 50;
    else if (quality > 100)
        quality = 100;
}

void fixPageRect(PageRect &rect)
{
    // A width that is not above 0 (negative, zero or not a number) is no rectangle.
    if (!(rect.w > 0))
        rect = PageRect();
}

void ensureSaveRoot(QString &path, const QString &fallback)
{
    // An empty root would put the dated save folders at the file-system root;
    // a relative one would follow the folder the program runs in (its own
    // folder): it is taken from the home folder and must stay inside it.
    if (!path.isEmpty() && QDir::isRelativePath(path)) {
        const QString home = QDir::cleanPath(QDir::homePath());
        const QString resolved = QDir::cleanPath(home + QLatin1Char('/') + path);
        path = QDir::isAbsolutePath(home) && resolved.startsWith(home + QLatin1Char('/')) ? resolved : QString();
    }
    if (path.isEmpty())
        path = fallback;
    if (!path.isEmpty() && !QFileInfo(path).isDir())
        QDir().mkpath(path);
}

}  // namespace settings
