/*
 * Keeps a form's controls both in creation order and by name. It runs handlers so that only the
 * outermost call turns an exception into an error box, while nested calls let the exception travel
 * on. UiAbort is rethrown rather than shown.
 */
#include "forms/form.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "forms/control.hpp"

namespace kelvara::forms {

namespace {

// Turns the exception in flight into an error box.
void ShowEscapedException(UiServices& ui) {
    // Must run inside a catch block: the bare throw rethrows the exception being handled so that
    // it can be sorted by type.
    try {
        throw;
    } catch (const UiAbort&) {
        throw;
    } catch (const std::exception& e) {
        ui.Error(e.what());
    } catch (...) {
        ui.Error("Unknown error");
    }
}

} // namespace

Form::Form(UiServices& ui) : ui_(ui) {}

Form::~Form() = default;

void Form::SetCaption(const std::string& caption) {
    caption_ = caption;
    ++revision_;
}

void Form::SetClientSize(int width, int height) {
    width_ = width;
    height_ = height;
    ++revision_;
}

void Form::UserResize(int width, int height) {
    SetClientSize(width, height);
    if (OnResize) RunHandler(OnResize);
}

void Form::UserClose() {
    if (OnClose) RunHandler(OnClose);
}

Control* Form::FindControl(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void Form::RunHandler(const std::function<void()>& handler) {
    // A nested call adds no catch, so an exception unwinds to the outermost call.
    if (handlerDepth_ > 0) {
        handler();
        return;
    }
    ++handlerDepth_;
    try {
        handler();
    } catch (...) {
        // The depth is reset before the box is shown, so the next handler counts as outermost
        // again, also when UiAbort leaves through here.
        handlerDepth_ = 0;
        ShowEscapedException(ui_);
        return;
    }
    handlerDepth_ = 0;
}

void Form::Register(Control& control) {
    if (control.Name().empty()) throw std::logic_error("a control needs a name");
    // The map is filled first, so a repeated name leaves the creation list unchanged.
    if (!byName_.emplace(control.Name(), &control).second)
        throw std::logic_error("two controls named " + control.Name());
    controls_.push_back(&control);
}

void Form::Unregister(Control& control) {
    byName_.erase(control.Name());
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
}

void RunHandler(UiServices& ui, const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        ShowEscapedException(ui);
    }
}

} // namespace kelvara::forms
