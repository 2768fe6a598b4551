/*
 * Evens out the lighting of a page by estimating its paper background and dividing the page by it.
 * The page is first resampled into the work area, then background::fitPaper fits a smooth surface
 * to the paper, and the rendered surface is the divisor. Stop checks and debug pictures pass
 * through the hooks between the steps.
 */
#include "imageproc/BackgroundEstimation.h"

#include "BackgroundSteps.h"
#include "imageproc/DebugImages.h"
#include "imageproc/TaskStatus.h"
#include "imageproc/WorkAreaResampling.h"

namespace imageproc {

namespace {

// The hooks refer to status and dbg without owning them, so they must not outlive either.
background::StageHooks hooksFor(const TaskStatus& status, DebugImages* dbg) {
  background::StageHooks hooks;
  hooks.checkStop = [&status] { status.checkStop(); };
  if (dbg) hooks.keep = [dbg](const QImage& image, const QString& label) { dbg->keep(image, label); };
  return hooks;
}

}  // namespace

GreyPlane flattenIlluminationGrey(const TaskStatus& status, const QImage& src, const QPolygonF& area,
                                  const QTransform& xform, const QRect& dstRect, QImage* background,
                                  DebugImages* dbg) {
  const background::StageHooks hooks = hooksFor(status, dbg);
  GreyPlane page = resampleGreyToWorkArea(
      src, xform, dstRect, OutsideFill(OutsideFill::UseNearest | OutsideFill::IgnoreOutside, qRgb(0, 0, 0)));
  hooks.show(page.image(), "to_be_normalized");
  hooks.poll();

  // The fit works in the pixels of the resampled page, whose (0, 0) is the top-left of dstRect.
  const QPolygonF local = xform.map(area).translated(-QPointF(dstRect.topLeft()));
  const background::BackgroundFit fit = background::fitPaper(page, local, hooks);
  hooks.poll();

  if (!fit.usable) {
    // Never divide by a missing estimate: the page stays as it was.
    GreyPlane white(page.size());
    if (!white.isNull()) white.fill(255);
    hooks.show(white.image(), "background");
    if (background) *background = white.image();
    hooks.poll();
    hooks.show(page.image(), "normalized_illumination");
    return page;
  }

  QImage bg = fit.surface.render(page.size());
  hooks.show(bg, "background");
  // Handed out before the division, which overwrites bg with the result.
  if (background) *background = bg.copy();
  hooks.poll();
  background::divideByBackground(bg, page.image());
  hooks.show(bg, "normalized_illumination");
  return toGreyPlane(bg);
}

PolynomialSurface fitBackground(const QImage& image, const QPolygonF& area, const TaskStatus& status,
                                DebugImages* dbg) {
  return background::fitPaper(toGreyPlane(image), area, hooksFor(status, dbg)).surface;
}

}  // namespace imageproc
