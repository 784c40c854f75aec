// Base of a window's logic: owns the UiServices, keeps its controls by name (for
// the script runner and the Qt layer) and runs every event handler so that no
// exception escapes it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "forms/events.hpp"
#include "forms/ui_services.hpp"

namespace kelvara::forms {

class Control;

class Form {
public:
    explicit Form(UiServices& ui);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    UiServices& Ui() const { return ui_; }

    // Window caption and client size in pixels.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    int ClientWidth() const { return width_; }
    int ClientHeight() const { return height_; }
    // Resizes the window; raises OnResize as a person's resize does.
    void UserResize(int width, int height);
    // Sets the size from code (no event).
    void SetClientSize(int width, int height);

    Event OnResize;
    // The window closes (the program ends).
    Event OnClose;
    void UserClose();

    // Controls in the order they were created.
    const std::vector<Control*>& Controls() const { return controls_; }
    Control* FindControl(std::string_view name) const;
    template <class T> T* FindControlAs(std::string_view name) const {
        return dynamic_cast<T*>(FindControl(name));
    }

    // Shows every change of every control now.
    void Repaint() { ui_.Repaint(); }
    // Counts changes of the form itself (caption, size).
    unsigned long Revision() const { return revision_; }

    // Runs an event handler. In the outermost handler any exception becomes an
    // error box with its message (UiAbort passes through); a handler raised from
    // inside another handler lets the exception travel on to the outer one, so a
    // failure ends the whole chain of events as it does in an event loop.
    void RunHandler(const std::function<void()>& handler);

private:
    friend class Control;
    void Register(Control& control);
    void Unregister(Control& control);

    UiServices& ui_;
    std::string caption_;
    int width_ = 0, height_ = 0;
    int handlerDepth_ = 0;
    unsigned long revision_ = 0;
    std::vector<Control*> controls_;
    std::map<std::string, Control*, std::less<>> byName_;
};

// Runs `handler` and shows any exception that leaves it as an error box
// (UiAbort passes through). For code outside a Form that calls window logic.
void RunHandler(UiServices& ui, const std::function<void()>& handler);

} // namespace kelvara::forms
