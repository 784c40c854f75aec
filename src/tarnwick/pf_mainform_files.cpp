// Opening, reloading and saving pole figure files, and the choice among the pole
// figures of one file.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/number_format.hpp"

#include "tarnwick/epf_file.hpp"
#include "tarnwick/file_access.hpp"
#include "tarnwick/misorientation_file.hpp"
#include "tarnwick/pf_combination.hpp"
#include "tarnwick/pf_mainform.hpp"
#include "tarnwick/pf_mean.hpp"

namespace kelvara::tarnwick {

namespace {

// The extensions the command line accepts, compared case-sensitively.
bool CommandLineExtension(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    return ext == ".epf" || ext == ".EPF" || ext == ".cpf";
}

// List entry of a pole figure: number, reflection from the header, title.
std::string PoleFigureItem(int k, const EPFPoleFigure& pf) {
    // The reflection is cut from the first five characters of the header and trimmed of spaces on
    // both sides; a header shorter than five characters is taken whole. For example, "  110rest"
    // gives "110".
    std::string hkl = pf.Header.substr(0, std::min<std::size_t>(pf.Header.size(), 5));
    while (!hkl.empty() && hkl.front() == ' ')
        hkl.erase(hkl.begin());
    while (!hkl.empty() && hkl.back() == ' ')
        hkl.pop_back();
    std::string title = pf.Title;
    // Titles longer than 28 characters are cut, and an empty title adds nothing, not even the
    // two-space gap. For example, k = 2, reflection "200" and title "rolled" give "2: 200
    // rolled".
    if (title.size() > 28) title = title.substr(0, 28);
    return std::to_string(k) + ": " + hkl + (title.empty() ? "" : "  " + title);
}

// The file name without its folder.
std::string BaseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace

bool TPFMainForm::CheckCombination(const std::vector<std::string>& files,
                                   const std::vector<EPFContents>& contents, int index,
                                   Extended& scale) {
    // index is 1-based, and LoadPoleFigures has already checked that each file holds at least
    // index figures before calling here.
    const EPFPoleFigure& first = contents.front().PoleFigures[index - 1];
    const EPFPoleFigure& last = contents.back().PoleFigures[index - 1];
    // The Add and Subtract radio buttons choose this wording and also decide which of the checks
    // below apply.
    const std::string what = AddBtn.Checked() ? "added to" : "subtracted from";
    const std::string hkl1 = HeaderReflection(first.Header), hkl2 = HeaderReflection(last.Header);
    if (hkl1 != hkl2) {
        Ui().Error("The pole figures were not combined: " + BaseName(files.front()) + " shows (" +
                   hkl1 + ") and " + BaseName(files.back()) + " shows (" + hkl2 +
                   "); only figures of one reflection can be " + what + " each other.");
        return false;
    }
    // Both are taken in multiples of a random distribution: a difference takes each in
    // its own m.r.d., a sum brings the last to the intensity per m.r.d. of the first.
    const Extended m1 = PoleFigureMean(first.Values, first.Coverage()),
                   m2 = PoleFigureMean(last.Values, last.Coverage());
    scale = 1;
    // Writing !(m > 0) rejects a NaN mean as well as zero or a negative one. The message names the
    // failing file: the last when the first's mean is positive, else the first.
    if (SubtractBtn.Checked() && (!(m1 > 0) || !(m2 > 0))) {
        Ui().Error("The pole figures were not subtracted: " +
                   BaseName(m1 > 0 ? files.back() : files.front()) +
                   " holds no intensity above 0, so it has no m.r.d. scale.");
        return false;
    }
    // Only a sum is rescaled, and only when both means are positive and their ratio differs from 1
    // by more than 0.02. For example, m1 = 50 and m2 = 60 give |60/50 − 1| = 0.2, so scale = 50/60
    // ≈ 0.8333.
    if (AddBtn.Checked() && m1 > 0 && m2 > 0 &&
        std::fabs(m2 / m1 - 1) > NormalisationTolerance) {
        // For a difference, scale stays 1; LoadPoleFigures passes both means to
        // SubtractPoleFigures instead.
        scale = m1 / m2;
        using core::FloatFormat;
        Ui().Warn(BaseName(files.back()) + " holds " +
                  core::FloatToStrF(m2, FloatFormat::Fixed, 15, 1) + " per m.r.d., " +
                  BaseName(files.front()) + " " + core::FloatToStrF(m1, FloatFormat::Fixed, 15, 1) +
                  ": " + BaseName(files.back()) + " was scaled by " +
                  core::FloatToStrF(scale, FloatFormat::Fixed, 15, 4) + " before it was " + what +
                  " " + BaseName(files.front()) + ".");
    }
    return true;
}

// An empty list returns false without a message, leaving the display as it was.
bool TPFMainForm::LoadPoleFigures(const std::vector<std::string>& files, int index) {
    if (files.empty()) return false;
    // Every file is read and checked before anything on display changes.
    std::vector<EPFContents> contents;
    for (const std::string& name : files) {
        // Each file is appended before its check so that c refers to it. The first file that fails
        // stops the loop with its own error, and the files after it are not read.
        contents.push_back(ReadEPFContents(name));
        const EPFContents& c = contents.back();
        if (!c.Ok()) {
            Ui().Error(c.Error);
            return false;
        }
        if (index > static_cast<int>(c.PoleFigures.size())) {
            Ui().Error("Cannot read pole figure " + std::to_string(index) + " of " + name +
                       ": the file holds " + std::to_string(c.PoleFigures.size()) + ".");
            return false;
        }
    }
    Extended scale = 1;
    if (contents.size() >= 2 && !CheckCombination(files, contents, index, scale)) return false;
    // Every file is stored at the resolution chosen now. Each StorePoleFigure refills Data.Raw, so
    // after the loop Data.Raw holds the last file.
    const Extended rho = PlotResolution();
    for (std::size_t f = 0; f < contents.size(); ++f) {
        StorePoleFigure(contents[f].PoleFigures[index - 1], Data, rho);
        // FirstPF must be copied right after the first store, before the next file overwrites
        // Data.Raw. With three or more files, the middle ones are read and checked but take no
        // part.
        if (f == 0) Data.FirstPF = Data.Raw.RawPF;
    }
    if (contents.size() >= 2) {
        // Only where both were measured is their combination.
        const EPFPoleFigure& first = contents.front().PoleFigures[index - 1];
        // Coverage is combined point by point with min, so each point keeps the smaller of the two
        // files' coverage values.
        const RawArray firstCoverage = first.Coverage();
        for (int i = 1; i <= RawPFCount; ++i)
            Data.Raw.Coverage[i] = std::min(Data.Raw.Coverage[i], firstCoverage[i]);
        if (AddBtn.Checked()) {
            // The last file is multiplied by CheckCombination's scale before the addition, so both
            // are in the first file's intensity per m.r.d.; scale is 1 when no rescaling was
            // needed.
            for (int i = 1; i <= RawPFCount; ++i)
                Data.Raw.RawPF[i] *= scale;
            AddPoleFigures(Data.Raw.RawPF, Data.FirstPF);
        } else {
            const EPFPoleFigure& last = contents.back().PoleFigures[index - 1];
            const Extended m1 = PoleFigureMean(first.Values, firstCoverage),
                           m2 = PoleFigureMean(last.Values, last.Coverage());
            SubtractPoleFigures(Data.Raw.RawPF, Data.FirstPF, m1, m2);
            Data.Difference = true;
        }
        // The plot grid is rebuilt from the combined raw data and coverage at the same resolution
        // rho.
        RebuildPlotGrid(Data, Data.Raw.RawPF, Data.Raw.Coverage, rho);
    }
    // combined_ is 0 for a single file, else '+' or '-' according to the radio button as it stood
    // when the files were combined.
    combined_ = contents.size() < 2 ? 0 : AddBtn.Checked() ? '+' : '-';
    FileList = files;
    source_ = contents.front();
    PoleFigureIndex = index;
    // The figure list always describes the first file and is hidden when that file holds only one
    // figure.
    const auto& first = contents.front().PoleFigures;
    poleFigureCount_ = static_cast<int>(first.size());
    std::vector<std::string> items;
    for (std::size_t k = 0; k < first.size(); ++k)
        items.push_back(PoleFigureItem(static_cast<int>(k) + 1, first[k]));
    PoleFigureBox.SetItems(items);
    PoleFigureBox.SetItemIndex(index - 1);
    PoleFigureBox.SetVisible(items.size() > 1);
    PoleFigureLabel.SetVisible(items.size() > 1);
    // A new pole figure is shown whole and untouched, whatever region the last one
    // was zoomed to and whatever angles it was turned by.
    Data.Plot().AutoX = Data.Plot().AutoY = true;
    // Angles and zoom are reset before the redraw so the new figure is drawn untouched.
    // ForgetHistory comes after and leaves nothing unsaved, which a combination then overrides
    // with NeverSaved.
    ResetAngles();
    RedrawPlot();
    ForgetHistory();
    // A sum or difference exists only here until it is saved.
    if (contents.size() >= 2) savedDepth_ = NeverSaved;
    sourceText_.clear();
    // SourceUnchangedOrAgreed compares against this text, and SavePoleFigure refreshes it after
    // writing into the file.
    ReadWholeFile(files.front(), sourceText_, std::string::npos);
    return true;
}

void TPFMainForm::LoadFileFromCmdLn(const std::vector<std::string>& args) {
    std::error_code ec;
    CommandLineFiles.clear();
    // A file named on the command line that is not opened is reported by name and
    // reason (a file that does not read is reported by LoadPoleFigures).
    for (const std::string& arg : args) {
        // Passing ec keeps these queries from throwing; a path that cannot be examined is reported
        // as not a file or as missing.
        if (!std::filesystem::is_regular_file(arg, ec)) {
            Ui().Error("Cannot open " + arg + ": " +
                       (std::filesystem::exists(arg, ec) ? "it is not a file."
                                                         : "there is no such file."));
            continue;
        }
        // The open dialog starts in the folder of the last argument that is a regular file,
        // whether or not its extension is accepted.
        OpenDialog1.InitialDir = std::filesystem::path(arg).parent_path().string();
        if (CommandLineExtension(arg))
            CommandLineFiles.push_back(arg);
        else
            Ui().Error("Cannot open " + arg +
                       ": a pole figure file named on the command line ends in .epf, .EPF or "
                       ".cpf.");
    }
    // The files form a list to choose from; the first that reads is shown.
    std::vector<std::string> names;
    for (const std::string& f : CommandLineFiles)
        names.push_back(BaseName(f));
    FileBox.SetItems(names);
    FileBox.SetVisible(names.size() > 1);
    FileLabel.SetVisible(names.size() > 1);
    // Files are tried in order, and a file that fails reports its own error before the next is
    // tried. If none loads, this loop selects no entry.
    for (std::size_t k = 0; k < CommandLineFiles.size(); ++k)
        if (LoadPoleFigures({CommandLineFiles[k]}, 1)) {
            FileBox.SetItemIndex(static_cast<int>(k));
            break;
        }
}

void TPFMainForm::FileBoxChange() {
    const int k = FileBox.ItemIndex();
    if (k < 0 || k >= static_cast<int>(CommandLineFiles.size())) return;
    // When the user keeps the unsaved changes or the file fails to load, the box goes back to the
    // file on display. It shows no entry when that file is not in the command-line list, as with
    // one chosen in the open dialog.
    if (!MayDiscardChanges() || !LoadPoleFigures({CommandLineFiles[k]}, 1)) {
        const auto shown = std::find(CommandLineFiles.begin(), CommandLineFiles.end(),
                                     FileList.empty() ? std::string() : FileList.front());
        FileBox.SetItemIndex(shown == CommandLineFiles.end()
                                 ? -1
                                 : static_cast<int>(shown - CommandLineFiles.begin()));
    }
}

void TPFMainForm::OpenButtonClick() {
    // Unsaved changes are checked before the dialog opens, so a refusal never shows it.
    if (!MayDiscardChanges() || !OpenDialog1.Execute()) return;
    // Several files chosen together are combined by LoadPoleFigures. The dialog's folder is
    // remembered even when loading then fails.
    const std::vector<std::string> files = OpenDialog1.Files;
    if (!files.empty())
        OpenDialog1.InitialDir = std::filesystem::path(files.front()).parent_path().string();
    LoadPoleFigures(files, 1);
}

void TPFMainForm::ReloadButtonClick() {
    if (FileList.empty() || !MayDiscardChanges()) return;
    // Only the first file is read again, at the same figure index, so a sum or difference is
    // replaced by that file alone.
    LoadPoleFigures({FileList.front()}, PoleFigureIndex);
}

void TPFMainForm::PoleFigureBoxChange() {
    // With no selection ItemIndex is -1, so k = 0, which is ignored.
    const int k = PoleFigureBox.ItemIndex() + 1;
    if (FileList.empty() || k < 1) return;
    if (!MayDiscardChanges() || !LoadPoleFigures({FileList.front()}, k))
        PoleFigureBox.SetItemIndex(PoleFigureIndex - 1);
}

std::string TPFMainForm::ProposedSaveName() const {
    // stem drops both the folder and the extension. For example, "data/popla.epf" with reflection
    // "110" gives "popla_110.epf", and with no reflection "popla_saved.epf".
    const std::filesystem::path source(FileList.front());
    std::string hkl;
    if (PoleFigureIndex >= 1 && PoleFigureIndex <= static_cast<int>(source_.PoleFigures.size()))
        hkl = HeaderReflection(source_.PoleFigures[PoleFigureIndex - 1].Header);
    std::string ext = source.extension().string();
    if (ext.empty()) ext = ".epf";
    return source.stem().string() + "_" + (hkl.empty() ? std::string("saved") : hkl) + ext;
}

bool TPFMainForm::MayReplace(const std::string& chosen, const std::string& target) {
    // The chooser asked about the name as chosen; a name we complete is asked here.
    std::error_code ec;
    // A target that does not exist, or cannot be checked, needs no question. A question here
    // defaults to No.
    if (target == chosen || !std::filesystem::exists(target, ec)) return true;
    return Ui().AskYesNo(BaseName(target) + " already exists. Do you want to replace it?",
                         forms::Answer::No) == forms::Answer::Yes;
}

bool TPFMainForm::SourceUnchangedOrAgreed(const std::string& target) {
    std::error_code ec;
    // equivalent compares the files themselves, so another spelling of the same path still counts.
    // If either path cannot be resolved, as with a new target, ec is set, false results and the
    // save goes on.
    if (FileList.empty() || !std::filesystem::equivalent(target, FileList.front(), ec)) return true;
    // A save into the file on display writes its other figures as they were read: if
    // another program changed the file since, its changes would be lost without a word.
    std::string now;
    ReadWholeFile(target, now, std::string::npos);
    // The whole text is compared byte for byte, so any change triggers the question, whose default
    // answer is No.
    if (now == sourceText_) return true;
    return Ui().AskYesNo(BaseName(target) +
                             " was changed on disk since it was read. Replace it with the pole "
                             "figures as they were read and the one shown?",
                         forms::Answer::No) == forms::Answer::Yes;
}

std::string TPFMainForm::SavePoleFigure(const std::string& name) {
    // This is the completed name that MayReplace and SourceUnchangedOrAgreed were asked about in
    // SaveButtonClick.
    const std::string target = PoleFigureTarget(name);
    const int total = static_cast<int>(source_.PoleFigures.size());
    // known is false when PoleFigureIndex names no figure of source_; then no title or header of
    // the source is reused.
    const bool known = PoleFigureIndex >= 1 && PoleFigureIndex <= total;
    // A difference is saved with its title marked, so that it is read back as one.
    const std::string title = Data.Difference ? PlotLabel() + std::string(DifferenceMark)
                              : known         ? source_.PoleFigures[PoleFigureIndex - 1].Title
                                              : "Using " + PlotLabel();
    std::error_code ec;
    if (known && std::filesystem::equivalent(target, FileList.front(), ec)) {
        const std::string error =
            WritePoleFigureInto(target, source_, PoleFigureIndex, title, ShownFigure());
        if (error.empty()) {
            // After a successful write, source_ and sourceText_ follow the file on disk, so the
            // next save compares against what was just written. A failed read-back keeps the old
            // source_.
            if (EPFContents back = ReadEPFContents(target); back.Ok()) source_ = std::move(back);
            sourceText_.clear();
            ReadWholeFile(target, sourceText_, std::string::npos);
        }
        return error;
    }
    // Saved to any other file, the shown figure is written alone, with its source header when
    // known, else PoleFigureHeader.
    const std::string header =
        known ? source_.PoleFigures[PoleFigureIndex - 1].Header : std::string(PoleFigureHeader);
    return WritePoleFigureFile(target, title, ShownFigure(), header);
}

void TPFMainForm::SaveButtonClick() {
    if (!Loaded()) {
        Ui().Inform("There is no pole figure to save.");
        return;
    }
    SaveDialog1.FileName = ProposedSaveName();
    if (!SaveDialog1.Execute()) return;
    const std::string name = SaveDialog1.FileName;
    // Filter 2 is the misorientation export, which writes the plot grid with the MisAngEdit text.
    // Every other filter saves the pole figure.
    const bool figure = SaveDialog1.FilterIndex != 2;
    // Both checks run on the completed target before anything is written, and a refusal in either
    // ends the save without a message.
    if (figure && (!MayReplace(name, PoleFigureTarget(name)) ||
                   !SourceUnchangedOrAgreed(PoleFigureTarget(name))))
        return;
    std::string error;
    if (!figure)
        error = WriteMisorientationFile(name, Data.Grid, MisAngEdit.Text());
    else
        error = SavePoleFigure(name);
    if (!error.empty()) {
        Ui().Error(error);
        return;
    }
    // Only a pole figure save marks the figure as saved; a misorientation export leaves Modified()
    // unchanged.
    if (figure) MarkSaved();
}

} // namespace kelvara::tarnwick
