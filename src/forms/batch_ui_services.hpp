// UiServices without a display, for scripts: every box is written to the output
// ("message: TEXT", "question: TEXT -> ANSWER", "chooser: TITLE -> PATH") and
// answered from the queues that the script fills with `answer` and `file`.
#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "forms/ui_services.hpp"

namespace kelvara::forms {

// The queued answer to the next file chooser.
struct QueuedFile {
    bool Cancel = false;
    std::vector<std::string> Paths;
    int FilterIndex = 0; // 1-based kind; 0 keeps the chooser's own
};

class BatchUiServices : public UiServices {
public:
    explicit BatchUiServices(std::ostream& out);

    void QueueAnswer(Answer answer) { answers_.push_back(answer); }
    void QueueFile(const QueuedFile& file) { files_.push_back(file); }
    std::size_t PendingAnswers() const { return answers_.size(); }
    std::size_t PendingFiles() const { return files_.size(); }

    // A box with a single OK button takes no queued answer.
    void ShowMessage(MessageKind kind, const std::string& text) override;
    // Takes the first queued answer, else the default button. A queued answer
    // that is not one of the box's buttons ends the run (UiAbort).
    Answer Ask(MessageKind kind, const std::string& text, const std::vector<Answer>& buttons,
               Answer defaultButton) override;
    // Takes the first queued file answer; with none the chooser is cancelled.
    // A path that an open chooser needs to exist and does not, several paths
    // where one is allowed, or a kind outside the list end the run (UiAbort).
    // A save chooser that asks before replacing asks a question when the file
    // exists; No (its default) cancels the chooser.
    FileChooserResult ChooseFile(const FileChooserRequest& request) override;

    std::string ClipboardText() override { return clipboardText_; }
    void SetClipboardText(const std::string& text) override;
    void SetClipboardPicture(const std::string& svg,
                             const std::vector<unsigned char>& png) override;
    const std::string& ClipboardSvg() const { return clipboardSvg_; }
    const std::vector<unsigned char>& ClipboardPng() const { return clipboardPng_; }

    void Repaint() override { ++repaints_; }
    int RepaintCount() const { return repaints_; }

    // The next long command that may be stopped is stopped at its first progress report.
    void QueueStop() { ++stops_; }
    // Repaints; true (written as "stopped") when a stop is queued, which it takes.
    bool StopRequested() override;

private:
    std::ostream& out_;
    std::deque<Answer> answers_;
    std::deque<QueuedFile> files_;
    std::string clipboardText_;
    std::string clipboardSvg_;
    std::vector<unsigned char> clipboardPng_;
    int repaints_ = 0;
    int stops_ = 0;
};

} // namespace kelvara::forms
