#pragma once
// The capture manager: lists cameras, opens up to 20 of them by index, receives
// their frames on the backend's streaming thread and lets the caller poll for a
// new frame and copy it out (BGR24, bottom row first, rows of width * 3 bytes).
//
// Results are bool or int (0 success, otherwise an error code); nothing throws.
// Console lines go through the sink of ConsoleSink.h.

#include "capture/CameraControls.h"
#include "capture/CaptureDeviceRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class RasterImage;

namespace capture {

constexpr int kMaxSizes = 48;
constexpr int kMaxFormats = 48;

struct SizeList {
    int32_t sizes[kMaxSizes][2] = {};  // width, height
    int32_t count = 0;
};

struct FormatEntry {
    int32_t width = 0;
    int32_t height = 0;
    int32_t fps = 0;
    int32_t kind = 0;  // 1 compressed, 2 raw
};

struct FormatList {
    FormatEntry entries[kMaxFormats];
    int32_t count = 0;
};

// Opens property pages for a device: receives the dialog's own control handle
// and the device name. The default shows the library's Qt dialog when a Qt
// application runs; see CameraPropertyDialog.h.
using PropertyPageOpener = std::function<void(std::unique_ptr<CameraControls>, const std::string& title)>;
void setPropertyPageOpener(PropertyPageOpener opener);

class CaptureManager {
public:
    static constexpr int kSlots = kMaxDevices;

    CaptureManager();
    ~CaptureManager();
    CaptureManager(const CaptureManager&) = delete;
    CaptureManager& operator=(const CaptureManager&) = delete;

    // --- library-wide ---------------------------------------------------
    static int enumerateCameras(bool silent);
    static const char* cameraName(int index);  // null outside 0..19
    static const char* cameraPath(int index);  // null outside 0..19
    static const char* cameraNode(int index);  // the node to open ("/dev/video0", "virtual:0")
    static void setUseCallback(bool useCallback);
    static void setConsoleLogging(bool on);
    static bool consoleLogging();
    // The one lock of the preview thread, shared by every manager of the program.
    static std::mutex& previewLock();

    // --- set-up and frames ----------------------------------------------
    void setPreferMjpg(bool prefer);
    // Builds without the still branch (the scanner's) turn it off.
    void setStillBranch(bool enabled);
    void setPreviewTarget(int index, WindowHandle window, int mode, RegionHandle region = nullptr);
    // The picture the library's own preview paints in mode 1 (Linux has no native
    // window to paint into). Must outlive the slot's run; forgotten by stopDevice.
    void setPreviewImageTarget(int index, PreviewTarget* target);
    void setIdealFrameRate(int index, int fps);
    void setRequestedSize(int index, int width, int height);
    void setFreezeRecovery(int index, bool enabled, int threshold);
    bool openCamera(int index, int width, int height);
    bool hasFreshFrame(int index);
    // Copies the newest frame, width * height * 3 bytes, into `target`.
    bool copyLatestFrame(int index, uint8_t* target, bool swapRedBlue, bool flipVertical);
    // Checked form: rows go `targetStride` bytes apart; false (nothing written) when the
    // frame does not fit in `targetBytes` or a row does not fit in the stride.
    bool copyLatestFrame(int index, uint8_t* target, size_t targetStride, size_t targetBytes,
                         bool swapRedBlue, bool flipVertical);
    uint8_t* latestFrameBuffer(int index, bool swapRedBlue, bool flipVertical);
    int frameWidth(int index);
    int frameHeight(int index);
    int frameByteCount(int index);
    bool isDeviceReady(int index);
    void stopDevice(int index);

    // --- the library's preview (mode 1) ----------------------------------
    // The newest frame as a 24-bit picture: the preview's frame picture while the
    // slot's preview runs, else the device buffer (clearing the new-frame flag),
    // bottom row first. False (target unchanged) when there is nothing to copy.
    bool grabFrameImage(int slot, RasterImage* target);
    // Page outline found by the preview (display pixels, y from the top, first
    // the corner of smallest x * y) and its angle, read under the frame lock.
    bool copyOutlineCorners(int slot, int corners[8]);
    bool outlineAngle(int slot, float* angle);
    // Automatic exposure of the preview: read at the next set-up in mode 1 and
    // stepped by the running preview.
    static void setAutoExposure(bool on);
    static bool autoExposure();
    // True while a preview thread runs (at most one per program).
    static bool previewRunning();

    // --- analogue inputs, still images, video window, restart ----------
    void resizePreviewWindow(int index, int width, int height);
    void setConnection(int index, int choice);
    void setStillHandler(int index, void (*handler)());
    bool openCameraOnInput(int index, int width, int height, int connection);
    bool openDefault(int index);
    bool openDefaultOnInput(int index, int connection);
    bool setAnalogStandard(int index, int standardIndex);
    bool restartDevice(int index);
    static int saveGraphToFile(const void* graph, const char16_t* path);

    // --- controls and property pages -------------------------------------
    bool readPictureControl(int slot, long property, long& minimum, long& maximum, long& step,
                            long& current, long& flags, long& defaultValue);
    bool readCameraControl(int slot, long property, long& minimum, long& maximum, long& step,
                           long& current, long& flags, long& defaultValue);
    bool writePictureControl(int slot, long property, long value, long flags, bool useDefault);
    bool writeCameraControl(int slot, long property, long value, long flags, bool useDefault);
    bool writePictureControlFraction(int slot, long property, float fraction, long flags);
    bool writeCameraControlFraction(int slot, long property, float fraction, long flags);
    void openPropertyPages(int slot);
    // Camera-chip register access (the chip maker's kit has no Linux version).
    bool readChipRegister(int slot, uint16_t address, uint8_t& value);
    bool writeChipRegister(int slot, uint16_t address, uint8_t value);
    bool readBusRegister(int slot, uint8_t deviceAddress, uint16_t address, uint16_t& value);
    bool writeBusRegister(int slot, uint8_t deviceAddress, uint16_t address, uint16_t value);
    int writeSerialFlash(int slot, uint32_t address, const uint8_t* data, size_t length);
    bool setRegister726(int slot, bool on);
    // A control handle of a running slot (null when not ready).
    std::unique_ptr<CameraControls> openControls(int slot);

    // --- sizes and formats -----------------------------------------------
    int querySupportedSizes(int slot);
    SizeList getSupportedSizes(int slot);
    SizeList copySupportedSizes(int slot);
    static FormatList getSupportedFormats();
    static FormatList& formatList();  // the list itself (callers write the filtered copy back)
    static int dshowPixelFormat(int compression, int bitCount);

    // For tests and the probe: the slot's record (an empty one outside 0..19).
    const CaptureDeviceRecord& record(int index) const;
    int devicesFound() const { return devicesFound_; }

private:
    bool validSlot(int index) const { return index >= 0 && index < kSlots; }
    bool runningSlot(int index) const;
    bool setupDevice(int index);
    int start(int index, const DeviceEntry& entry);
    bool trySizeAndSubtype(CaptureDeviceRecord& r, int width, int height, uint32_t subtype);
    bool findClosestSizeAndSubtype(CaptureDeviceRecord& r, int width, int height, int& outW,
                                   int& outH, uint32_t& outSubtype);
    void runFormatSearch(CaptureDeviceRecord& r);
    void allocateFrameBuffers(CaptureDeviceRecord& r, int width, int height);
    void routeCrossbar(CaptureDeviceRecord& r);
    void runStillBranch(CaptureDeviceRecord& r);
    void releaseRecord(CaptureDeviceRecord& r);
    int startPreview(int index);
    // Ends the preview thread when it shows `r`; true when it did.
    bool stopPreview(const CaptureDeviceRecord& r);
    std::unique_ptr<CameraControls> bindControls(int slot);
    bool readControl(CameraControls::Family family, int slot, long property, long& minimum,
                     long& maximum, long& step, long& current, long& flags, long& defaultValue);
    bool writeControl(CameraControls::Family family, int slot, long property, long value, long flags,
                      bool useDefault);
    bool writeControlFraction(CameraControls::Family family, int slot, long property, float fraction,
                              long flags);
    bool boundForChip(int slot);

    int devicesFound_ = 0;
    int pictureProperties_[10];
    int cameraProperties_[7];
    bool preferMjpg_ = false;
    bool stillBranch_ = true;
    std::unique_ptr<CaptureDeviceRecord> devices_[kSlots];
    uint64_t analogStandards_[18];
};

// The analogue standards (index 0 NTSC_M ... 17 NTSC_433) as V4L2 standard bits.
uint64_t analogStandardBits(int index);
// The raster of the fraction writers: the value a fraction of the range gives,
// clamped to the range. False for a range or step of 0.
bool rasterValue(long minimum, long maximum, long step, float fraction, long& result);

}  // namespace capture
