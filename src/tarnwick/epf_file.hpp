// popLA pole figure files (.epf, .cpf and the .gpf/.wpf of other programs): a title
// line, a 45-character header, then 19 rings chi = 0, 5, ..., 90 of 4 lines, each a
// blank and 18 fields of 4 characters (phi = 0, 5, ..., 355), the values being
// intensities in multiples of a random distribution times 100. A file may hold
// several pole figures, separated by an empty line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/plotter_data.hpp"
#include "tarnwick/raw_pole_figure.hpp"

namespace kelvara::tarnwick {

// The header Tarnwick writes: reflection 100, chi and phi steps 5, chi max 90,
// phi max 360, the codes 1 1 1 2 3, scale 100, background 0.
inline constexpr std::string_view PoleFigureHeader =
    " 100   5.0 90.0  5.0360.0 1 1 1 2 3  100    0";

// One pole figure of a file: its title and header lines, the values laid out as
// RawPF (indices 1..1387, the 73rd point of each ring repeating the first), and its
// lines as they stand in the file (title, header, 76 ring lines, without line ends),
// so that a figure the user did not change is written back field for field.
struct EPFPoleFigure {
    std::string Title;
    std::string Header;
    RawArray Values;
    std::vector<std::string> Lines;
    // The tilt range the header states (columns 11 to 15): rings beyond it hold no
    // measurement, whatever numbers the file gives them.
    Extended ChiMax = 90;
    RawArray Coverage() const { return CoverageToChi(ChiMax); }
    // A signed difference written by Tarnwick (its title carries DifferenceMark): its
    // values are m.r.d. times 100, not intensities to be divided by their mean.
    bool Difference() const;
};

// Ends the stem of the title of a signed difference figure, before " max=".
inline constexpr std::string_view DifferenceMark = " signed difference";

// A parsed file: its pole figures, or an error message naming the file.
struct EPFContents {
    std::vector<EPFPoleFigure> PoleFigures;
    std::string LineEnd = "\n"; // "\r\n" when the file's first line ends so
    std::string Error;          // empty when the file was read
    bool Ok() const { return Error.empty(); }
};

// The reflection of a pole figure as its header states it (columns 1 to 5 without
// blanks and brackets: "110" for "(110)" or " 110 "); empty when the header has none.
std::string HeaderReflection(const std::string& header);

// The largest chi a header states (columns 11 to 15); 90 when the field is not a
// number.
Extended HeaderChiMax(const std::string& header);

// Parses the text of a pole figure file (LF or CRLF line ends, with or without a
// final line end). `fileName` is only used in messages.
EPFContents ParseEPFText(std::string_view text, const std::string& fileName);

// Reads and parses a file; a file that cannot be read gives the system's reason.
EPFContents ReadEPFContents(const std::string& fileName);

// Reads the 18 fields of one ring line into values[first .. first + 17] of a ring
// (fields missing at the end of a short line read as 0). Returns an empty text, or
// what is wrong with the line when a value overruns its 4-character field.
std::string ReadRingLine(std::string_view line, Extended* values);

// What a read of a file delivers besides the data it stores.
struct EPFReadResult {
    bool Ok = false;
    std::string Message;             // why the file could not be read
    std::vector<std::string> Titles; // the title line of every pole figure of the file
};

// Stores a parsed pole figure as the one on display: RawPF and its coordinates,
// RecordCount 1, and the plot grid at resolution rho with GridBase.
void StorePoleFigure(const EPFPoleFigure& pf, PlotterData& data, Extended rho);

// Reads pole figure `index` (1-based) of the file into RawPF, RawX, RawY and builds
// the plot grid at resolution rho into GridX/GridY/GridZ and GridBase. On failure
// `data` is left as it was.
EPFReadResult ReadEPFFile(const std::string& fileName, PlotterData& data, Extended rho,
                          int index = 1);

// The title line written for a figure: `title` without the " max=... m.r.d" an
// earlier write appended, then " max=" R " m.r.d" with R the largest measured value
// over the area-weighted mean of the measured points (MeasuredStatistics), 3 decimals.
// For a title that ends in DifferenceMark: " max=" R " min=" S " m.r.d" with R and S
// the largest and smallest measured value over DifferenceScale.
std::string TitleWithMax(const std::string& title, const RawArray& RawPF,
                         const RawArray& coverage);

// Writes RawPF in the full layout: TitleWithMax over the tilt range the header states,
// the header (the source's, so that the reflection, the scale and the tilt range
// stay), 19 rings from the centre outwards, each value as it
// is stored (negative ones too), a final empty line. ".epf" is appended to a name
// without extension. Returns an empty text, or why nothing was written (the file on
// disk is then unchanged).
std::string WritePoleFigureFile(const std::string& fileName, const std::string& title,
                                const RawArray& RawPF,
                                const std::string& header = std::string(PoleFigureHeader));

// Writes every pole figure of `source` (read from that file), figure `index`
// (1-based) replaced by `title`/RawPF under its own header; the other figures keep
// their lines as read. The source's line ends are kept.
std::string WritePoleFigureInto(const std::string& fileName, const EPFContents& source, int index,
                                const std::string& title, const RawArray& RawPF);

// The name WritePoleFigureFile writes to.
std::string PoleFigureTarget(const std::string& fileName);

} // namespace kelvara::tarnwick
