/*
 * Supplies the answer words and their parsing, the splitting of chooser filter texts, the three
 * fixed-button question boxes and picture output. AnswerWord and AnswerFromWord share one table,
 * so a word parses exactly when it matches some answer's word. The question boxes only choose
 * buttons and pass everything to the implementation's Ask. WritePicture and CopyPicture depend on
 * a renderer set earlier through SetPictureRenderer and report failure without one.
 */
#include "forms/ui_services.hpp"

#include "files/replace_file.hpp"

#include <cctype>

namespace kelvara::forms {

const char* AnswerWord(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return "ok";
    case Answer::Cancel:
        return "cancel";
    case Answer::Yes:
        return "yes";
    case Answer::No:
        return "no";
    case Answer::NoToAll:
        return "notoall";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

bool AnswerFromWord(const std::string& word, Answer& answer) {
    // Each character goes through unsigned char so that tolower gets a valid argument, then "YES"
    // becomes "yes" and matches Answer::Yes; on no match `answer` is left untouched.
    std::string lower;
    for (char c : word)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (Answer a : {Answer::Ok, Answer::Cancel, Answer::Yes, Answer::No, Answer::NoToAll}) {
        if (lower == AnswerWord(a)) {
            answer = a;
            return true;
        }
    }
    return false;
}

std::vector<FileFilter> ParseFilterText(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    // A trailing '|' moves start to size(), where find gives npos and no empty part is added:
    // "a|*.a|" gives "a", "*.a". Empty parts between two bars are kept: "a||b" gives "a", "", "b".
    while (start <= text.size()) {
        auto bar = text.find('|', start);
        if (bar == std::string::npos) {
            if (start < text.size()) parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    // Even parts are descriptions and odd parts patterns; an odd count leaves the last description
    // without a pattern, and it gets "*": "any" gives {"any", "*"}.
    for (std::size_t i = 0; i < parts.size(); i += 2)
        filters.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string("*")});
    return filters;
}

Answer UiServices::AskYesNo(const std::string& text, Answer defaultButton) {
    return Ask(MessageKind::Confirmation, text, {Answer::Yes, Answer::No}, defaultButton);
}

Answer UiServices::AskYesNoNoToAll(const std::string& text, Answer defaultButton) {
    return Ask(MessageKind::Confirmation, text, {Answer::Yes, Answer::No, Answer::NoToAll},
               defaultButton);
}

Answer UiServices::AskOkCancel(MessageKind kind, const std::string& text, Answer defaultButton) {
    return Ask(kind, text, {Answer::Ok, Answer::Cancel}, defaultButton);
}

namespace {

// The last four characters of a path in lower case (".svg", ".pdf").
std::string Tail(const std::string& path) {
    // A path shorter than four characters has no tail and is written as PNG.
    if (path.size() < 4) return {};
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail;
}

} // namespace

std::string UiServices::WritePicture(const Picture& picture, const std::string& path) {
    if (!renderer_) return "Cannot write " + path + ": this program has no picture renderer.";
    const std::string tail = Tail(path);
    // Any tail other than ".svg" or ".pdf", including none, renders PNG.
    const std::string content = tail == ".svg"   ? renderer_->Svg(picture)
                                : tail == ".pdf" ? renderer_->Pdf(picture)
                                                 : renderer_->Png(picture);
    // An empty rendering is taken as a failure, and no file is touched.
    if (content.empty()) return "Cannot write " + path + ": the picture could not be rendered.";
    std::string error;
    // The message filled in by ReplaceFileContents is returned unchanged.
    if (!files::ReplaceFileContents(path, content, error)) return error;
    return {};
}

bool UiServices::CopyPicture(const Picture& picture) {
    if (!renderer_) return false;
    const std::string png = renderer_->Png(picture);
    // The PNG bytes are copied from the string into the byte vector; the result is true whenever a
    // renderer exists.
    SetClipboardPicture(renderer_->Svg(picture),
                        std::vector<unsigned char>(png.begin(), png.end()));
    return true;
}

} // namespace kelvara::forms
