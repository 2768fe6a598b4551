#pragma once
// What card-probe reads from outside: pictures held to a size before they are
// decoded, and file names given as bytes that are not valid in the locale's
// encoding.

#include <QImage>
#include <QString>

#include <vector>

// Pictures larger than this are refused from their header: a card picture is
// a camera frame, and a few bytes of header can claim billions of pixels.
constexpr qint64 kMaxCardPicturePixels = 40LL * 1000 * 1000;

// The picture at path, or a null picture and the reason.
QImage loadCardPicture(const QString& path, QString* why, qint64 maxPixels = kMaxCardPicturePixels);

// A path by which the file named by `decoded` can be opened. Qt decodes the
// command line with the locale's encoding and loses bytes that are not valid
// in it: such a name is found again among the program's arguments, opened by
// its bytes, and given as /proc/self/fd/N (the descriptor stays open in
// `keep`). Other names come back as they are.
QString reachablePath(const QString& decoded, int argc, char** argv, std::vector<int>* keep);
