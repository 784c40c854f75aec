// The ODF at the orientations along one fibre in double, for the hot loop over the
// Gauss nodes of its pieces and for the listing of its values.
#pragma once

#include "core/declare.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::texture {

class FibrePath;

class FibreLookup {
public:
    // The record must hold an ODF in use and outlive the lookup.
    FibreLookup(const OrientationsRec& record, const FibrePath& path);

    // w at the turn with cosine cw and sine sw: the angles of EulerFromMatrixDouble in
    // degrees (inside [0, 360] x [0, 180] x [0, 360], so ODFValue's folding is never
    // needed) and the trilinear lookup of the store.
    double At(double cw, double sw);

    // The same for the nodes of one piece of the fibre (inside one cell of the grid),
    // after Piece with the turn of its middle: where PHI keeps 5 degrees or more from
    // 0 and 180 every angle is taken as the grid line below the middle's angle plus a
    // difference of at most 5 degrees, from the arc tangent's series instead of a call
    // of atan2 or acos; the angles agree with those of At to rounding. The lines of a
    // piece are found from those of the piece before (its neighbour along the fibre)
    // by the side of each line the middle lies on. AtNodes takes the piece's nodes
    // together: they share the lines.
    static constexpr int kPieceNodes = 4;
    void Piece(double cm, double sm);
    void AtNodes(const double (&cw)[kPieceNodes], const double (&sw)[kPieceNodes],
                 double (&w)[kPieceNodes]);

private:
    void Orientation(double cw, double sw, double (&g)[3][3]) const;
    bool LinesFromLastPiece(const double (&g)[3][3]);
    double Lookup(double phi1, double PHI, double phi2);
    double LookupMatrix(const double (&g)[3][3]);
    // Angles (degrees) of the nodes in the order PHI, phi1, phi2 from the lines of the
    // piece, before the turns near 0 and 360 are taken into [0, 360); small tells where
    // they are valid.
    void AnglesFromLines(const double (&cw)[kPieceNodes], const double (&sw)[kPieceNodes],
                         double (&degrees)[3][kPieceNodes], bool (&small)[kPieceNodes]) const;

    const OrientationsRec& record_;
    const StoreLimits<double> limits_;
    double a_[3][3], b_[3][3], c_[3][3];
    // The cell last met: the nodes of one piece share theirs.
    ODFCell<double> cell_{};
    ODFCellIndex index_{};
    bool haveCell_ = false;
    // The grid lines (indices of 5-degree steps) below the middle of the current piece,
    // or nothing near PHI = 0 and 180; the next piece starts its search from them.
    bool lines_ = false;
    int line1_ = 0, lineP_ = 0, line2_ = 0;
};

} // namespace kelvara::texture
