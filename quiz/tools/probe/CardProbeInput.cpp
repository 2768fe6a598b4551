/*
 * Guards the two ways a picture reaches the program, by content and by name. One function compares
 * the header's pixel count with a limit before decoding; the other turns a name Qt could not
 * decode faithfully into a path that opens.
 */
#include "CardProbeInput.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <unistd.h>

QImage loadCardPicture(const QString& path, QString* why, qint64 maxPixels) {
  QImageReader reader(path);
  const QSize size = reader.size();  // from the header only
  if (!size.isValid()) {
    *why = reader.canRead() ? QStringLiteral("its size cannot be read") : reader.errorString();
    return QImage();
  }
  // Widened before multiplying, because 100000 x 100000 would overflow an int.
  if (qint64(size.width()) * size.height() > maxPixels) {
    *why = QStringLiteral("%1x%2 pixels is more than a card picture can have (%3)")
               .arg(size.width())
               .arg(size.height())
               .arg(maxPixels);
    return QImage();
  }
  QImage picture;
  if (!reader.read(&picture)) {
    *why = reader.errorString();
    return QImage();
  }
  if (picture.size() != size) {  // a header that said less than the data
    *why = QStringLiteral("its size differs from its header");
    return QImage();
  }
  return picture;
}

QString reachablePath(const QString& decoded, int argc, char** argv, std::vector<int>* keep) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray raw(argv[i]);
    // Covers the --option=file form too, where only the bytes after the equals sign are the name.
    const int equals = raw.startsWith("--") ? raw.indexOf('=') : -1;
    for (const QByteArray& bytes : {raw, equals > 0 ? raw.mid(equals + 1) : QByteArray()}) {
      // A name that encodes back to the same bytes needs no detour and is passed over.
      if (bytes.isEmpty() || QFile::decodeName(bytes) != decoded || QFile::encodeName(decoded) == bytes) continue;
      const int fd = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      keep->push_back(fd);
      return QStringLiteral("/proc/self/fd/%1").arg(fd);
    }
  }
  return decoded;
}
