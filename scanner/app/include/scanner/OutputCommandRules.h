#pragma once
// Rules of the scanner's output commands that Pictor's output rules do not
// hold: the proposed name and the pictures of the multi-page PDF.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace scanner {

// <folder>/yyMMdd_hhmmss.pdf ("/" added when the folder does not end with one).
QString proposedMultiPdfName(const QString &folder, const QDateTime &now);

// One entry of the image list, in its order.
struct ListedFile {
    QString path;
    bool selected = false;
};

// The pictures of the multi-page PDF: the selected entries, or all of them
// when none is selected, whose names end (in any case) with ".bmp", ".png",
// ".tif", ".tiff", ".jpg" or ".jpeg"; in list order.
QStringList multiPdfPictures(const QVector<ListedFile> &list);

}  // namespace scanner
