#pragma once
// The region step's maps of one search picture, made once: the side checks
// (pageSidesHold) and the region step (findPageQuadByRegion) both read them.

#include "capture/PageQuad.h"

#include <opencv2/core.hpp>

#include <array>
#include <atomic>
#include <memory>

namespace capture {

// What a region step made beside other work is told by that work.
struct RegionAside {
    std::atomic<bool> stop{false};  // no longer wanted: give up between steps
    std::atomic<bool> busy{true};   // the other work runs: leave OpenCV's threads to it
};

class RegionMaps {
public:
    // `bgr`: 8-bit BGR, not empty; kept by reference.
    explicit RegionMaps(const cv::Mat &bgr);
    ~RegionMaps();
    RegionMaps(const RegionMaps &) = delete;
    RegionMaps &operator=(const RegionMaps &) = delete;

    // Whether the desk is plain (most of the picture flat once print is
    // closed over), not a cloth's weave or pattern.
    bool plainDesk() const;
    // pageSidesHold on these maps.
    bool sidesHold(const std::array<cv::Point2f, 4> &corners) const;
    // findPageQuadByRegion on these maps; beside other work (`aside`), given
    // up (false) once told to stop, and fitting the sides in turn while that
    // work is busy (OpenCV runs a parallel loop begun while another runs in
    // turn).
    bool findPage(PageQuad *quad, const cv::Mat &detail, const RegionAside *aside = nullptr) const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

}  // namespace capture
