// What the window logic asks of its surroundings: modal message and question
// boxes, file choosers, the clipboard and repainting. The Qt layer implements it
// with real dialogs; batch mode answers from a script's queued answers.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "forms/picture.hpp"

namespace kelvara::forms {

enum class MessageKind { Information, Warning, Error, Confirmation };

// The buttons of a box, and the one that was pressed.
enum class Answer { Ok, Cancel, Yes, No, NoToAll };

// Lower-case word of an answer as scripts write it: "ok", "cancel", "yes", "no",
// "notoall".
const char* AnswerWord(Answer answer);
// The answer of a word (case-insensitive); false for an unknown word.
bool AnswerFromWord(const std::string& word, Answer& answer);

// One entry of a chooser's list of file kinds: "Worksheet data", "*.tsd" (several
// patterns separated by ';').
struct FileFilter {
    std::string Description;
    std::string Pattern;
    bool operator==(const FileFilter&) const = default;
};

// Splits a filter text "worksheet data|*.tsd|any|*.*" into its entries; a
// trailing '|' and a description without pattern are tolerated.
std::vector<FileFilter> ParseFilterText(const std::string& text);

struct FileChooserRequest {
    bool Save = false;               // save chooser (else open chooser)
    std::string Title;               // empty: the platform's "Open" / "Save"
    std::vector<FileFilter> Filters; // kinds of file offered
    int FilterIndex = 1;             // 1-based kind selected when the chooser opens
    std::string FileName;            // proposed name
    std::string InitialDir;          // folder shown first; empty: current folder
    bool MultiSelect = false;        // open chooser: several files may be chosen
    bool MustExist = false;          // open chooser: only existing files
    bool OverwritePrompt = false;    // save chooser: ask before replacing a file
};

struct FileChooserResult {
    bool Accepted = false;          // false: the user cancelled
    std::vector<std::string> Files; // chosen path(s), in the user's order
    int FilterIndex = 1;            // 1-based kind selected when the chooser closed
};

// Thrown by a UiServices implementation to end the whole run (a script whose
// queued answer does not fit the box). Handlers never turn it into a message box.
class UiAbort : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UiServices {
public:
    virtual ~UiServices() = default;

    // Modal box with a single OK button.
    virtual void ShowMessage(MessageKind kind, const std::string& text) = 0;
    // Modal box with the given buttons; `defaultButton` is the one Enter presses.
    virtual Answer Ask(MessageKind kind, const std::string& text,
                       const std::vector<Answer>& buttons, Answer defaultButton) = 0;
    virtual FileChooserResult ChooseFile(const FileChooserRequest& request) = 0;

    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // A picture as vector graphics (SVG document) and as a bitmap (PNG bytes).
    virtual void SetClipboardPicture(const std::string& svg,
                                     const std::vector<unsigned char>& png) = 0;

    // Shows every change of the controls now, in the middle of a long loop,
    // without handling other events.
    virtual void Repaint() = 0;

    // A long command that the user may stop. While it runs, StopRequested shows every
    // change of the controls like Repaint, takes the user's request to stop (the Qt
    // window: its Stop button in the status bar or the Esc key; nothing else of the
    // window answers meanwhile) and tells whether there was one. Use StoppableCommand.
    virtual void BeginStoppable() {}
    virtual bool StopRequested() {
        Repaint();
        return false;
    }
    virtual void EndStoppable() {}

    // Pictures: the renderer is set by the program (the Qt layer); without one,
    // writing or copying a picture says so.
    void SetPictureRenderer(PictureRenderer* renderer) { renderer_ = renderer; }
    PictureRenderer* Renderer() const { return renderer_; }
    // Writes the picture as PNG, or SVG or PDF for a path ending in ".svg" or ".pdf"
    // (any case), through a replacing write. Returns an empty text or why nothing was
    // written.
    std::string WritePicture(const Picture& picture, const std::string& path);
    // Puts the picture on the clipboard as SVG and PNG; false without a renderer. A
    // toolkit may hand its clipboard the image itself instead of PNG bytes.
    virtual bool CopyPicture(const Picture& picture);

    // The usual boxes.
    void Inform(const std::string& text) { ShowMessage(MessageKind::Information, text); }
    void Warn(const std::string& text) { ShowMessage(MessageKind::Warning, text); }
    void Error(const std::string& text) { ShowMessage(MessageKind::Error, text); }
    // Confirmation with Yes and No; Yes is the default button.
    Answer AskYesNo(const std::string& text, Answer defaultButton = Answer::Yes);
    // Confirmation with Yes, No and No to All; No to All is the default button.
    Answer AskYesNoNoToAll(const std::string& text, Answer defaultButton = Answer::NoToAll);
    // A box of the given kind with OK and Cancel; OK is the default button.
    Answer AskOkCancel(MessageKind kind, const std::string& text,
                       Answer defaultButton = Answer::Ok);

private:
    PictureRenderer* renderer_ = nullptr;
};

// BeginStoppable for its lifetime, EndStoppable however the command ends.
class StoppableCommand {
public:
    explicit StoppableCommand(UiServices& ui) : ui_(ui) { ui_.BeginStoppable(); }
    ~StoppableCommand() { ui_.EndStoppable(); }
    StoppableCommand(const StoppableCommand&) = delete;
    StoppableCommand& operator=(const StoppableCommand&) = delete;
    bool StopRequested() { return ui_.StopRequested(); }

private:
    UiServices& ui_;
};

} // namespace kelvara::forms
