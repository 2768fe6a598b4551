#pragma once
// What page capture keeps beside the window's own members: the outline
// thread and the scene's source on it, the two-sided scan, the scan sound, the
// pages' auto-process jobs and the capture animation.

#include "processing/PageAutoProcess.h"

#include "scanner_core/FindLunKuoThread.h"
#include "scanner_core/TwoSidedScan.h"
#include "scanner/ThreadOutlineSource.h"

#include "platform/SoundPlayer.h"

#include "presenter/QShutterWin.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

namespace scanner {

class CaptureState : public QObject {
    Q_OBJECT
public:
    explicit CaptureState(QObject *parent) : QObject(parent) { autoJobs.setObjectName(QStringLiteral("autoProcessQueue")); }
    ~CaptureState() override { outlineThread.stopSearching(true); }

    FindLunKuoThread outlineThread;
    // What the scene draws the outline from and hands its frames to.
    ThreadOutlineSource outlineSource{outlineThread};
    TwoSidedScan twoSided;
    // The pages' auto-process jobs, two at a time.
    AutoProcessQueue autoJobs{2, this};
    std::unique_ptr<platform::SoundPlayer> sound;
    // The capture animation, a child of the window made on the first flight.
    QPointer<presenter::QShutterWin> shutter;
    bool frameFeedConnected = false;
    // The controls two-sided mode disabled, with the state each had.
    QHash<QString, bool> enabledBeforeTwoSided;
};

}  // namespace scanner
