#pragma once
// Interpolation kernels of a distance t (in source pixels).
namespace rasterkernels {

float linear(float t);
// Cubic convolution with parameter a (generalised cubic); cubic() uses a = -1.
float generalCubic(float t, float a);
float cubic(float t);
float catmullRom(float t);
float mitchell(float t);
// Windowed sinc of radius 3.
float lanczos(float t);
float box(float t);
float hermite(float t);
float sinc(float t);
float blackman(float t);
float bessel(float t);
float gaussian(float t);
float quadratic(float t);

} // namespace rasterkernels

namespace rasterkernels {

// Cubic B-spline (not interpolating).
float bSpline(float t);
// Hermite kernel times 0.92.
float hermiteScaled(float t);

} // namespace rasterkernels
