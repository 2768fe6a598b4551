/*
 * Registers as Qt's process-wide "file" URL handler, so QDesktopServices::openUrl appends to a
 * list.
 */
#include "pictor_testsupport/UrlCatcher.h"

#include <QDesktopServices>

namespace pictor_test {

UrlCatcher::UrlCatcher()
{
    // Qt finds the slot by this string, so renaming it fails only at run time.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void UrlCatcher::open(const QUrl &url)
{
    opened << url;
}

}  // namespace pictor_test
