// Clipboard text pasted into a grid of the worksheet's start size. A block of
// equally long lines ended by LF, pasted at the first data cell, must copy back
// to exactly the same text.
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/text_lines.hpp"
#include "forms/batch_ui_services.hpp"
#include "forms/form.hpp"
#include "forms/grid_clipboard.hpp"
#include "fuzz_input.hpp"

namespace {

using namespace kelvara::forms;

class GridForm : public Form {
public:
    explicit GridForm(UiServices& ui) : Form(ui) {}
    TextGrid Grid{*this, "Grid", 34, 400};
};

// The lines of `text` when it is a rectangular block: LF-ended lines without CR,
// each with the same number of TABs; otherwise 0. A DOS end-of-file byte ends a text
// as it ends a file, so a text holding one is no block.
int RectangularBlockLines(const std::string& text) {
    if (text.empty() || text.back() != '\n' || text.find('\r') != std::string::npos ||
        text.find(kelvara::core::EndOfFileByte) != std::string::npos)
        return 0;
    std::istringstream in(text);
    std::string line;
    long firstTabs = -1;
    int lines = 0;
    while (std::getline(in, line)) {
        const long tabs = std::count(line.begin(), line.end(), '\t');
        if (firstTabs >= 0 && tabs != firstTabs) return 0;
        firstTabs = tabs;
        ++lines;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ostringstream out;
    BatchUiServices ui(out);
    GridForm form(ui);
    form.Grid.SetCol(1);
    form.Grid.SetRow(1);
    const std::string text(kelvara::fuzz::Text(data, size));
    const PasteResult result = PasteGridText(form.Grid, text);
    const int lines = RectangularBlockLines(text);
    if (result.Pasted && lines > 0) {
        const GridRect block{1, 1, result.Fields, lines};
        if (GridBlockText(form.Grid, block) != text) std::abort();
    }
    return 0;
}
