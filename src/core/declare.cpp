/*
 * Copies one calculation record onto another at two depths. Neither function touches GOrient,
 * ODFWeight, SingleODFs or error, so the destination keeps its own values of those. The dynamic
 * arrays that CopyOrientations assigns are SharedArrays, so afterwards both records use one
 * storage.
 */
#include "core/declare.hpp"

namespace kelvara {

void CopyOrientationsScalars(const OrientationsRec& source, OrientationsRec& destination) {
    // Copying a record onto itself returns at once and changes no field.
    if (&source == &destination) return;
    OrientationsRec& d = destination;
    const OrientationsRec& s = source;
    d.CrystPolAngles = s.CrystPolAngles;
    d.SamplePolAngles = s.SamplePolAngles;
    d.F = s.F;
    d.L = s.L;
    d.Lr = s.Lr;
    d.Mr = s.Mr;
    d.M = s.M;
    d.W = s.W;
    d.S = s.S;
    d.P = s.P;
    d.Q = s.Q;
    d.a = s.a;
    d.AxisLength = s.AxisLength;
    d.EllipsoidOrient = s.EllipsoidOrient;
    d.hkl = s.hkl;
    d.E = s.E;
    d.nu = s.nu;
    d.K = s.K;
    d.G = s.G;
    d.s1 = s.s1;
    d.s2 = s.s2;
    d.SYMMETRY = s.SYMMETRY;
    d.AlwaysUpdateEshelby = s.AlwaysUpdateEshelby;
    d.ndata = s.ndata;
    d.Name = s.Name;
    d.Cryst = s.Cryst;
    d.weight = s.weight;
    d.Reference = s.Reference;
    d.IIntervls = s.IIntervls;
    d.HKLODFNUMP = s.HKLODFNUMP;
    d.UseODF = s.UseODF;
    d.UseGrains = s.UseGrains;
    d.Iter = s.Iter;
    d.InvSym = s.InvSym;
    d.ODFNUMP = s.ODFNUMP;
    d.dphi1 = s.dphi1;
    d.dphi = s.dphi;
    d.dphi2 = s.dphi2;
    d.maxphi1 = s.maxphi1;
    d.maxphi = s.maxphi;
    d.maxphi2 = s.maxphi2;
}

void CopyOrientations(const OrientationsRec& source, OrientationsRec& destination) {
    if (&source == &destination) return;
    CopyOrientationsScalars(source, destination);
    // HKLODF.ODF is a SharedArray, so its storage becomes shared too, while Integral is copied by
    // value.
    destination.HKLODF = source.HKLODF;
    // From here on, a write into these arrays through either record is seen by the other, unless
    // one of them calls Detach first.
    destination.ODF = source.ODF;
    destination.phi1 = source.phi1;
    destination.phi = source.phi;
    destination.phi2 = source.phi2;
    destination.TaylorFactor = source.TaylorFactor;
    destination.ODFn_phi1 = source.ODFn_phi1;
    destination.ODFn_phi = source.ODFn_phi;
    destination.ODFn_phi2 = source.ODFn_phi2;
}

} // namespace kelvara
