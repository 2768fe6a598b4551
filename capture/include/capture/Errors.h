#pragma once
// Result codes in the shape of COM results: 0 success, negative failure.

#include <cstdint>

namespace capture {

constexpr int32_t kOk = 0;
constexpr int32_t kErrFail = int32_t(0x80004005u);          // unspecified failure
constexpr int32_t kErrNotImplemented = int32_t(0x80004001u);
constexpr int32_t kErrInvalidArg = int32_t(0x80070057u);
constexpr int32_t kErrPropertyNotFound = int32_t(0x80070490u);  // control the device lacks
constexpr int32_t kErrNotFound = int32_t(0x80040216u);       // device not found
constexpr int32_t kErrInvalidMediaType = int32_t(0x80040200u);
constexpr int32_t kErrDeviceGone = int32_t(0x8007048Fu);     // device not connected
constexpr int32_t kErrBusy = int32_t(0x800700AAu);

// errno (positive or negative) to a result code of the same family.
int32_t resultFromErrno(int err);

}  // namespace capture
