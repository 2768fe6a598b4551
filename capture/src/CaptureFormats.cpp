// Capture manager: supported sizes and the format list.

#include "ConsoleLines.h"
#include "LibraryState.h"
#include "capture/CaptureManager.h"
#include "capture/Errors.h"
#include "capture/Subtypes.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <utility>

namespace capture {

namespace {

// Collects the sizes and pixel formats that a device offers and serves them as filtered, sorted
// lists. querySupportedSizes asks the slot's running device, or opens one just for the query, and
// rewrites the shared library state from the answer. The getters work on that stored state without
// asking the device, so a query has to come first. Sizes are kept per slot, but there is one
// format list for the whole library, which a query on another slot replaces.
struct RawTag {
    int pixelFormat;
    uint32_t tag;
};

// Raw pixel-format tags, with the library's pixel-format numbers.
const RawTag kRawTags[] = {
    {AV_PIX_FMT_YUV420P, fourcc('I', '4', '2', '0')},  {AV_PIX_FMT_YUV420P, fourcc('I', 'Y', 'U', 'V')},
    {AV_PIX_FMT_YUV420P, fourcc('Y', 'V', '1', '2')},  {AV_PIX_FMT_YUV410P, fourcc('Y', 'U', 'V', '9')},
    {AV_PIX_FMT_YUV410P, fourcc('Y', 'V', 'U', '9')},  {AV_PIX_FMT_YUV411P, fourcc('Y', '4', '1', 'B')},
    {AV_PIX_FMT_YUV422P, fourcc('Y', '4', '2', 'B')},  {AV_PIX_FMT_YUV422P, fourcc('P', '4', '2', '2')},
    {AV_PIX_FMT_YUV422P, fourcc('Y', 'V', '1', '6')},  {AV_PIX_FMT_GRAY8, fourcc('Y', '8', '0', '0')},
    {AV_PIX_FMT_GRAY8, fourcc('Y', '8', ' ', ' ')},    {AV_PIX_FMT_GRAY8, fourcc('G', 'R', 'E', 'Y')},
    {AV_PIX_FMT_YUYV422, fourcc('Y', 'U', 'Y', '2')},  {AV_PIX_FMT_YUYV422, fourcc('Y', '4', '2', '2')},
    {AV_PIX_FMT_YUYV422, fourcc('V', '4', '2', '2')},  {AV_PIX_FMT_YUYV422, fourcc('V', 'Y', 'U', 'Y')},
    {AV_PIX_FMT_YUYV422, fourcc('Y', 'U', 'N', 'V')},  {AV_PIX_FMT_YUYV422, fourcc('Y', 'U', 'Y', 'V')},
    {AV_PIX_FMT_YVYU422, fourcc('Y', 'V', 'Y', 'U')},  {AV_PIX_FMT_UYVY422, fourcc('U', 'Y', 'V', 'Y')},
    {AV_PIX_FMT_UYVY422, fourcc('H', 'D', 'Y', 'C')},  {AV_PIX_FMT_UYVY422, fourcc('U', 'Y', 'N', 'V')},
    {AV_PIX_FMT_UYVY422, fourcc('U', 'Y', 'N', 'Y')},  {AV_PIX_FMT_UYVY422, fourcc('u', 'y', 'v', '1')},
    {AV_PIX_FMT_UYVY422, fourcc('2', 'V', 'u', '1')},  {AV_PIX_FMT_UYVY422, fourcc('c', 'y', 'u', 'v')},
    {AV_PIX_FMT_UYYVYY411, fourcc('Y', '4', '1', '1')}, {AV_PIX_FMT_GRAY8, fourcc('G', 'R', 'E', 'Y')},
    {AV_PIX_FMT_NV12, fourcc('N', 'V', '1', '2')},     {AV_PIX_FMT_NV21, fourcc('N', 'V', '2', '1')},
    {AV_PIX_FMT_YUV444P, fourcc('4', '4', '4', 'P')},  {AV_PIX_FMT_YUV444P, fourcc('Y', 'V', '2', '4')},
    {AV_PIX_FMT_YUVA420P, fourcc('Y', '4', 'A', 'B')}, {AV_PIX_FMT_GRAY16LE, fourcc('Y', '1', 0, 16)},
    {AV_PIX_FMT_RGB555LE, fourcc('R', 'G', 'B', 15)},  {AV_PIX_FMT_BGR555LE, fourcc('B', 'G', 'R', 15)},
    {AV_PIX_FMT_RGB565LE, fourcc('R', 'G', 'B', 16)},  {AV_PIX_FMT_BGR565LE, fourcc('B', 'G', 'R', 16)},
    {AV_PIX_FMT_RGB24, fourcc('R', 'G', 'B', 24)},     {AV_PIX_FMT_BGR24, fourcc('B', 'G', 'R', 24)},
    {AV_PIX_FMT_RGBA, fourcc('R', 'G', 'B', 'A')},     {AV_PIX_FMT_BGRA, fourcc('B', 'G', 'R', 'A')},
    {AV_PIX_FMT_ARGB, fourcc('A', 'R', 'G', 'B')},     {AV_PIX_FMT_ABGR, fourcc('A', 'B', 'G', 'R')},
    {AV_PIX_FMT_0RGB, fourcc('0', 'R', 'G', 'B')},     {AV_PIX_FMT_BGR0, fourcc('B', 'G', 'R', '0')},
    {AV_PIX_FMT_PAL8, fourcc('P', 'A', 'L', 8)},       {AV_PIX_FMT_MONOWHITE, fourcc('B', '1', 'W', '0')},
    {AV_PIX_FMT_MONOBLACK, fourcc('B', '0', 'W', '1')}, {AV_PIX_FMT_YUV422P10LE, fourcc('Y', '3', 10, 10)},
    {AV_PIX_FMT_P010LE, fourcc('P', '0', '1', '0')},   {AV_PIX_FMT_AYUV64LE, fourcc('Y', '4', '1', '6')},
};

// Sorts in place by height alone; equal heights are not exchanged with each other. Heights 480,
// 1080, 720 with tallestFirst become 1080, 480, 720 after the first round and 1080, 720, 480 after
// the second. A count of 0 or 1 does nothing.
void exchangeSort(int32_t (*sizes)[2], int count, bool tallestFirst)
{
    for (int i = 0; i + 1 < count; ++i)
        for (int k = i + 1; k < count; ++k)
            if (tallestFirst ? sizes[k][1] > sizes[i][1] : sizes[k][1] < sizes[i][1]) {
                // Both columns move together, or a width would end up beside another entry's
                // height.
                std::swap(sizes[i][0], sizes[k][0]);
                std::swap(sizes[i][1], sizes[k][1]);
            }
}

// Keeps one entry per width, height and kind, with the highest frame rate seen. 1280x720 of the
// same kind at 30 and then at 60 leaves a single entry at 60.
void addFormat(FormatList& list, int width, int height, int fps, int kind)
{
    debugLine("w=%d, h=%d, FPS=%d", width, height, fps);
    bool known = false;
    for (int i = 0; i < list.count; ++i) {
        FormatEntry& e = list.entries[i];
        if (e.width == width && e.height == height && e.kind == kind) {
            e.fps = std::max(e.fps, fps);
            known = true;
        }
    }
    // The test for a full list comes after the loop, so a full list still takes higher rates for
    // the entries it has and drops only new ones.
    if (known || list.count >= kMaxFormats) return;
    list.entries[list.count++] = {width, height, fps, kind};
}

}  // namespace

// Gives the library's pixel-format number, or -1 when there is none. For compression 0 and 3 the
// bit count decides: 24 bits gives 3, while 32 bits falls through, finds no tag in the table and
// ends at -1.
int CaptureManager::dshowPixelFormat(int compression, int bitCount)
{
    if (compression == 0 || compression == 3) {
        switch (bitCount) {
        case 1: return 9;
        case 4: return 21;
        case 8: return 20;
        case 24: return 3;
        default: break;
        }
    }
    // The first match wins, so a tag listed twice, such as GREY, is answered by its earlier row.
    for (const RawTag& t : kRawTags)
        if (t.tag == uint32_t(compression)) return t.pixelFormat;
    return -1;
}

// Returns 0 on success, 4 when no device could be had, and 5 for a slot out of range or a device
// that does not give its capabilities.
int CaptureManager::querySupportedSizes(int slot)
{
    if (slot < 0 || slot >= kSlots) return 5;
    // Owns a device opened just for this query and closes it on return; the plain pointer below
    // refers either to it or to the slot's own device.
    std::unique_ptr<CaptureDevice> opened;
    CaptureDevice* device = nullptr;
    // A device that is already running is asked directly instead of being opened a second time.
    if (devices_[size_t(slot)]->ready && devices_[size_t(slot)]->device) {
        device = devices_[size_t(slot)]->device.get();
    } else {
        const std::vector<DeviceEntry> list = listDevices();
        // The slot number doubles as the position in the device listing. A slot past its end
        // leaves the pointer null and gives 4.
        if (slot < int(list.size())) {
            int err = 0;
            opened = activeBackend().open(list[size_t(slot)], &err);
            device = opened.get();
        }
    }
    if (!device) {
        debugLine("CaptureManager ERROR: pCaptureFilter == null");
        return 4;
    }
    std::vector<StreamCaps> caps;
    if (device->capabilities(caps) != kOk) {
        debugLine("CaptureManager ERROR: PIN_CATEGORY_CAPTURE get null");
        return 5;
    }
    LibraryState& lib = libraryState();
    FormatList& formats = lib.formatList;
    SizeList& sizes = lib.supportedSizes[slot];
    // The lists are emptied only once the capabilities are in hand, so a failed query keeps the
    // earlier results.
    formats.count = 0;
    sizes.count = 0;
    for (const StreamCaps& c : caps) {
        const int w = c.minWidth, h = c.minHeight;
        // Intervals count in units of 100 ns, 10,000,000 to the second. 333333 gives 30, and
        // 333667 gives 29 because the division drops the rest. An interval of zero gives a rate of
        // 0 instead of a division by zero.
        const int fps = c.maxInterval > 0 ? int(10000000 / c.maxInterval) : 0;
        // Kind 2 marks a subtype with a known raw pixel format; everything else, such as a
        // compressed one, is kind 1.
        const int kind =
            dshowPixelFormat(int(subtypeCompression(c.subtype)), subtypeBitCount(c.subtype)) != -1 ? 2 : 1;
        addFormat(formats, w, h, fps, kind);
        // An entry without a width stays in the format list but never becomes a size.
        if (w == 0) continue;
        bool known = false;
        for (int i = 0; i < sizes.count; ++i) known = known || (sizes.sizes[i][0] == w && sizes.sizes[i][1] == h);
        if (!known && sizes.count < kMaxSizes) {
            sizes.sizes[sizes.count][0] = w;
            sizes.sizes[sizes.count][1] = h;
            ++sizes.count;
        }
    }
    return 0;
}

// Hands out the stored sizes unfiltered and in the order the device gave them. It is a copy, so a
// later query does not change it.
SizeList CaptureManager::copySupportedSizes(int slot)
{
    if (slot < 0 || slot >= kSlots) return {};
    return libraryState().supportedSizes[slot];
}

// From 320x240, 640x480 and 1920x1080 this returns 1920x1080 and then 640x480.
SizeList CaptureManager::getSupportedSizes(int slot)
{
    SizeList in = copySupportedSizes(slot), out;
    for (int i = 0; i < in.count; ++i) {
        if (in.sizes[i][0] < 640) continue;
        out.sizes[out.count][0] = in.sizes[i][0];
        out.sizes[out.count][1] = in.sizes[i][1];
        ++out.count;
    }
    exchangeSort(out.sizes, out.count, true);
    return out;
}

// Sorted the other way round from the sizes: lowest height first. The entries come from the latest
// successful query, whichever slot it was for.
FormatList CaptureManager::getSupportedFormats()
{
    const FormatList& in = libraryState().formatList;
    FormatList out;
    for (int i = 0; i < in.count; ++i)
        if (in.entries[i].width >= 640) out.entries[out.count++] = in.entries[i];
    for (int i = 0; i + 1 < out.count; ++i)
        for (int k = i + 1; k < out.count; ++k)
            if (out.entries[k].height < out.entries[i].height) std::swap(out.entries[i], out.entries[k]);
    return out;
}

// This is the live list, not a copy: the next query rewrites it under the caller.
FormatList& CaptureManager::formatList() { return libraryState().formatList; }

}  // namespace capture
