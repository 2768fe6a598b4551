#include "pictor/Startup.h"

#include "presenter/RealServices.h"

int main(int argc, char *argv[])
{
    presenter::RealServices services;
    return pictor::runPictor(argc, argv, services.services());
}
