// The pole figure operations of the side panel: azimuth turn, tilt, mirrors,
// cylindrical symmetry and smoothing. The picture is always the data (RawPF) turned
// by PhiAbs about the centre and then tilted by ChiAbs about the sample y axis, and
// the absolute fields show these two angles. Mirrors, symmetrisation and smoothing
// act on the figure as shown, which becomes the data: the angles return to 0.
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

// A tilt is a rotation: brought into (-180, 180] (a tilt by 190 is one by -170).
Extended TiltInRange(Extended chi) {
    chi = std::fmod(chi, 360.0L);
    if (chi > 180) chi -= 360;
    if (chi <= -180) chi += 360;
    return chi;
}

// An absolute azimuth beyond one turn is brought into (-360, 360], so that the
// one-turn correction of the ring resampling suffices.
Extended OneTurn(Extended phi) {
    if (phi > 360 || phi < -360) phi = std::fmod(phi, 360.0L);
    return phi;
}

} // namespace

void TPFMainForm::ShowAngleFields() {
    RotatePFPhi.SetText(core::FloatToStr(PhiAbs));
    RotatePFChi.SetText(core::FloatToStr(ChiAbs));
}

void TPFMainForm::ResetAngles() {
    PhiAbs = ChiAbs = 0;
    ShowAngleFields();
}

bool TPFMainForm::SetAngles(Extended phi, Extended chi, bool writeLog) {
    phi = OneTurn(phi);
    chi = TiltInRange(chi);
    const Extended rho = PlotResolution();
    if (chi == 0) {
        RebuildPlotGrid(Data, Data.Raw.RawPF, Data.Raw.Coverage, rho);
        if (phi != 0) TurnPlotGrid(Data, phi);
    } else {
        // Computed aside, so that a log file that cannot be written leaves the display
        // and the angles as they were.
        std::string log;
        RawArray turned = TurnAndTilt(Data.Raw, phi, chi, writeLog ? &log : nullptr);
        if (writeLog)
            if (const std::string error = WriteWholeFile("rot.dat", log); !error.empty()) {
                Ui().Error(error);
                ShowAngleFields();
                return false;
            }
        Data.RotPF = std::move(turned);
        RebuildPlotGrid(Data, Data.RotPF, TurnAndTiltCoverage(Data.Raw, phi, chi), rho);
    }
    PhiAbs = phi;
    ChiAbs = chi;
    ShowAngleFields();
    RedrawPlot();
    return true;
}

RawArray TPFMainForm::ShownFigure() const {
    if (PhiAbs == 0 && ChiAbs == 0) return Data.Raw.RawPF;
    return TurnAndTilt(Data.Raw, PhiAbs, ChiAbs);
}

RawArray TPFMainForm::ShownCoverage() const {
    if (PhiAbs == 0 && ChiAbs == 0) return Data.Raw.Coverage;
    return TurnAndTiltCoverage(Data.Raw, PhiAbs, ChiAbs);
}

void TPFMainForm::TakeShownFigure() {
    Data.Raw.RawPF = ShownFigure();
    Data.Raw.Coverage = ShownCoverage();
    PhiAbs = ChiAbs = 0;
}

void TPFMainForm::RotatePFPhiIncKeyPress(char& key) {
    if (key != EnterKey || !Loaded()) return;
    if (!ReadAngle(RotatePFPhiInc, PhiInc)) PhiInc = 0;
    Operate([&] { return SetAngles(PhiAbs + PhiInc, ChiAbs, false); });
}

void TPFMainForm::RotatePFPhiKeyPress(char& key) {
    if (key != EnterKey || !Loaded()) return;
    Extended v = 0;
    if (!ReadAngle(RotatePFPhi, v)) {
        ShowAngleFields();
        return;
    }
    Operate([&] { return SetAngles(v, ChiAbs, false); });
}

void TPFMainForm::RotatePFChiKeyPress(char& key) {
    if (key != EnterKey || !Loaded()) return;
    Extended v = 0;
    if (!ReadAngle(RotatePFChi, v)) {
        ShowAngleFields();
        return;
    }
    Operate([&] { return SetAngles(PhiAbs, v, false); });
}

void TPFMainForm::RotatePFChiIncKeyPress(char& key) {
    if (key != EnterKey || !Loaded()) return;
    if (!ReadAngle(RotatePFChiInc, ChiInc)) ChiInc = 0;
    if (ChiInc == 0) return;
    Operate([&] { return SetAngles(PhiAbs, ChiAbs + ChiInc, true); });
}

void TPFMainForm::Symmetrise(std::initializer_list<void (*)(PlotGrid&)> operations) {
    Operate([&] {
        TakeShownFigure();
        for (auto operation : operations)
            SymmetrizeRaw(Data.Raw, operation);
        return SetAngles(0, 0, false);
    });
}

void TPFMainForm::XDiadBtnClick() {
    Symmetrise({MirrorX});
}

void TPFMainForm::YDiadBtnClick() {
    Symmetrise({MirrorY});
}

// Both mirrors are one operation, undone as one.
void TPFMainForm::OrthoBtnClick() {
    Symmetrise({MirrorX, MirrorY});
}

void TPFMainForm::CylSymBtnClick() {
    Symmetrise({SymmetrizeCylindrical});
}

void TPFMainForm::SmoothBtnClick() {
    if (!Loaded()) return;
    Extended sPhi = 0, sPsi = 0;
    if (!core::TryParseNumber(PhiSmooth.Text(), sPhi)) sPhi = 0;
    if (!core::TryParseNumber(PsiSmooth.Text(), sPsi)) sPsi = 0;
    Operate([&] {
        RawArray shown = ShownFigure();
        RawArray coverage = ShownCoverage();
        if (const std::string error = SmoothPoleFigure(shown, sPhi, sPsi, coverage);
            !error.empty()) {
            Ui().Error(error);
            return false;
        }
        Data.Raw.RawPF = std::move(shown);
        Data.Raw.Coverage = std::move(coverage);
        return SetAngles(0, 0, false);
    });
}

} // namespace kelvara::tarnwick
