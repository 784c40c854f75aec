// "Read grains file ": the stress factors of every case of a grains file (.grn) into a
// result file, one line per case.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/number_parse.hpp"
#include "crystallography/unit_cell.hpp"
#include "files/grains_batch.hpp"
#include "files/grains_file.hpp"
#include "files/replace_file.hpp"
#include "kelvara/mainform.hpp"

namespace kelvara::mainform {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

} // namespace

// The grains file is read before the result file is chosen, so a file without a
// readable case asks for nothing; the result file may not be the grains file. A case
// that does not read ends the batch: the lines of the cases before it are written,
// then the message names the file and line.
void TMainForm::GrainsFileBtnClick() {
    struct Cleanup {
        TMainForm& w;
        ~Cleanup() {
            w.OpenDialog1.Title.clear();
            w.SaveDialog1.Title.clear();
            w.StatusBar1.SetPanelText(1, "");
        }
    } cleanup{*this};

    OpenDialog1.Title = "Load grains file";
    if (!OpenDialog1.Execute()) return;
    const std::string input = OpenDialog1.FileName;
    const files::GrainCases read = files::ReadGrainsFile(input);
    if (read.cases.empty()) {
        Ui().Inform(read.error.empty() ? input + " holds no case." : read.error);
        return;
    }
    SaveDialog1.Title = "Save calculation results";
    if (!SaveDialog1.Execute()) return;
    const std::string output = SaveDialog1.FileName;
    if (SameFile(input, output)) {
        Ui().Inform("The results would overwrite the grains file " + input +
                    ": choose another result file.");
        return;
    }

    CalcInit();
    OrientationsRec& o = *ORTN;
    if (const auto cell = crystallography::CheckCell(o.Cryst);
        cell != crystallography::CellStatus::Valid) {
        Ui().Inform(crystallography::CellStatusText(cell));
        return;
    }
    Integer intervals = 0;
    core::ParseInteger(IntegIntervals.Text(), intervals);
    o.IIntervls = intervals;
    if (intervals < 1) {
        Ui().Inform(texture::NoIntervalsMessage);
        return;
    }

    std::string text;
    std::vector<std::string> notAvailable; // one message per model that gave none
    for (std::size_t n = 0; n < read.cases.size(); ++n) {
        const files::GrainCaseFactors f =
            files::GrainCaseStressFactors(o, read.cases[n], intervals);
        text += files::GrainResultLine(read.cases[n], f.result.ok() ? &f.F : nullptr);
        if (!f.result.ok() && std::find(notAvailable.begin(), notAvailable.end(),
                                        f.result.message) == notAvailable.end())
            notAvailable.push_back(f.result.message);
        StatusBar1.SetPanelText(1, "Calculating Fij for line " + std::to_string(n + 1));
        Repaint();
    }
    std::string error;
    if (!files::ReplaceFileContents(output, text, error)) {
        Ui().Error(error);
        return;
    }
    if (!read.complete())
        Ui().Inform(read.error + "\nThe results of the " + std::to_string(read.cases.size()) +
                    " cases before it were written to " + output + ".");
    for (const std::string& message : notAvailable)
        Ui().Inform(message);
}

} // namespace kelvara::mainform
