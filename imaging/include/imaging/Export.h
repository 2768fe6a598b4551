#pragma once
// Symbols of the shared export library that programs may call.
#define IMAGING_EXPORT __attribute__((visibility("default")))
