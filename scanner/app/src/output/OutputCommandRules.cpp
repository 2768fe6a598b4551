/*
 * Works out names and file choices for the multi-page PDF from plain values, without touching the
 * disk or the window. One function proposes a time-stamped target name, the other picks which
 * listed files go in.
 */
#include "scanner/OutputCommandRules.h"

namespace scanner {

QString proposedMultiPdfName(const QString &folder, const QDateTime &now)
{
    QString name = folder;
    if (!name.endsWith(QLatin1Char('/')))
        name += QLatin1Char('/');
    // 5 March 2024, 14:07:09 in "/scans" gives "/scans/240305_140709.pdf"; the hours run from 00
    // to 23.
    return name + now.date().toString(QStringLiteral("yyMMdd_")) + now.time().toString(QStringLiteral("hhmmss")) +
           QStringLiteral(".pdf");
}

QStringList multiPdfPictures(const QVector<ListedFile> &list)
{
    bool anySelected = false;
    for (const ListedFile &f : list)
        anySelected = anySelected || f.selected;
    static const char *const kinds[] = {".bmp", ".png", ".tif", ".tiff", ".jpg", ".jpeg"};
    QStringList files;
    for (const ListedFile &f : list) {
        // With no selection the whole list counts; files of other types, PDFs among them, drop out
        // either way. The list's order is kept.
        if (anySelected && !f.selected)
            continue;
        for (const char *kind : kinds) {
            if (f.path.endsWith(QLatin1String(kind), Qt::CaseInsensitive)) {
                files << f.path;
                break;
            }
        }
    }
    return files;
}

}  // namespace scanner
