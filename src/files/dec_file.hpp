// The fit input of single-crystal constants (.dec): the starting constants, which of
// them to fit, the cell and symmetries, and the measured stress factors F11.
//   line 1       material name (whole line)
//   line 2       ignored
//   lines 3..13  a 14-character label (skipped), then the values, separated by blanks:
//     3  21 single-crystal constants (GPa, packed order)     } the 21 values may
//     4  21 fit-list positions of the constants 3            } continue on the
//     5  21 matrix constants (GPa, packed order)             } following lines
//     6  21 fit-list positions of the constants 5            }  (without label)
//     7  a b c alpha beta gamma of the unit cell (degrees)
//     8  sample symmetry code      9  crystal symmetry index   10  number n of
//        measurements   11  MAXITER   12  MinChi (not used)   13  AlwaysUpdateEshelby
//        (1 on, 0 off, other values leave it)
//   then n lines  h k l phi psi z sig (phi, psi in degrees; z in MPa^-1, or in
//                 MPa^-1 10^-6 when |z| > 0.01; sig in MPa^-1)
// A position v > 0 at place m makes constant m the v-th fitted parameter. The line
// numbers above count records: a record continued on further lines moves the later
// ones down. Whatever follows the last value of a line is ignored.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/declare.hpp"

namespace kelvara::files {

inline constexpr int DecLabelWidth = 14;

struct DecMeasurement {
    Extended h = 0, k = 0, l = 0;
    Extended phi = 0, psi = 0; // radians
    Extended z = 0, sig = 0;   // 1/GPa
};

struct DecFile {
    std::string name;
    FloatVec a;   // 1..42: crystal constants, then matrix constants (GPa)
    IntVec ia;    // ia[v] = m for position v at place m
    int mfit = 0; // number of non-zero positions
    Extended cellA = 0, cellB = 0, cellC = 0; // edges
    Extended alpha = 0, beta = 0, gamma = 0;  // radians
    Integer symmetry = 0, crystalSystem = 0;  // SYMMETRY, Cryst.SYS
    Integer maxIter = 0;
    Extended minChi = 0;
    Integer alwaysUpdateEshelby = -1; // as read: 1 on, 0 off, other: leave
    std::vector<DecMeasurement> rows;
};

// Reads the whole file into `out` (which changes only on success). On failure the
// result is false and `error` names the file, the line and what is wrong: a missing
// line, a label without numbers, a text that is no number, a fit-list position
// outside 1..mfit or no constant to fit, a cell that is none, a count of measurements
// outside 1..maxRows, a reflection (0 0 0) or an uncertainty that is not positive.
bool ReadDecFile(const std::filesystem::path& path, int maxRows, DecFile& out, std::string& error);

// Commits a file read by ReadDecFile: the record receives the name, the cell (built
// with its lattices), Cryst.SYS, SYMMETRY, ndata, AlwaysUpdateEshelby (for 0 or 1),
// Lr and L from the constants and spherical grains; the fit record ma = 42, the list,
// h = DefaultDerivativeStep, MAXITER, MinChi, the constants and every measurement with
// the polar angles of its reflection in the crystal.
void ApplyDecFile(const DecFile& d, OrientationsRec& rec, FitRecord& fit);

// z as the fit takes it, in 1/GPa, from a value in MPa^-1 or (|z| > 0.01) in
// MPa^-1 10^-6; sig (MPa^-1) likewise in 1/GPa.
Extended DecStressFactor(Extended z);
Extended DecUncertainty(Extended sig);

} // namespace kelvara::files
