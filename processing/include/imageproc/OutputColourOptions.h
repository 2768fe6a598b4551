// What the page output builder makes of a page: black and white, colour or
// grey, or mixed, and the adjustment of the binarisation threshold.
#ifndef IMAGEPROC_OUTPUTCOLOUROPTIONS_H_
#define IMAGEPROC_OUTPUTCOLOUROPTIONS_H_

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace imageproc {

enum ColourMode { BLACK_AND_WHITE = 0, COLOUR_OR_GREY = 1, MIXED = 2 };

// Carried and stored; the builder does not read these flags.
class ColourModeOptions {
 public:
  ColourModeOptions() = default;
  ColourModeOptions(bool whiteMargins, bool normalizeIllumination)
      : m_whiteMargins(whiteMargins), m_normalizeIllumination(normalizeIllumination) {}

  bool whiteMargins() const { return m_whiteMargins; }
  void setWhiteMargins(bool on) { m_whiteMargins = on; }
  bool normalizeIllumination() const { return m_normalizeIllumination; }
  void setNormalizeIllumination(bool on) { m_normalizeIllumination = on; }

  bool operator==(const ColourModeOptions& o) const {
    return m_whiteMargins == o.m_whiteMargins && m_normalizeIllumination == o.m_normalizeIllumination;
  }
  bool operator!=(const ColourModeOptions& o) const { return !(*this == o); }

 private:
  bool m_whiteMargins = false;
  bool m_normalizeIllumination = false;
};

class BinarisationOptions {
 public:
  BinarisationOptions() = default;
  explicit BinarisationOptions(int thresholdAdjustment) : m_thresholdAdjustment(thresholdAdjustment) {}

  // Added to the Otsu threshold before clamping to 30..225.
  int thresholdAdjustment() const { return m_thresholdAdjustment; }
  void setThresholdAdjustment(int value) { m_thresholdAdjustment = value; }

  bool operator==(const BinarisationOptions& o) const {
    return m_thresholdAdjustment == o.m_thresholdAdjustment;
  }
  bool operator!=(const BinarisationOptions& o) const { return !(*this == o); }

 private:
  int m_thresholdAdjustment = 0;
};

class OutputColourOptions {
 public:
  OutputColourOptions() = default;
  explicit OutputColourOptions(int colourMode) : m_colourMode(colourMode) {}
  // Reads the form written by toXml; unknown or missing values give the
  // defaults.
  explicit OutputColourOptions(const QDomElement& el);

  // Element `name` with the attribute "colorMode" and the children
  // "color-or-grayscale" and "bw".
  QDomElement toXml(QDomDocument& doc, const QString& name) const;

  int colourMode() const { return m_colourMode; }
  void setColourMode(int mode) { m_colourMode = mode; }
  const ColourModeOptions& colourModeOptions() const { return m_colourModeOptions; }
  void setColourModeOptions(const ColourModeOptions& o) { m_colourModeOptions = o; }
  const BinarisationOptions& binarisationOptions() const { return m_binarisationOptions; }
  void setBinarisationOptions(const BinarisationOptions& o) { m_binarisationOptions = o; }

  bool operator==(const OutputColourOptions& o) const {
    return m_colourMode == o.m_colourMode && m_colourModeOptions == o.m_colourModeOptions &&
           m_binarisationOptions == o.m_binarisationOptions;
  }
  bool operator!=(const OutputColourOptions& o) const { return !(*this == o); }

  // "bw", "colorOrGray", "mixed"; empty for any other mode.
  static QString colourModeToString(int mode);
  // "bw" and "bitonal" give 0, "colorOrGray" 1, "mixed" 2, anything else 0.
  static int colourModeFromString(const QString& text);

 private:
  int m_colourMode = BLACK_AND_WHITE;
  ColourModeOptions m_colourModeOptions;
  BinarisationOptions m_binarisationOptions;
};

// The stages a colour mode asks for.
class OutputFlags {
 public:
  enum Bit { FIRST = 1, NORMALIZE_ILLUMINATION = 2, BINARIZE = 4, MIXED_OUTPUT = 8 };

  // Mode 0 gives 6, 1 gives 2, 2 gives 15, anything else 0.
  static OutputFlags forColourMode(int colourMode);

  explicit OutputFlags(int bits = 0) : m_bits(bits) {}
  int bits() const { return m_bits; }
  bool has(Bit bit) const { return (m_bits & bit) != 0; }

 private:
  int m_bits;
};

}  // namespace imageproc

#endif
