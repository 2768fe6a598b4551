#pragma once
// Baseline JPEG encoder with fixed settings: 4:4:4, quality-75 tables of the
// standard's Annex K, typical Huffman tables, float AAN DCT.
//
// Input: a 54-byte header (skipped) followed by `height` rows of width x 3 bytes
// (blue, green, red), bottom row first, no row padding.
#include <cstddef>
#include <cstdint>

class ZVJPegEnc {
public:
    ZVJPegEnc();
    virtual ~ZVJPegEnc();
    ZVJPegEnc(const ZVJPegEnc&) = delete;
    ZVJPegEnc& operator=(const ZVJPegEnc&) = delete;

    static constexpr int kHeaderBytes = 54;
    static constexpr int kMaxDimension = 65535;

    // False (and no output) for a null input, a size of 0 or of 65536 and more,
    // or when memory runs out. A second encode drops the previous output first.
    bool encode(int width, int height, const uint8_t* input);

    const uint8_t* outputBuffer() const { return output_; }
    int32_t outputLength() const { return int32_t(length_); }

    // Appends a comment segment (FF FE) or one byte to the current output.
    bool writeComment(const char* text);
    bool appendByte(uint8_t value);

    // Tables in zigzag order as written to the DQT segment.
    static const uint8_t* luminanceQuantTable();
    static const uint8_t* chrominanceQuantTable();

private:
    bool reserve(size_t extra);
    void freeOutput();

    uint8_t* output_ = nullptr;
    size_t length_ = 0;
    size_t capacity_ = 0;
    int32_t frameWidth_ = 0;
    int32_t frameHeight_ = 0;
};
