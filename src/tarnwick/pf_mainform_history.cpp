// The history of the figure on display: every operation of the side panel can be
// undone and redone, and the window knows whether the figure holds changes that were
// not saved, so that opening another figure or closing asks first.
#include "tarnwick/pf_mainform.hpp"

namespace kelvara::tarnwick {

TPFMainForm::FigureState TPFMainForm::CurrentState() const {
    return {Data.Raw.RawPF, Data.Raw.Coverage, PhiAbs, ChiAbs};
}

void TPFMainForm::RestoreState(const FigureState& state) {
    Data.Raw.RawPF = state.RawPF;
    Data.Raw.Coverage = state.Coverage;
    SetAngles(state.PhiAbs, state.ChiAbs, false);
}

void TPFMainForm::Operate(const std::function<bool()>& operation) {
    if (!Loaded()) return;
    FigureState before = CurrentState();
    if (!operation()) return;
    // An operation after undoing below the saved figure leaves it out of reach.
    if (undo_.size() < savedDepth_) savedDepth_ = NeverSaved;
    undo_.push_back(std::move(before));
    redo_.clear();
    FigureChanged();
}

void TPFMainForm::ForgetHistory() {
    undo_.clear();
    redo_.clear();
    savedDepth_ = 0;
    ShowHistory();
}

void TPFMainForm::ShowHistory() {
    UndoButton.SetEnabled(!undo_.empty());
    RedoButton.SetEnabled(!redo_.empty());
}

void TPFMainForm::FigureChanged() {
    ShowHistory();
}

void TPFMainForm::StepHistory(std::vector<FigureState>& from, std::vector<FigureState>& to) {
    if (from.empty()) return;
    to.push_back(CurrentState());
    const FigureState state = std::move(from.back());
    from.pop_back();
    RestoreState(state);
    FigureChanged();
}

void TPFMainForm::UndoButtonClick() {
    StepHistory(undo_, redo_);
}

void TPFMainForm::RedoButtonClick() {
    StepHistory(redo_, undo_);
}

bool TPFMainForm::MayDiscardChanges() {
    if (!Modified() || !Loaded()) return true;
    return Ui().AskYesNo("The pole figure on display has changes that were not saved. Discard "
                         "them?",
                         forms::Answer::No) == forms::Answer::Yes;
}

bool TPFMainForm::FormCloseQuery() {
    return MayDiscardChanges();
}

} // namespace kelvara::tarnwick
