#pragma once
// Writes an AVI file with one MPEG-4 video stream (four-character code XVID)
// and an optional PCM sound stream. C-style: free functions on a writer handle,
// results are the classic AVI result codes (0 on success).
//
// Frames come as packed bottom-up bitmaps (24-bit BGR or 32-bit BGRA, rows
// padded to 4 bytes) described by a BITMAPINFOHEADER. Calls on one writer must
// not overlap: the caller serialises them. An append that would overlap
// another is refused with AVIERR_INTERNAL and changes nothing.

#include "imaging/DibTypes.h"

#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
// PCM sound format, 18 bytes including the extra-size member.
struct WAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");

// Compression options a caller may hand to chooseAviCompressor. There is no
// option dialog on this platform, so only the record's shape is kept.
struct AVICOMPRESSOPTIONS {
    uint32_t fccType;
    uint32_t fccHandler;
    uint32_t dwKeyFrameEvery;
    uint32_t dwQuality;
    uint32_t dwBytesPerSecond;
    uint32_t dwFlags;
    void* lpFormat;
    uint32_t cbFormat;
    void* lpParms;
    uint32_t cbParms;
    uint32_t dwInterleaveEvery;
};

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint32_t BI_RGB = 0;

constexpr int32_t AVIERR_OK = 0;
constexpr int32_t AVIERR_UNSUPPORTED = int32_t(0x80044065u);
constexpr int32_t AVIERR_MEMORY = int32_t(0x80044067u);
constexpr int32_t AVIERR_INTERNAL = int32_t(0x80044068u);
constexpr int32_t AVIERR_FILEREAD = int32_t(0x8004406Du);
constexpr int32_t AVIERR_FILEWRITE = int32_t(0x8004406Eu);
constexpr int32_t AVIERR_NOCOMPRESSOR = int32_t(0x80044071u);
constexpr int32_t AVIERR_NODATA = int32_t(0x80044072u);
constexpr int32_t AVIERR_BUFFERTOOSMALL = int32_t(0x80044073u);
constexpr int32_t AVIERR_CANTCOMPRESS = int32_t(0x80044074u);
constexpr int32_t AVIERR_USERABORT = int32_t(0x800440C6u);
constexpr int32_t AVIERR_BADFORMAT = int32_t(0x80044066u);
constexpr int32_t AVIERR_BADFLAGS = int32_t(0x80044069u);
constexpr int32_t AVIERR_BADPARAM = int32_t(0x8004406Au);
constexpr int32_t AVIERR_BADHANDLE = int32_t(0x8004406Cu);
constexpr int32_t AVIERR_FILEOPEN = int32_t(0x8004406Fu);
constexpr int32_t AVIERR_COMPRESSOR = int32_t(0x80044070u);
constexpr int32_t AVIERR_ERROR = int32_t(0x800440C7u);

constexpr uint32_t AVIIF_KEYFRAME = 0x10;

struct AviWriter;

// Creates (or overwrites) the file. The video stream's scale is timeScale and
// its rate timeScale x frameRate, so it runs at frameRate frames a second.
// soundFormat may be null (no sound). Null when the file cannot be created or
// timeScale or frameRate is not above 0.
AviWriter* openAviFile(const char16_t* path, int timeScale, int frameRate, const WAVEFORMATEX* soundFormat);

// Creates the video stream for frames shaped as inputFormat and opens the
// MPEG-4 compressor. askUser asks for the compressor dialog, which does not
// exist here: such a call is refused with AVIERR_COMPRESSOR and changes
// nothing. AVIERR_ERROR when no MPEG-4 compressor can be opened.
int32_t chooseAviCompressor(AviWriter* writer, const dib::BITMAPINFOHEADER* inputFormat,
                            AVICOMPRESSOPTIONS* options, bool askUser, void* parent);

// Compresses and appends one frame. count and keyFrame are kept for the
// interface; every frame is compressed on its own. A frame the compressor
// refuses is skipped (result 0, framesWritten unchanged).
int32_t appendAviVideoFrame(AviWriter* writer, const dib::BITMAPINFOHEADER* inputFormat, bool keyFrame,
                            const void* bits, int count);

// Appends size bytes of PCM samples in the writer's sound format.
int32_t appendAviAudio(AviWriter* writer, const void* data, int size);

// Flags of appendAviWave: the source is a file name (UTF-16) or a WAV image
// in memory.
constexpr uint32_t AVI_WAVE_FILENAME = 0x20000;
constexpr uint32_t AVI_WAVE_MEMORY = 4;

// Appends a whole PCM WAV (44-byte header: "RIFF", "WAVE", a 16-byte "fmt "
// chunk and the "data" chunk) as sound. With AVI_WAVE_FILENAME, source is a
// UTF-16 path and size is not used; with AVI_WAVE_MEMORY, source holds size
// bytes. A writer opened without sound takes the WAV's format while its
// streams are not laid out yet; another format, or a writer laid out without
// sound, gives AVIERR_BADFORMAT. AVIERR_BADFLAGS unless exactly one flag is
// given; AVIERR_FILEOPEN for a file that cannot be read; AVIERR_BADPARAM for
// a header that promises more sound than the bytes hold.
int32_t appendAviWave(AviWriter* writer, const void* source, int size, uint32_t flags);

// Writes the text of a result code into buffer (at most bufferSize bytes with
// the closing zero, cut when longer): the constant's name, for some with a
// short explanation; "Success" for 0; "unknown avi result code" otherwise.
// Returns the whole text's length (as snprintf), also when it was cut.
int aviResultText(int32_t result, char* buffer, int bufferSize);

// Completes the file, closes everything and frees the writer.
int32_t finishAviFile(AviWriter* writer);

// Position of the next video frame and of the next sound sample; -1 without a writer.
int aviFramesWritten(const AviWriter* writer);
int aviSamplesWritten(const AviWriter* writer);

// The libavcodec encoders tried in turn for the video stream (by default
// "libxvid", then "mpeg4"); an empty list restores the default. Tests use a
// name that does not exist to see the "no compressor" path.
void setAviCompressorNames(const std::vector<std::string>& names);
