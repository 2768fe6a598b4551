#pragma once
// Shared state of one virtual camera: its control values, its running streams
// and the faults in force. Every handle on the camera sees the same state.

#include "VirtualPictures.h"
#include "capture/VirtualCamera.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace capture {

class VirtualCameraState;

// One running stream: renders frames of the camera into one sink.
class VirtualStream {
public:
    VirtualStream(std::shared_ptr<VirtualCameraState> camera, FrameSink* sink, StreamFormat format);
    ~VirtualStream();
    void startThread();
    void halt();          // no delivery after it returns; joins the thread
    bool deliverOne();    // false when nothing was delivered

private:
    void run();

    std::shared_ptr<VirtualCameraState> camera_;
    FrameSink* sink_;
    StreamFormat format_;
    std::mutex deliverMutex_;
    bool active_ = true;
    long sent_ = 0;
    long first_ = 0;  // the scene's frame number of this stream's first frame
    std::vector<uint8_t> buffer_;
    cv::Mat frame_;  // the rendered frame, kept for the next one
    std::thread thread_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

class VirtualCameraState {
public:
    explicit VirtualCameraState(VirtualCameraConfig c);

    bool describe(uint32_t id, ControlDescriptor& out);
    bool value(uint32_t id, long& out);
    int setValue(uint32_t id, long value);
    std::vector<ControlDescriptor> controls();

    // Checks the camera can deliver (first call only: names bad pictures on
    // stderr). False with the reason when it cannot.
    bool prepare(std::string* reason);

    // The picture of frame `number` at this size, BGR top-down, controls
    // applied; empty when no picture loads. Records what the frame shows.
    // A scene is drawn into `reuse` (the stream's own frame), so a frame of
    // the same size needs no new memory.
    cv::Mat render(int width, int height, long number, cv::Mat& reuse);

    VirtualFrameRecord lastFrame();
    VirtualPictureStats pictureStats();
    std::string openFailure();

    VirtualCameraConfig config;
    std::mutex mutex;  // guards everything below
    std::map<uint32_t, long> values;
    std::vector<std::shared_ptr<VirtualStream>> streams;
    int deliveryWidth = 0, deliveryHeight = 0;
    std::atomic<bool> unplugged{false};
    std::atomic<int> framesDelivered{0};
    // The scene's next frame number. A stream opened later goes on from it:
    // the desk does not start over when the camera is opened again.
    std::atomic<long> sceneNext{0};

private:
    const VirtualControlSpec* spec(uint32_t id) const;
    std::mutex renderMutex_;  // guards the members below
    std::vector<cv::Mat> cachedPages_;  // a still scene, one per size asked for (streams differ)
    std::unique_ptr<VirtualPictures> pictures_;
    bool prepared_ = false;
    std::string failure_;
    VirtualFrameRecord last_;
};

std::shared_ptr<VirtualCameraState> virtualCameraState(int index);

}  // namespace capture
