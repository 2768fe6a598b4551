/*
 * Converts the despeckling level to and from the text it is stored as.
 */
#include "imageproc/SpeckleLevel.h"

namespace imageproc {

SpeckleLevel speckleLevelFromString(const QString& text) {
  if (text == QLatin1String("off")) return SPECKLES_OFF;
  if (text == QLatin1String("cautious")) return SPECKLES_CAUTIOUS;
  if (text == QLatin1String("aggressive")) return SPECKLES_AGGRESSIVE;
  // Unknown or empty text counts as normal, so "normal" needs no test of its own.
  return SPECKLES_NORMAL;
}

QString speckleLevelToString(SpeckleLevel level) {
  switch (level) {
    case SPECKLES_OFF:
      return QStringLiteral("off");
    case SPECKLES_CAUTIOUS:
      return QStringLiteral("cautious");
    case SPECKLES_NORMAL:
      return QStringLiteral("normal");
    case SPECKLES_AGGRESSIVE:
      return QStringLiteral("aggressive");
    default:
      // A null string, which would read back as normal.
      return QString();
  }
}

}  // namespace imageproc
