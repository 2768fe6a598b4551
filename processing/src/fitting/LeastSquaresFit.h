#ifndef IMAGEPROC_LEASTSQUARESFIT_H_
#define IMAGEPROC_LEASTSQUARESFIT_H_

#include <QSize>

namespace imageproc {

// Solves matrix * solution ~= rhs in the least-squares sense by Givens QR and
// back substitution. dims.width() is the number of unknowns, dims.height()
// the number of equations; the matrix is row-major and, like rhs, is
// overwritten. Throws std::invalid_argument "leastSquaresFit: invalid
// dimensions" for a negative side or fewer equations than unknowns.
//
// Returns false when the system is rank deficient (a diagonal entry of the
// triangular factor is zero or negligible against the largest one) or a
// coefficient comes out non-finite; the solution is then all zeros. A
// problem without unknowns leaves the solution untouched and returns true.
bool leastSquaresFit(const QSize& dims, double* matrix, double* solution, double* rhs);

}  // namespace imageproc

#endif
