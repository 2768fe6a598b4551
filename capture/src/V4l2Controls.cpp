/*
 * Lists, reads and writes camera controls through V4L2 ioctls on one open descriptor. Both
 * listControls and describe query a control and hand the raw answer to toDescriptor, which turns
 * it into a ControlDescriptor or refuses it. A failed query, read or write goes through noteError,
 * which clears connected_ once the device is gone. Nothing here sets it again, so a replugged
 * camera needs a new object.
 */
#include "V4l2Controls.h"

#include "capture/Errors.h"

#include <linux/videodev2.h>

#include <cerrno>
#include <cstring>

namespace capture {

V4l2Controls::V4l2Controls(std::shared_ptr<V4l2System> sys, int fd, bool ownsFd)
    : sys_(std::move(sys)), fd_(fd), ownsFd_(ownsFd)
{
}

V4l2Controls::~V4l2Controls()
{
    // When ownsFd_ is false the descriptor belongs to someone else, who must keep it open for as
    // long as this object is used.
    if (ownsFd_ && fd_ >= 0) sys_->closeDevice(fd_);
}

void V4l2Controls::noteError(int r)
{
    if (r == -ENODEV || r == -ENXIO) connected_ = false;
}

static bool toDescriptor(V4l2System& sys, int fd, const v4l2_queryctrl& q, ControlDescriptor& d)
{
    if (q.flags & V4L2_CTRL_FLAG_DISABLED) return false;
    d = ControlDescriptor{};
    d.id = q.id;
    // strnlen stops at the size of the field, so a name that fills it without a terminator is not
    // read past its end.
    d.name.assign(reinterpret_cast<const char*>(q.name), strnlen(reinterpret_cast<const char*>(q.name), sizeof q.name));
    d.minimum = q.minimum;
    d.maximum = q.maximum;
    d.step = q.step;
    d.defaultValue = q.default_value;
    d.readOnly = (q.flags & V4L2_CTRL_FLAG_READ_ONLY) != 0;
    d.inactive = (q.flags & V4L2_CTRL_FLAG_INACTIVE) != 0;
    switch (q.type) {
    case V4L2_CTRL_TYPE_INTEGER: d.kind = ControlDescriptor::Kind::Integer; break;
    case V4L2_CTRL_TYPE_BOOLEAN: d.kind = ControlDescriptor::Kind::Boolean; break;
    case V4L2_CTRL_TYPE_BUTTON: d.kind = ControlDescriptor::Kind::Button; break;
    case V4L2_CTRL_TYPE_MENU:
    case V4L2_CTRL_TYPE_INTEGER_MENU:
        d.kind = ControlDescriptor::Kind::Menu;
        // Menus may have gaps: with a range of 0 to 3 and items 1 and 3, the queries for 0 and 2
        // fail and are skipped, while the kept items carry their real index. At most 256 indexes
        // are tried, however wide a range the driver reports.
        for (long i = q.minimum; i <= q.maximum && i - q.minimum < 256; ++i) {
            v4l2_querymenu m{};
            m.id = q.id;
            m.index = uint32_t(i);
            if (sys.ioctl(fd, VIDIOC_QUERYMENU, &m) != 0) continue;
            if (q.type == V4L2_CTRL_TYPE_MENU)
                d.menu.emplace_back(i, std::string(reinterpret_cast<const char*>(m.name),
                                                   strnlen(reinterpret_cast<const char*>(m.name), sizeof m.name)));
            else
                d.menu.emplace_back(i, std::to_string(m.value));
        }
        break;
    default: return false;  // compound and class controls are not offered
    }
    return true;
}

std::vector<ControlDescriptor> V4l2Controls::listControls()
{
    std::vector<ControlDescriptor> out;
    uint32_t id = V4L2_CTRL_FLAG_NEXT_CTRL;
    // With the NEXT_CTRL flag the driver answers with the next control above the given id, and
    // fails after the last one. The guard ends the walk even if a driver keeps repeating ids.
    for (int guard = 0; guard < 1024; ++guard) {
        v4l2_queryctrl q{};
        q.id = id;
        const int r = sys_->ioctl(fd_, VIDIOC_QUERYCTRL, &q);
        if (r != 0) {
            noteError(r);
            break;
        }
        ControlDescriptor d;
        if (toDescriptor(*sys_, fd_, q, d)) out.push_back(std::move(d));
        id = q.id | V4L2_CTRL_FLAG_NEXT_CTRL;
    }
    return out;
}

bool V4l2Controls::describe(uint32_t id, ControlDescriptor& out)
{
    v4l2_queryctrl q{};
    q.id = id;
    const int r = sys_->ioctl(fd_, VIDIOC_QUERYCTRL, &q);
    if (r != 0) {
        noteError(r);
        return false;
    }
    if (q.id != id) return false;
    return toDescriptor(*sys_, fd_, q, out);
}

bool V4l2Controls::getValue(uint32_t id, long& value)
{
    v4l2_control c{};
    c.id = id;
    const int r = sys_->ioctl(fd_, VIDIOC_G_CTRL, &c);
    if (r != 0) {
        noteError(r);
        return false;
    }
    value = c.value;
    return true;
}

int V4l2Controls::setValue(uint32_t id, long value)
{
    v4l2_control c{};
    c.id = id;
    c.value = int32_t(value);
    const int r = sys_->ioctl(fd_, VIDIOC_S_CTRL, &c);
    if (r != 0) {
        noteError(r);
        // These codes get their own results; resultFromErrno handles the rest.
        if (r == -EINVAL) return kErrPropertyNotFound;
        if (r == -ERANGE) return kErrInvalidArg;
        if (r == -ENODEV || r == -ENXIO) return kErrDeviceGone;
        return resultFromErrno(r);
    }
    return kOk;
}

}  // namespace capture
