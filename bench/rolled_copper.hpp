// Rolled copper (Cu_roll.SOD, a popLA WIMV ODF with peaks near 100 m.r.d.) on a cubic
// cell, read and expanded once per benchmark program.
#pragma once

#include <string>

#include "core/angle_functions.hpp"
#include "core/declare.hpp"
#include "texture/odf_read_result.hpp"
#include "texture/popla_odf_reader.hpp"

namespace kelvara::bench {

inline const std::string RolledCopperFile =
    std::string(KELVARA_FIXTURES) + "/external/lanl-vpsc/Cu_roll.SOD";

inline const OrientationsRec& RolledCopper() {
    static const OrientationsRec r = [] {
        OrientationsRec rec;
        rec.Cryst.a = rec.Cryst.b = rec.Cryst.c = 3.615L;
        rec.Cryst.alpha = rec.Cryst.beta = rec.Cryst.gamma = core::Pi / 2;
        rec.Cryst.SYS = 1;
        texture::ReadPopLAODF(RolledCopperFile, rec, texture::ExpandModeOperators);
        return rec;
    }();
    return r;
}

} // namespace kelvara::bench
