#ifndef IMAGEPROC_CACHEPATHS_H_
#define IMAGEPROC_CACHEPATHS_H_

#include <QString>

namespace imageproc {

// Absolute paths of the cache folders under an output folder.
QString cacheAutomaskPath(const QString& outputDir);
QString cachePredespecklePath(const QString& outputDir);
QString cacheSpecklesPath(const QString& outputDir);

}  // namespace imageproc

#endif
