#pragma once
// Command line of the probe program.

#include <QStringList>

#include <string>

struct ProbeOptions {
    bool list = false;
    bool formats = false;
    bool controls = false;
    int device = 0;
    int width = 0, height = 0;
    int frames = 0;
    std::string out = "frame";
    bool help = false;
    std::string error;
};

// Parses the arguments after the program name; sets `error` on a bad one.
ProbeOptions parseProbeOptions(const QStringList& args);
const char* probeUsage();

// What to say when the listing found no camera: a pointer to the virtual camera
// when the machine's cameras were listed, "" otherwise.
std::string noCameraHint(int count, bool virtualSelected);
