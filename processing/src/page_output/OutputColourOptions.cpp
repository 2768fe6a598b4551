/*
 * Stores the output colour settings as XML and turns a colour mode into the processing steps it
 * needs. Reading is lenient: absent or unknown values fall back to black and white, switches off
 * and no threshold adjustment. Writing uses the same element and attribute names as reading, so
 * the two must change together.
 */
#include "imageproc/OutputColourOptions.h"

namespace imageproc {

namespace {

// The constructor compares with exactly "1", so text such as "true" would read back as off.
QString boolText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

OutputColourOptions::OutputColourOptions(const QDomElement& el)
    : m_colourMode(colourModeFromString(el.attribute(QStringLiteral("colorMode")))) {
  // A missing child gives a null element whose attributes are empty, so no separate check is
  // needed.
  const QDomElement cg = el.namedItem(QStringLiteral("color-or-grayscale")).toElement();
  m_colourModeOptions.setWhiteMargins(cg.attribute(QStringLiteral("whiteMargins")) == QLatin1String("1"));
  m_colourModeOptions.setNormalizeIllumination(cg.attribute(QStringLiteral("normalizeIllumination")) ==
                                               QLatin1String("1"));
  const QDomElement bw = el.namedItem(QStringLiteral("bw")).toElement();
  // Empty or non-numeric text counts as 0. The number is not limited here;
  // PageOutputBuilder::adjusted() clamps the resulting threshold.
  bool ok = false;
  const int adj = bw.attribute(QStringLiteral("thresholdAdj")).toInt(&ok);
  m_binarisationOptions.setThresholdAdjustment(ok ? adj : 0);
}

QDomElement OutputColourOptions::toXml(QDomDocument& doc, const QString& name) const {
  QDomElement el = doc.createElement(name);
  el.setAttribute(QStringLiteral("colorMode"), colourModeToString(m_colourMode));

  QDomElement cg = doc.createElement(QStringLiteral("color-or-grayscale"));
  cg.setAttribute(QStringLiteral("whiteMargins"), boolText(m_colourModeOptions.whiteMargins()));
  cg.setAttribute(QStringLiteral("normalizeIllumination"),
                  boolText(m_colourModeOptions.normalizeIllumination()));
  el.appendChild(cg);

  QDomElement bw = doc.createElement(QStringLiteral("bw"));
  bw.setAttribute(QStringLiteral("thresholdAdj"), m_binarisationOptions.thresholdAdjustment());
  el.appendChild(bw);
  return el;
}

QString OutputColourOptions::colourModeToString(int mode) {
  switch (mode) {
    case BLACK_AND_WHITE:
      return QStringLiteral("bw");
    case COLOUR_OR_GREY:
      return QStringLiteral("colorOrGray");
    case MIXED:
      return QStringLiteral("mixed");
    // An unknown mode gives a null string, which colourModeFromString() reads as black and white.
    default:
      return QString();
  }
}

int OutputColourOptions::colourModeFromString(const QString& text) {
  // "bitonal" is accepted on reading only; it is written back as "bw".
  if (text == QLatin1String("bw") || text == QLatin1String("bitonal")) return BLACK_AND_WHITE;
  if (text == QLatin1String("colorOrGray")) return COLOUR_OR_GREY;
  if (text == QLatin1String("mixed")) return MIXED;
  return BLACK_AND_WHITE;
}

// Black and white and mixed both binarise; MIXED_OUTPUT is what sends a mixed page down the colour
// path in render().
OutputFlags OutputFlags::forColourMode(int colourMode) {
  switch (colourMode) {
    case BLACK_AND_WHITE:
      return OutputFlags(NORMALIZE_ILLUMINATION | BINARIZE);
    case COLOUR_OR_GREY:
      return OutputFlags(NORMALIZE_ILLUMINATION);
    case MIXED:
      return OutputFlags(FIRST | NORMALIZE_ILLUMINATION | BINARIZE | MIXED_OUTPUT);
    default:
      return OutputFlags(0);
  }
}

}  // namespace imageproc
