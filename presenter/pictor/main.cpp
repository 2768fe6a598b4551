#include "pictor/Startup.h"

#include "platform/DebugLog.h"
#include "presenter/RealServices.h"

int main(int argc, char *argv[])
{
    // Before the services: they list the cameras and their formats.
    platform::applyDebugLogSwitch();
    presenter::RealServices services;
    return pictor::runPictor(argc, argv, services.services());
}
