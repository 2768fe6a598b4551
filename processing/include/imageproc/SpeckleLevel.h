#ifndef IMAGEPROC_SPECKLELEVEL_H_
#define IMAGEPROC_SPECKLELEVEL_H_

#include <QString>

namespace imageproc {

// How hard the page output removes specks: 0 off, 1 cautious, 2 normal,
// 3 aggressive. Other values are accepted and treated as normal by the
// output builder.
using SpeckleLevel = int;

constexpr SpeckleLevel SPECKLES_OFF = 0;
constexpr SpeckleLevel SPECKLES_CAUTIOUS = 1;
constexpr SpeckleLevel SPECKLES_NORMAL = 2;
constexpr SpeckleLevel SPECKLES_AGGRESSIVE = 3;

// "off", "cautious", "aggressive"; anything else is normal.
SpeckleLevel speckleLevelFromString(const QString& text);
// The four words for 0 to 3, an empty string otherwise.
QString speckleLevelToString(SpeckleLevel level);

}  // namespace imageproc

#endif
