/*
 * Gives each test a fresh recording console and the default virtual cameras, and puts the
 * program-wide settings back afterwards. The sink, the backend and the logging flag are shared by
 * all managers, so they are set before m() first builds one.
 */
#pragma once
// A capture manager over deterministic virtual cameras, with its lines captured.

#include "TestConsole.h"
#include "capture/CaptureManager.h"
#include "capture/Subtypes.h"
#include "capture/VirtualCamera.h"

#include <gtest/gtest.h>

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        console = std::make_shared<RecordingConsole>();
        capture::setConsoleSink(console);
        capture::setActiveBackend(capture::VirtualCamera::backend());
        capture::VirtualCamera::resetToDefault();
        capture::VirtualCamera::setDeterministic(true);
        capture::CaptureManager::setConsoleLogging(true);
    }
    void TearDown() override
    {
        // The manager goes first, so that its destructor still finds the virtual backend and the
        // console sink in place.
        manager.reset();
        capture::VirtualCamera::resetToDefault();
        capture::setActiveBackend(nullptr);
        capture::setConsoleSink(nullptr);
        capture::CaptureManager::setConsoleLogging(false);
    }
    // Built on first use, so a test can configure the cameras beforehand.
    capture::CaptureManager& m()
    {
        if (!manager) manager = std::make_unique<capture::CaptureManager>();
        return *manager;
    }
    // Intervals count 100 ns units: 10,000,000 / 333333 is 30 frames per second.
    static capture::StreamCaps cap(uint32_t st, int w, int h, int64_t interval = 333333)
    {
        capture::StreamCaps c;
        c.subtype = st;
        c.minWidth = c.maxWidth = w;
        c.minHeight = c.maxHeight = h;
        c.minInterval = c.maxInterval = interval;
        return c;
    }
    static capture::VirtualCameraConfig camera(std::vector<capture::StreamCaps> caps)
    {
        capture::VirtualCameraConfig c;
        c.capabilities = std::move(caps);
        return c;
    }

    std::shared_ptr<RecordingConsole> console;
    std::unique_ptr<capture::CaptureManager> manager;
};
