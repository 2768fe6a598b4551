/*
 * Defines the defaulted SceneHost destructor out of line.
 */
#include "presenter/SceneHost.h"

SceneHost::~SceneHost() = default;
