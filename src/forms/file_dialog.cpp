/*
 * Copies the dialog's settings into a request for the form's UiServices and, when the user
 * accepts, copies the chosen files back.
 */
#include "forms/file_dialog.hpp"

#include "forms/form.hpp"

namespace kelvara::forms {

FileDialog::FileDialog(Form& owner, Kind kind) : owner_(owner), kind_(kind) {}

bool FileDialog::Execute() {
    FileChooserRequest request;
    request.Save = kind_ == Kind::Save;
    request.Title = Title;
    request.Filters = Filters;
    request.FilterIndex = FilterIndex;
    request.FileName = FileName;
    request.InitialDir = InitialDir;
    // Multiple selection and must-exist apply only to an open dialog, and the overwrite prompt
    // only to a save dialog.
    request.MultiSelect = MultiSelect && !request.Save;
    request.MustExist = MustExist && !request.Save;
    request.OverwritePrompt = OverwritePrompt && request.Save;
    FileChooserResult result = owner_.Ui().ChooseFile(request);
    // An accepted result with no files is treated like a cancel.
    if (!result.Accepted || result.Files.empty()) return false;
    Files = result.Files;
    FileName = Files.front();
    FilterIndex = result.FilterIndex;
    return true;
}

} // namespace kelvara::forms
