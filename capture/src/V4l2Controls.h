#pragma once
// V4L2 controls (QUERYCTRL, QUERYMENU, G_CTRL, S_CTRL) on one descriptor.

#include "capture/RawControls.h"
#include "capture/V4l2System.h"

#include <memory>

namespace capture {

class V4l2Controls : public RawControls {
public:
    // Takes ownership of `fd` when `ownsFd`.
    V4l2Controls(std::shared_ptr<V4l2System> sys, int fd, bool ownsFd);
    ~V4l2Controls() override;

    std::vector<ControlDescriptor> listControls() override;
    bool describe(uint32_t id, ControlDescriptor& out) override;
    bool getValue(uint32_t id, long& value) override;
    int setValue(uint32_t id, long value) override;
    bool isConnected() override { return connected_; }

private:
    void noteError(int r);

    std::shared_ptr<V4l2System> sys_;
    int fd_;
    bool ownsFd_;
    bool connected_ = true;
};

}  // namespace capture
