// What the ODF and grain-list readers report, and the questions they may ask. The
// readers sit below the window, so a question is a callback that the window answers
// with its message boxes (or a script with its queued answers).
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/declare.hpp"

namespace kelvara::texture {

inline constexpr const char* ODFNotReadMessage = "ODF NOT read. Check file and type!";

// status 0: success. Otherwise 1, or the 1-based position in the field that did not
// convert; message is then the text to show, detail names a file that could not be
// opened (empty otherwise) and reason says in words why the file was refused (the
// line and what it lacks; empty when the file could not be opened).
struct ODFReadResult {
    Integer status = 1;
    std::string message = ODFNotReadMessage;
    std::string detail;
    std::string reason;

    bool Succeeded() const { return status == 0; }
    static ODFReadResult Success() { return {0, "", "", ""}; }
    static ODFReadResult Failure(Integer status = 1) {
        return {status == 0 ? 1 : status, ODFNotReadMessage, "", ""};
    }
    static ODFReadResult Refused(std::string reason, Integer status = 1) {
        ODFReadResult result = Failure(status);
        result.reason = std::move(reason);
        return result;
    }
    // A file that cannot be opened; detail names it and the system's reason.
    static ODFReadResult CannotOpen(const std::string& fileName);
};

// Answers of a confirmation box; None when no question was asked.
enum class Answer { None, Yes, No, NoToAll };

// A confirmation box with Yes and No; true means Yes.
using YesNoQuestion = std::function<bool(const std::string& text)>;
// A confirmation box with Yes, No and No to All (No to All the default button).
using YesNoAllQuestion = std::function<Answer(const std::string& text)>;

// Methods of completing an ODF from the box its file covered (ExpandODF's mode).
inline constexpr int ExpandModeOperators = 0;
inline constexpr int ExpandModeRules = 1;

} // namespace kelvara::texture
