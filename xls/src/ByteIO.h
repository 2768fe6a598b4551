// Little-endian readers and writers over byte buffers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace xls {

// Built from single bytes, lowest first, so the host's byte order and the alignment of p do not
// matter: bytes 34 12 give 0x1234.
inline uint16_t getU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t getU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t getU64(const uint8_t* p) { return uint64_t(getU32(p)) | (uint64_t(getU32(p + 4)) << 32); }
inline double getF64(const uint8_t* p)
{
    uint64_t bits = getU64(p);
    double d;
    // The bits are copied, not cast through a pointer, which would break the aliasing rules.
    std::memcpy(&d, &bits, 8);
    return d;
}
inline void putU16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void putU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}
inline void putU64(uint8_t* p, uint64_t v) { putU32(p, uint32_t(v)); putU32(p + 4, uint32_t(v >> 32)); }
inline void putF64(uint8_t* p, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    putU64(p, bits);
}

// Bounded reader: reads past the end yield zeros and clear ok().
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t u8() { return need(1) ? data_[pos_++] : 0; }
    uint16_t u16() { if (!need(2)) return 0; uint16_t v = getU16(data_ + pos_); pos_ += 2; return v; }
    uint32_t u32() { if (!need(4)) return 0; uint32_t v = getU32(data_ + pos_); pos_ += 4; return v; }
    double f64() { if (!need(8)) return 0.0; double v = getF64(data_ + pos_); pos_ += 8; return v; }
    // When fewer than n bytes are left, out keeps its old content.
    bool bytes(size_t n, std::vector<uint8_t>& out)
    {
        if (!need(n)) return false;
        out.assign(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return true;
    }
    bool skip(size_t n) { if (!need(n)) return false; pos_ += n; return true; }
    size_t pos() const { return pos_; }
    size_t size() const { return size_; }
    size_t left() const { return size_ - pos_; }
    const uint8_t* here() const { return data_ + pos_; }
    bool ok() const { return ok_; }

private:
    bool need(size_t n)
    {
        // Compares with what is left instead of adding n to pos_, so a huge n cannot overflow;
        // pos_ never exceeds size_. A failed read jumps to the end, so later fields read as zero
        // too: at position 4 of 6, u32() returns 0 and leaves pos_ at 6.
        if (n > size_ - pos_) { ok_ = false; pos_ = size_; return false; }
        return true;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Writer into a buffer whose size the caller has computed.
class ByteWriter {
public:
    // Nothing here checks bounds, so the buffer must hold the full data size before the first
    // write.
    explicit ByteWriter(uint8_t* data) : data_(data) {}
    void u8(uint8_t v) { data_[pos_++] = v; }
    void u16(uint16_t v) { putU16(data_ + pos_, v); pos_ += 2; }
    void u32(uint32_t v) { putU32(data_ + pos_, v); pos_ += 4; }
    void f64(double v) { putF64(data_ + pos_, v); pos_ += 8; }
    // The test for zero keeps memcpy away from the null pointer that an empty vector may give.
    void bytes(const void* src, size_t n) { if (n) std::memcpy(data_ + pos_, src, n); pos_ += n; }
    size_t pos() const { return pos_; }

private:
    uint8_t* data_;
    size_t pos_ = 0;
};

} // namespace xls
