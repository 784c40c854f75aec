/*
 * Binds the plotter window's script commands to one form. AddTarnwickCommands registers one lambda
 * per command word. Each lambda holds the form, and the runner where it writes output, by
 * reference, so both must outlive every run of those commands. Each handler reads its arguments
 * from the ScriptLine in order, checks them, and then drives the form through its User* entry
 * points, as a user would. Bad input raises ScriptError with code 2, and PlotSummary and
 * PaintToFile also serve callers outside the script.
 */
#include "tarnwick/tarnwick_script.hpp"

#include <algorithm>
#include <cctype>

#include "tarnwick/file_access.hpp"
#include "tarnwick/plot_drawing.hpp"

namespace kelvara::tarnwick {

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// X and Y come first, then any number of modifier words in any order and case. A repeated modifier
// is harmless, and when several button words are given the last one wins.
forms::MouseEvent ReadMouse(forms::ScriptLine& line) {
    forms::MouseEvent m;
    m.X = line.Integer("x");
    m.Y = line.Integer("y");
    while (!line.AtEnd()) {
        const std::string w = Lower(line.Word("modifier"));
        if (w == "left")
            m.Button = forms::MouseButton::Left;
        else if (w == "right")
            m.Button = forms::MouseButton::Right;
        else if (w == "middle")
            m.Button = forms::MouseButton::Middle;
        else if (w == "ctrl")
            m.Ctrl = true;
        else if (w == "shift")
            m.Shift = true;
        else if (w == "alt")
            m.Alt = true;
        else
            throw forms::ScriptError(2, "unknown mouse modifier " + w);
    }
    return m;
}

void Resize(forms::ScriptLine& line, TPFMainForm& form) {
    const int w = line.Integer("width"), h = line.Integer("height");
    // Extra words are rejected before the range check, so "resize 20000 1 x" reports the extra
    // word rather than the size.
    line.ExpectEnd();
    if (w < 0 || h < 0 || w > 10000 || h > 10000)
        throw forms::ScriptError(2, "resize takes a size of 0 to 10000 pixels");
    // The script gives the size of the drawing area, so the side panel and top bar are added to
    // reach the window size: "resize 400 300" asks for 400 + SidePanelWidth by 300 + TopBarHeight.
    form.UserResize(w + TPFMainForm::SidePanelWidth, h + TPFMainForm::TopBarHeight);
}

void Paint(forms::ScriptLine& line, TPFMainForm& form, forms::ScriptRunner& runner) {
    const std::string path = line.Text();
    if (path.empty()) throw forms::ScriptError(2, "paint needs a file name");
    const std::string error = PaintToFile(form, path);
    if (!error.empty()) throw forms::ScriptError(2, error);
    runner.Out() << "painted: " << path << '\n';
}

void PickPoleFigure(forms::ScriptLine& line, TPFMainForm& form) {
    const int n = line.Integer("pole figure number");
    line.ExpectEnd();
    const int count = static_cast<int>(form.PoleFigureBox.Items().size());
    if (form.FileList.empty()) throw forms::ScriptError(2, "no pole figure file is open");
    // A file whose box lists zero or one pole figure still accepts 1 and selects nothing. With a
    // count of 3, n = 4 reports "holds 3 pole figure(s), not 4".
    if (n < 1 || n > std::max(count, 1))
        throw forms::ScriptError(2, "the file holds " + std::to_string(std::max(count, 1)) +
                                        " pole figure(s), not " + std::to_string(n));
    // The box counts from zero, and the script counts from one.
    if (count > 1) form.PoleFigureBox.UserSelect(n - 1);
}

void Mouse(forms::ScriptLine& line, TPFMainForm& form) {
    // The action word comes before the coordinates. An unknown action is reported only after the
    // coordinates and modifiers have parsed.
    const std::string action = Lower(line.Word("down, move or up"));
    const forms::MouseEvent m = ReadMouse(line);
    if (action == "down")
        form.PaintBox2.UserMouseDown(m);
    else if (action == "move")
        form.PaintBox2.UserMouseMove(m);
    else if (action == "up")
        form.PaintBox2.UserMouseUp(m);
    else
        throw forms::ScriptError(2, "mouse takes down, move or up, not " + action);
}

// contours LEVEL... : the contour levels typed into their field and applied (none
// without levels).
void Contours(forms::ScriptLine& line, TPFMainForm& form) {
    // Levels are joined with single spaces and not checked here; the field parses them when Enter
    // is pressed. With no words an empty text is typed, which leaves no contour levels.
    std::string levels;
    while (!line.AtEnd()) {
        if (!levels.empty()) levels += ' ';
        levels += line.Word("level");
    }
    form.ContourEdit.UserType(levels);
    form.ContourEdit.UserKey({forms::Key::Enter});
}

void Drag(forms::ScriptLine& line, TPFMainForm& form) {
    forms::MouseEvent m;
    m.Ctrl = true;
    m.X = line.Integer("x1");
    m.Y = line.Integer("y1");
    const int x2 = line.Integer("x2"), y2 = line.Integer("y2");
    line.ExpectEnd();
    // This sends one down at the start, a single move to the end and an up at the end, all with
    // Ctrl held. The move and the up share the end point.
    form.PaintBox2.UserMouseDown(m);
    m.X = x2;
    m.Y = y2;
    form.PaintBox2.UserMouseMove(m);
    form.PaintBox2.UserMouseUp(m);
}

} // namespace

std::string PlotSummary(const TPFMainForm& form) {
    const PlotterData& d = form.Data;
    // Before any record is read the summary is just "plot: empty", with no label or point count.
    if (d.RecordCount < 1) return "plot: empty";
    return "plot: " + form.PlotLabel() + ", " + std::to_string(d.Plot().NPTS[1]) + " of " +
           std::to_string(d.Grid.GridCount) + " points, " + MaxMinText(d.Plot()) + ", " +
           (form.RestrictedView() ? "restricted view" : "full view");
}

std::string PaintToFile(TPFMainForm& form, const std::string& path) {
    return form.Ui().WritePicture(form.CurrentPicture(), path);
}

void AddTarnwickCommands(forms::ScriptRunner& runner, TPFMainForm& form) {
    runner.AddCommand("resize", [&form](forms::ScriptLine& line) { Resize(line, form); });
    runner.AddCommand("paint",
                      [&form, &runner](forms::ScriptLine& line) { Paint(line, form, runner); });
    runner.AddCommand("polefigure",
                      [&form](forms::ScriptLine& line) { PickPoleFigure(line, form); });
    runner.AddCommand("mouse", [&form](forms::ScriptLine& line) { Mouse(line, form); });
    runner.AddCommand("drag", [&form](forms::ScriptLine& line) { Drag(line, form); });
    runner.AddCommand("contours", [&form](forms::ScriptLine& line) { Contours(line, form); });
    runner.AddCommand("plot", [&form, &runner](forms::ScriptLine& line) {
        // plot takes no arguments, and any extra word is an error.
        line.ExpectEnd();
        runner.Out() << PlotSummary(form) << '\n';
    });
}

} // namespace kelvara::tarnwick
