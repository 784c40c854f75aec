/*
 * Answers a script's UI boxes from two queues and writes each box to the output stream. Ask takes
 * the front of answers_ and ChooseFile the front of files_. ChooseFile may call Ask for a replace
 * question, which then takes the next queued answer. Invalid queued input throws UiAbort. Setting
 * clipboard text clears the picture and the reverse. StopRequested counts a repaint on each call
 * and uses up one queued stop.
 */
#include "forms/batch_ui_services.hpp"

#include <algorithm>
#include <filesystem>

namespace kelvara::forms {

namespace {

// Joins the answer words with ", " for the UiAbort message, e.g. "Yes, No".
std::string ButtonList(const std::vector<Answer>& buttons) {
    std::string list;
    for (Answer b : buttons) {
        if (!list.empty()) list += ", ";
        list += AnswerWord(b);
    }
    return list;
}

// An empty title falls back to the chooser's direction, used in the output line and in errors.
std::string ChooserTitle(const FileChooserRequest& request) {
    if (!request.Title.empty()) return request.Title;
    return request.Save ? "Save" : "Open";
}

std::string JoinPaths(const std::vector<std::string>& paths) {
    std::string joined;
    for (const auto& p : paths) {
        if (!joined.empty()) joined += " | ";
        joined += p;
    }
    return joined;
}

} // namespace

BatchUiServices::BatchUiServices(std::ostream& out) : out_(out) {}

void BatchUiServices::ShowMessage(MessageKind, const std::string& text) {
    out_ << "message: " << text << '\n';
}

Answer BatchUiServices::Ask(MessageKind, const std::string& text,
                            const std::vector<Answer>& buttons, Answer defaultButton) {
    Answer answer = defaultButton;
    // With nothing queued, the default button is taken and nothing can throw.
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
        // The mismatched answer is still written before the throw, so the output shows which
        // question ended the run.
        if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
            out_ << "question: " << text << " -> " << AnswerWord(answer) << '\n';
            throw UiAbort(std::string("answer \"") + AnswerWord(answer) +
                          "\" is not a button of the question \"" + text + "\" (" +
                          ButtonList(buttons) + ")");
        }
    }
    out_ << "question: " << text << " -> " << AnswerWord(answer) << '\n';
    return answer;
}

FileChooserResult BatchUiServices::ChooseFile(const FileChooserRequest& request) {
    FileChooserResult result;
    result.FilterIndex = request.FilterIndex;
    const std::string title = ChooserTitle(request);
    // A queued Cancel entry is used up; an empty queue cancels without using anything. FilterIndex
    // stays the request's.
    if (files_.empty() || files_.front().Cancel) {
        if (!files_.empty()) files_.pop_front();
        out_ << "chooser: " << title << " -> cancel\n";
        return result;
    }
    QueuedFile file = files_.front();
    files_.pop_front();
    // The entry is already popped, so a throw below still uses it up.
    if (file.Paths.size() > 1 && !request.MultiSelect)
        throw UiAbort("the chooser \"" + title + "\" takes a single file");
    // 0 keeps the request's kind; any other value must lie in 1..Filters.size(), so 3 with two
    // filters aborts.
    if (file.FilterIndex != 0) {
        if (file.FilterIndex < 1 || file.FilterIndex > static_cast<int>(request.Filters.size()))
            throw UiAbort("the chooser \"" + title + "\" has no kind of file " +
                          std::to_string(file.FilterIndex));
        result.FilterIndex = file.FilterIndex;
    }
    // The error_code forms do not throw; a failed check reads as a missing file.
    std::error_code ec;
    for (const auto& path : file.Paths) {
        if (request.MustExist && !std::filesystem::is_regular_file(path, ec))
            throw UiAbort("the chooser \"" + title + "\" takes existing files only: " + path);
    }
    // Only the first path is checked. Ask here defaults to No when no answer is queued.
    if (request.Save && request.OverwritePrompt && std::filesystem::exists(file.Paths[0], ec)) {
        Answer replace =
            Ask(MessageKind::Warning, file.Paths[0] + " already exists. Do you want to replace it?",
                {Answer::Yes, Answer::No}, Answer::No);
        // Declining returns Accepted false, like a cancelled chooser, though the file entry is
        // used up.
        if (replace != Answer::Yes) {
            out_ << "chooser: " << title << " -> cancel\n";
            return result;
        }
    }
    out_ << "chooser: " << title << " -> " << JoinPaths(file.Paths) << '\n';
    result.Accepted = true;
    result.Files = file.Paths;
    return result;
}

// Clearing the picture keeps ClipboardSvg and ClipboardPng from showing content older than this
// text.
void BatchUiServices::SetClipboardText(const std::string& text) {
    clipboardText_ = text;
    clipboardSvg_.clear();
    clipboardPng_.clear();
}

void BatchUiServices::SetClipboardPicture(const std::string& svg,
                                          const std::vector<unsigned char>& png) {
    clipboardText_.clear();
    clipboardSvg_ = svg;
    clipboardPng_ = png;
}

bool BatchUiServices::StopRequested() {
    Repaint();
    // Every check counts as a repaint, even when no stop is queued.
    if (stops_ == 0) return false;
    --stops_;
    // endl flushes, so "stopped" reaches the output at once.
    out_ << "stopped" << std::endl;
    return true;
}

} // namespace kelvara::forms
