// The pole figure operations of the side panel: azimuth turn, tilt, mirrors,
// cylindrical symmetry and smoothing.
#include <cmath>

#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "tarnwick/file_access.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/pf_rotation.hpp"
#include "tarnwick/pf_smoothing.hpp"
#include "tarnwick/pf_symmetry.hpp"

namespace kelvara::tarnwick {

namespace {

constexpr char EnterKey = '\r';

bool ReadAngle(const forms::TextField& field, Extended& value) {
    return core::TryParseNumber(field.Text(), value);
}

std::string WholeDegrees(Extended v) {
    return core::FormatIntWidth(std::llround(v), 1);
}

// A tilt beyond 90 degrees is brought back by 90 towards 0, once (-100 gives -10
// as 100 gives 10).
Extended TiltInRange(Extended chi) {
    if (chi > 90) return chi - 90;
    if (chi < -90) return chi + 90;
    return chi;
}

// An absolute azimuth beyond one turn is brought into (-360, 360], so that the
// one-turn correction of the ring resampling suffices.
Extended OneTurn(Extended phi) {
    if (phi > 360 || phi < -360) phi = std::fmod(phi, 360.0L);
    return phi;
}

} // namespace

void TPFMainForm::RotatePFPhiIncKeyPress(char& key) {
    if (key != EnterKey || !Loaded()) return;
    if (!ReadAngle(RotatePFPhiInc, PhiInc))
        PhiInc = 0;
    else
        PhiAbs += PhiInc;
    if (PhiAbs > 360) PhiAbs -= 360;
    if (PhiAbs < -360) PhiAbs += 360;
    RotatePFPhi.SetText(WholeDegrees(PhiAbs));
    if (PhiAbs != 0)
        Data.Grid.GridZ = RotateAzimuth(Data.Grid.GridX, Data.Grid.GridY, Data.GridBase,
                                        Data.Grid.GridCount, PhiAbs);
    else
        Data.Grid.GridZ = Data.GridBase;
    RedrawPlot();
}

void TPFMainForm::RotatePFPhiKeyPress(char& key) {
    if (key != EnterKey || !Loaded()) return;
    Extended v = 0;
    if (!ReadAngle(RotatePFPhi, v)) {
        PhiAbs = 0;
        return;
    }
    PhiAbs = OneTurn(v);
    Data.Grid.GridZ =
        RotateAzimuth(Data.Grid.GridX, Data.Grid.GridY, Data.GridBase, Data.Grid.GridCount, PhiAbs);
    RedrawPlot();
}

void TPFMainForm::ApplyTilt(Extended chi, bool writeLog) {
    if (!writeLog) {
        TiltPoleFigure(Data, chi, PlotResolution());
        RedrawPlot();
        return;
    }
    // The tilt is computed aside, so that a log file that cannot be written leaves
    // the display as it was.
    PlotterData tilted = Data;
    std::string log;
    TiltPoleFigure(tilted, chi, PlotResolution(), &log);
    if (const std::string error = WriteWholeFile("rot.dat", log); !error.empty()) {
        Ui().Error(error);
        return;
    }
    Data = std::move(tilted);
    RedrawPlot();
}

void TPFMainForm::RotatePFChiKeyPress(char& key) {
    if (key != EnterKey || !Loaded()) return;
    Extended v = 0;
    if (!ReadAngle(RotatePFChi, v)) return;
    ChiAbs = TiltInRange(v);
    RotatePFChi.SetText(WholeDegrees(ChiAbs));
    ApplyTilt(ChiAbs, false);
}

void TPFMainForm::RotatePFChiIncKeyPress(char& key) {
    if (key != EnterKey || !Loaded()) return;
    if (!ReadAngle(RotatePFChiInc, ChiInc))
        ChiInc = 0;
    else
        ChiAbs += ChiInc;
    if (ChiInc == 0) return;
    ChiAbs = TiltInRange(ChiAbs);
    RotatePFChi.SetText(WholeDegrees(ChiAbs));
    ApplyTilt(ChiAbs, true);
}

void TPFMainForm::XDiadBtnClick() {
    if (!Loaded()) return;
    MirrorX(Data.Grid);
    RedrawPlot();
}

void TPFMainForm::YDiadBtnClick() {
    if (!Loaded()) return;
    MirrorY(Data.Grid);
    RedrawPlot();
    Repaint();
}

void TPFMainForm::OrthoBtnClick() {
    XDiadBtnClick();
    YDiadBtnClick();
}

void TPFMainForm::CylSymBtnClick() {
    if (!Loaded()) return;
    SymmetrizeCylindrical(Data.Grid);
    RedrawPlot();
}

void TPFMainForm::SmoothBtnClick() {
    if (!Loaded()) return;
    Extended sPhi = 0, sPsi = 0;
    if (!core::TryParseNumber(PhiSmooth.Text(), sPhi)) sPhi = 0;
    if (!core::TryParseNumber(PsiSmooth.Text(), sPsi)) sPsi = 0;
    if (const std::string error = SmoothPoleFigure(Data.Raw.RawPF, sPhi, sPsi); !error.empty()) {
        Ui().Error(error);
        return;
    }
    RebuildFromRaw();
}

} // namespace kelvara::tarnwick
