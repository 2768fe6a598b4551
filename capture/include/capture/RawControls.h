#pragma once
// Device controls by V4L2 control id: what both backends offer, and what the
// property dialog lists.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace capture {

struct ControlDescriptor {
    enum class Kind { Integer, Boolean, Menu, Button };
    uint32_t id = 0;
    std::string name;
    Kind kind = Kind::Integer;
    long minimum = 0;
    long maximum = 0;
    long step = 1;
    long defaultValue = 0;
    std::vector<std::pair<long, std::string>> menu;  // value, label (menus only)
    bool readOnly = false;
    bool inactive = false;  // e.g. a manual value while its automatic mode is on
};

class RawControls {
public:
    virtual ~RawControls() = default;
    virtual std::vector<ControlDescriptor> listControls() = 0;
    virtual bool describe(uint32_t id, ControlDescriptor& out) = 0;
    virtual bool getValue(uint32_t id, long& value) = 0;
    virtual int setValue(uint32_t id, long value) = 0;  // 0 or a result code of Errors.h
    virtual bool isConnected() = 0;
};

}  // namespace capture
