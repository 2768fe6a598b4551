/*
 * Turns the result codes of the AVI functions into English text. A switch maps each code to a
 * string literal, and the exported function copies as much of that text as fits into a buffer the
 * caller owns. It reports the full text length whatever it copied, so a caller can ask for the
 * length first and fetch the text afterwards.
 */
#include "presenter/AviWriter.h"

#include <cstring>

namespace {

const char* resultText(int32_t result)
{
    switch (result) {
    case AVIERR_OK: return "Success";
    case AVIERR_UNSUPPORTED: return "AVIERR_UNSUPPORTED: compression is not supported for this type of data";
    case AVIERR_BADFORMAT: return "AVIERR_BADFORMAT: corrupt file or unrecognised format";
    case AVIERR_MEMORY: return "AVIERR_MEMORY: insufficient memory";
    case AVIERR_INTERNAL: return "AVIERR_INTERNAL";
    case AVIERR_BADFLAGS: return "AVIERR_BADFLAGS";
    case AVIERR_BADPARAM: return "AVIERR_BADPARAM";
    case AVIERR_BADHANDLE: return "AVIERR_BADHANDLE";
    case AVIERR_FILEREAD: return "AVIERR_FILEREAD: disk error while reading file";
    case AVIERR_FILEWRITE: return "AVIERR_FILEWRITE: disk error while writing file";
    case AVIERR_FILEOPEN: return "AVIERR_FILEOPEN: disk error while opening file";
    case AVIERR_COMPRESSOR: return "AVIERR_COMPRESSOR";
    case AVIERR_NOCOMPRESSOR: return "AVIERR_NOCOMPRESSOR: a suitable compressor cannot be found";
    case AVIERR_NODATA: return "AVIERR_NODATA";
    case AVIERR_BUFFERTOOSMALL: return "AVIERR_BUFFERTOOSMALL: buffer size too small";
    case AVIERR_CANTCOMPRESS: return "AVIERR_CANTCOMPRESS";
    case AVIERR_USERABORT: return "AVIERR_USERABORT";
    case AVIERR_ERROR: return "AVIERR_ERROR";
    // The writer also returns raw FFmpeg error numbers; those that match no case end here.
    default: return "unknown avi result code";
    }
}

}  // namespace

int aviResultText(int32_t result, char* buffer, int bufferSize)
{
    const char* text = resultText(result);
    const int length = int(std::strlen(text));
    if (buffer && bufferSize > 0) {
        // One byte is kept for the terminator: "Success" with a bufferSize of 4 stores "Suc" and
        // still returns 7, so a result of bufferSize or more means the text was cut.
        const int copied = length < bufferSize ? length : bufferSize - 1;
        std::memcpy(buffer, text, size_t(copied));
        buffer[copied] = '\0';
    }
    return length;
}
