#pragma once
// Where the scene hands each new frame for the page-outline search and reads
// the newest outline back for painting. The outline finder runs on its own
// thread; both calls come from the GUI thread and must not block for long.

#include <QImage>
#include <QPoint>

namespace scanner {

class PageOutlineSource {
public:
    virtual ~PageOutlineSource();
    // A copy of the newest shown frame (cut and turned as the scene shows it).
    virtual void takeFrame(const QImage &frame) = 0;
    // The newest outline's four corners in the frame's pixels; false while
    // there is none.
    virtual bool outlineCorners(QPoint corners[4]) const = 0;
};

}  // namespace scanner
