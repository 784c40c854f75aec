// The plasticity factor of the textured sample (Special Settings): the Taylor factor with
// full constraints or relaxed, or the largest Schmid factor, for tension along a direction
// of the sample frame, averaged over the grain list (when grains are used), the ODF in
// use, or a uniform ODF; its distribution is written as a histogram file and shown.
#include <iterator>
#include <memory>
#include <string>

#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "files/replace_file.hpp"
#include "kelvara/mainform.hpp"
#include "kelvara/progress_text.hpp"
#include "plasticity/textured_plasticity_factors.hpp"
#include "texture/odf_store.hpp"

namespace kelvara::mainform {

namespace {

// The number of histogram bins of the factor's distribution, passed to TexturedFactor.
constexpr int HistogramBins = 20;

} // namespace

void TMainForm::TexturedFactorBtnClick() {
    // The button's caption prefixes the progress, stop and result texts.
    const std::string title = TexturedFactorBtn.Caption();
    Tensor1 direction;
    // All three words must be numbers (a zero return). The first that is not aborts with a
    // message, and nothing is computed.
    for (int w = 0; w < 3; ++w)
        if (core::ParseWordNumber(LoadingDirectionEdit.Text(), w + 1, direction.v[w]) != 0) {
            Ui().Inform("\"" + LoadingDirectionEdit.Text() +
                        "\" is not a loading direction: three numbers, its components along "
                        "RD, TD and ND.");
            return;
        }
    // A zero vector is refused before LoadingFrame is built from it.
    if (direction(1) == 0 && direction(2) == 0 && direction(3) == 0) {
        Ui().Inform("The loading direction 0 0 0 has no direction.");
        return;
    }
    const int item = PlasticityFactorBox.ItemIndex();
    // An index outside the PlasticityFactors table, such as -1 when nothing is selected, returns
    // without a message.
    if (item < 0 || item >= static_cast<int>(std::size(plasticity::PlasticityFactors))) return;
    const plasticity::PlasticityFactor factor = plasticity::PlasticityFactors[item];

    forms::StoppableCommand command(Ui());
    // The report returns false once a stop is requested, which lets OdfGrainSet and TexturedFactor
    // end early.
    const core::ProgressReport progress = [&](const core::LoopProgress& p) {
        StatusBar1.SetPanelText(0, ProgressText(title, p));
        return !command.StopRequested();
    };
    plasticity::WeightedGrainSet set;
    std::string source;
    // Either tick uses the grain list. When ReadCalcCijGrains fails, this handler returns without
    // a message of its own.
    if (ReadWtsBox.Checked() || MaConstUseGrains.Checked()) {
        auto grains = std::make_unique<OrientationsRec>();
        if (!ReadCalcCijGrains(*grains)) return;
        set = plasticity::GrainListSet(*grains);
        source = std::to_string(set.g.size()) + " weighted grains";
    } else {
        // The ODF is used only when "Use ODF" is set and the store has points and arrays.
        // Otherwise a default record stands for the uniform ODF, still with ORTN's integration
        // intervals.
        const bool odf = ORTN->UseODF && ORTN->ODFNUMP >= 1 && texture::HasODFArrays(*ORTN);
        OrientationsRec uniform;
        if (!plasticity::OdfGrainSet(odf ? *ORTN : uniform, ORTN->IIntervls, set, progress)) {
            StatusBar1.SetPanelText(0, title + " stopped.");
            return;
        }
        source = odf ? "the ODF in use" : "a uniform ODF (no ODF in use)";
    }
    const plasticity::FactorDistribution d = plasticity::TexturedFactor(
        plasticity::BccSlipModel(), factor, plasticity::LoadingFrame(direction), set, HistogramBins,
        progress);
    if (!d.complete) {
        StatusBar1.SetPanelText(0, title + ": no result.");
        // An incomplete result with no unsolved orientations after a stop request counts as a
        // stop, so only the status bar says so.
        if (d.unsolved == 0 && command.StopRequested()) return;
        Ui().Inform(title + ": no " + plasticity::PlasticityFactorName(factor) + " over " + source +
                    " (" + std::to_string(d.unsolved) +
                    " orientations without one, or no weight).");
        return;
    }
    const std::string what = plasticity::PlasticityFactorName(factor) + " along " +
                             LoadingDirectionEdit.Text() + " over " + source;
    // The text is built before the chooser, so cancelling the save still shows it in the final
    // message.
    const std::string text = plasticity::DistributionText(d, factor, source);
    StatusBar1.SetPanelText(0, "Mean " + what + ": " + core::FormatWidth(d.mean, 0, 4));
    SaveDialog1.Title = "Histogram of the " + plasticity::PlasticityFactorName(factor);
    SaveDialog1.SetFilter("Histogram (*.dat)|*.dat");
    SaveDialog1.FileName = "PlasticityFactor.dat";
    if (SaveDialog1.Execute()) {
        std::string error;
        if (!files::ReplaceFileContents(SaveDialog1.FileName, text, error))
            Ui().Error("The histogram was not written: " + error);
    }
    // The result is shown whether or not the histogram was saved. The count of orientations
    // without a factor is added only when it is above 0.
    Ui().Inform("Mean " + what + ": " + core::FormatWidth(d.mean, 0, 4) +
                (d.unsolved > 0 ? " (" + std::to_string(d.unsolved) + " orientations without one)"
                                : std::string()) +
                "\n\n" + text);
}

} // namespace kelvara::mainform
