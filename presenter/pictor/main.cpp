#include "pictor/Startup.h"

int main(int argc, char *argv[])
{
    pictor::RealServices services;
    return pictor::runPictor(argc, argv, services.services());
}
