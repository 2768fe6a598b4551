/*
 * Builds the absolute paths of the cache folders below an output directory; a relative directory
 * is resolved against the current one, and nothing is created on disk.
 */
#include "imageproc/CachePaths.h"

#include <QDir>

namespace imageproc {

QString cacheAutomaskPath(const QString& outputDir) {
  return QDir(outputDir).absoluteFilePath(QStringLiteral("cache/automask"));
}

QString cachePredespecklePath(const QString& outputDir) {
  return QDir(outputDir).absoluteFilePath(QStringLiteral("cache/predespeckle"));
}

QString cacheSpecklesPath(const QString& outputDir) {
  return QDir(outputDir).absoluteFilePath(QStringLiteral("cache/speckles"));
}

}  // namespace imageproc
