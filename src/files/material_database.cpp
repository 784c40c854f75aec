/*
 * Reads, checks and writes the keyword-line material database. ReadMaterialDB scans the file line
 * by line: each "#NAME" line starts a new heap-allocated entry at the next index, reset by
 * InitMaterialRec, and ApplyLine folds the following keyword lines into that entry. The list owns
 * its records through SetMaterialListLength. Appending and replacing share EditMaterialDB. It
 * validates the entry, reads the whole file, lets a lambda edit the text and writes the result
 * back. FormatMaterialEntry produces the lines that the reader parses.
 */
#include "files/material_database.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <system_error>

#include "core/angle_functions.hpp"
#include "core/io_ops.hpp"
#include "core/number_format.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_pack.hpp"
#include "core/text_lines.hpp"
#include "crystallography/plane_normal.hpp"
#include "crystallography/unit_cell.hpp"
#include "elasticity/eshelby.hpp"
#include "files/replace_file.hpp"

namespace kelvara::files {

namespace fs = std::filesystem;
using core::ExtractWord;
using core::FormatWidth;

namespace {

// Keywords match anywhere in a line, so one line can carry several keywords, and ApplyLine applies
// each of them.
bool Contains(const std::string& line, const char* keyword) {
    return line.find(keyword) != std::string::npos;
}

// The isotropic aggregate stiffness of an entry from its E, nu and G:
// D = 1 / (1 - 3 nu^2 - 2 nu^3), C11 = D (1 - nu^2) E, C12 = D (nu^2 + nu) E, C44 = G.
Tensor4 IsotropicStiffness(Extended E, Extended nu, Extended G) {
    // For example, nu = 0.3 gives D = 1 / 0.676, so C11 ≈ 1.346 E and C12 ≈ 0.577 E. The
    // denominator is zero at nu = 0.5 and at nu = -1.
    const Extended D = 1 / (1 - 3 * nu * nu - 2 * nu * nu * nu);
    return core::ExpandCijkl(core::CubicPacked(D * (1 - nu * nu) * E, D * (nu * nu + nu) * E, G));
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Reads word `word` of the line as a real; on failure the reason goes to `problem`.
bool WordNumber(const std::string& line, const char* keyword, int word, Extended& value,
                std::string& problem) {
    // The keyword is word 1, so the message reports word - 1. For example, the third number after
    // "#EPKG" is word 4 and is reported as value 3.
    if (core::ParseWordNumber(line, word, value) == 0) return true;
    const std::string text = ExtractWord(line, word);
    problem = Quoted(keyword);
    problem.append(": value ").append(std::to_string(word - 1));
    if (text.empty())
        problem.append(" is missing");
    else
        problem.append(" ").append(Quoted(text)).append(" is not a number");
    return false;
}

// Applies every keyword that the line holds (except "#NAME") to the entry. Returns
// false with the reason when a number does not convert.
bool ApplyLine(const std::string& line, OrientationsRec& entry, std::string& problem) {
    // Words 2 to 22 fill a[1..21], and Lr is expanded from them. A bad value rejects the line
    // after the earlier components have already been written.
    if (Contains(line, "#CIJKL")) {
        for (int n = 1; n <= 21; ++n)
            if (!WordNumber(line, "#CIJKL", n + 1, entry.a[n], problem)) return false;
        entry.Lr = core::ExpandCijkl(entry.a);
    }
    if (Contains(line, "#SYM")) {
        const std::string text = ExtractWord(line, 2);
        Integer sys = 0;
        if (core::ParseWordInteger(line, 2, sys) != 0) {
            problem = "\"#SYM\": " + Quoted(text) + " is not a whole number";
            return false;
        }
        // The class indexes the crystal symmetry list of the window.
        if (sys < 0 || sys > 10) {
            problem = "\"#SYM\": " + text + " is not a crystal symmetry class (0 to 10)";
            return false;
        }
        entry.Cryst.SYS = sys;
    }
    if (Contains(line, "#CRYST")) {
        CrystalData& c = entry.Cryst;
        Extended* cell[] = {&c.a, &c.b, &c.c, &c.alpha, &c.beta, &c.gamma};
        for (int n = 0; n < 6; ++n)
            if (!WordNumber(line, "#CRYST", n + 2, *cell[n], problem)) return false;
        // The cell angles are read in degrees and kept in radians.
        c.alpha = core::DegToRad(c.alpha);
        c.beta = core::DegToRad(c.beta);
        c.gamma = core::DegToRad(c.gamma);
    }
    if (Contains(line, "#EPKG")) {
        Extended* values[] = {&entry.E, &entry.nu, &entry.K, &entry.G};
        for (int n = 0; n < 4; ++n)
            if (!WordNumber(line, "#EPKG", n + 2, *values[n], problem)) return false;
        // L is rebuilt from E, nu and G only. K is stored but plays no part in L.
        entry.L = IsotropicStiffness(entry.E, entry.nu, entry.G);
    }
    const char* refs[] = {"#REF1", "#REF2", "#REF3"};
    for (int r = 0; r < 3; ++r)
        if (Contains(line, refs[r])) entry.Reference[r] = line.size() > 5 ? line.substr(5) : "";
    return true;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

} // namespace

void InitMaterialRec(OrientationsRec& entry) {
    // Sets the defaults every new database entry starts from: unit axes, reflection (1 1 1), a
    // unit cell with right angles, weight 1, and all other fields value-initialized.
    entry = OrientationsRec{};
    entry.AxisLength = {1, 1, 1};
    entry.hkl = Tensor1{{1, 1, 1}};
    entry.Cryst.a = entry.Cryst.b = entry.Cryst.c = 1;
    entry.Cryst.alpha = entry.Cryst.beta = entry.Cryst.gamma = core::Pi / 2;
    entry.weight = 1;
    entry.HKLODFNUMP = 144;
}

// Sets a built-in iron material. Lr and L get cubic packed constants, M is L inverted under
// isotropic symmetry, and the cell is cubic with edge 2.866 and class 1. The reflection is (2 1 1)
// with its crystal polar angles, and W holds the inverted sphere Eshelby tensor.
void SetDefaultMaterial(OrientationsRec& record) {
    record.Name = "iron";
    record.Lr = core::ExpandCijkl(core::CubicPacked(237, 141, 116));
    record.L = core::ExpandCijkl(core::CubicPacked(282.7L, 118.3L, 82.2L));
    record.hkl = Tensor1{{2, 1, 1}};
    CrystalData& c = record.Cryst;
    c.a = c.b = c.c = 2.866L;
    c.alpha = c.beta = c.gamma = core::DegToRad(90);
    c.SYS = 1;
    crystallography::BuildCrystalData(c);
    crystallography::PlaneNormalAngles(c, record.hkl(1), record.hkl(2), record.hkl(3),
                                       record.CrystPolAngles.phi, record.CrystPolAngles.psi);
    record.SYMMETRY = core::symmetry::Isotropic;
    record.E = 212.6L;
    record.G = 82.2L;
    record.nu = 0.295L;
    record.K = 173;
    record.M = record.L;
    core::InvertOrPseudoInvert(record.M, record.SYMMETRY);
    record.AxisLength = {1, 1, 1};
    // Eshelby tensor of a sphere in an isotropic matrix of Poisson ratio nu
    // (Eshelby 1957; Mura 1987, eq. 11.21), held inverted in W.
    record.W = elasticity::SphereEshelbyOfPoisson(record.nu);
    core::InvertOrPseudoInvert(record.W, record.SYMMETRY);
}

void FreeMaterialList(ORTN_Array& MaterialList) {
    SetMaterialListLength(MaterialList, 0);
}

// The list owns its records. Shrinking deletes every record at index n and above, and growing
// nulls the new slots, so each slot is either null or a record from new. Entries below min(old, n)
// are kept.
void SetMaterialListLength(ORTN_Array& MaterialList, std::size_t n) {
    const std::size_t old = MaterialList.size();
    for (std::size_t i = n; i < old; ++i) {
        delete MaterialList[i];
        MaterialList[i] = nullptr;
    }
    MaterialList.SetLength(n);
    for (std::size_t i = old; i < n; ++i)
        MaterialList[i] = nullptr;
}

// Returns the index of the last entry read, or -1 when the file cannot be used, holds no "#NAME",
// or has a failing line. Entries completed before a failing one stay in the list. Details go to
// status, or to a local when status is null.
Integer ReadMaterialDB(ORTN_Array& MaterialList, const fs::path& path, MaterialDBStatus* status) {
    MaterialDBStatus local;
    MaterialDBStatus& st = status ? *status : local;
    st = MaterialDBStatus{};
    // Frees every entry after index 0 and keeps entry 0, which the file's first "#NAME" can
    // displace.
    SetMaterialListLength(MaterialList, std::min<std::size_t>(MaterialList.size(), 1));

    std::error_code ec;
    if (!fs::exists(path, ec)) {
        st.FileMissing = true;
        st.Problem = "there is no such file";
        return -1;
    }
    if (fs::is_directory(path, ec)) {
        st.Problem = "it is a folder, not a file";
        return -1;
    }
    // The list holds every entry in memory: a file beyond any real database is refused
    // before it is read.
    if (const auto bytes = fs::file_size(path, ec); !ec && bytes > MaxTextFileBytes) {
        st.Problem = "it is larger than " + std::to_string(MaxTextFileBytes >> 20) + " MiB";
        return -1;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        st.Problem = "it cannot be opened: " + ErrnoText();
        return -1;
    }

    Integer k = -1;
    // The record that the current entry replaced at its index (only entry 0 can), put
    // back when that entry turns out damaged.
    std::unique_ptr<OrientationsRec> displaced;
    // Deletes the damaged entry and puts the displaced record back. When no record was displaced,
    // the list is cut to k entries so no null slot remains at its end. For example, a failure in
    // the third entry (k = 2) leaves entries 0 and 1.
    auto dropDamagedEntry = [&] {
        delete MaterialList[k];
        MaterialList[k] = displaced.release();
        if (!MaterialList[k]) SetMaterialListLength(MaterialList, static_cast<std::size_t>(k));
    };

    core::LineReader in(file);
    int lineNo = 0;
    while (!in.AtEnd()) {
        const std::string line = in.ReadLine();
        ++lineNo;
        if (Contains(line, "#NAME")) {
            // With a limit of N, the "#NAME" line that would create index N (k + 1 = N) is
            // refused.
            if (k + 1 >= MaxMaterialEntries) {
                st.Line = lineNo;
                st.Problem =
                    "it holds more than " + std::to_string(MaxMaterialEntries) + " materials";
                return -1;
            }
            ++k;
            SetMaterialListLength(MaterialList, static_cast<std::size_t>(k) + 1);
            // Only at k = 0 can the slot hold a record kept from before the read. That record
            // moves into displaced instead of being deleted, so it can be restored. The reset also
            // deletes the record displaced for the previous entry.
            displaced.reset(MaterialList[k]);
            MaterialList[k] = new OrientationsRec;
            InitMaterialRec(*MaterialList[k]);
            MaterialList[k]->Name = MaterialNameOfLine(line);
        }
        if (k < 0) continue; // no entry yet to hold the line
        std::string problem;
        if (!ApplyLine(line, *MaterialList[k], problem)) {
            dropDamagedEntry();
            st.Line = lineNo;
            st.Problem = problem;
            return -1;
        }
    }
    // A read error also drops the entry in progress, and the reported line is the one after the
    // last line read.
    if (in.Failed()) {
        if (k >= 0) dropDamagedEntry();
        st.Line = lineNo + 1;
        st.Problem = "it cannot be read: " + ErrnoText();
        return -1;
    }
    if (k < 0) st.Problem = "it holds no material (no \"#NAME\" line)";
    return k;
}

// Writes the name in quotes, the 21 packed components, the cell, the class, E, nu, K and G, and
// the three references, then an empty line.
std::string FormatMaterialEntry(const OrientationsRec& entry) {
    std::string s = "#NAME \"" + entry.Name + "\"\n#CIJKL ";
    for (int n = 1; n <= 21; ++n)
        s += FormatWidth(entry.a[n], 8, 3) + " ";
    const CrystalData& c = entry.Cryst;
    const Extended cell[] = {c.a, c.b, c.c, c.alpha, c.beta, c.gamma};
    s += "\n#CRYST ";
    for (int n = 0; n < 6; ++n) {
        if (n > 0) s += ' ';
        s += FormatWidth(cell[n], 8, 5);
    }
    s += "\n#SYM " + core::FormatIntWidth(c.SYS, 3);
    const Extended epkg[] = {entry.E, entry.nu, entry.K, entry.G};
    s += "\n#EPKG ";
    for (int n = 0; n < 4; ++n) {
        if (n > 0) s += ' ';
        s += FormatWidth(epkg[n], 8, 3);
    }
    s += "\n";
    for (int r = 0; r < 3; ++r)
        s += "#REF" + std::to_string(r + 1) + " " + entry.Reference[r] + "\n";
    return s + "\n";
}

// Refuses what the reader could not read back. A quote would end the name early in
// MaterialNameOfLine. A line break would split the entry, and a keyword would be applied on
// reading, because keywords match anywhere in a line. Non-finite numbers are refused as well.
std::string CheckMaterialEntry(const OrientationsRec& entry) {
    if (entry.Name.find('"') != std::string::npos)
        return "the name " + Quoted(entry.Name) + " holds a double quote";
    const std::string* texts[] = {&entry.Name, &entry.Reference[0], &entry.Reference[1],
                                  &entry.Reference[2]};
    for (const std::string* t : texts) {
        if (t->find_first_of("\r\n") != std::string::npos)
            return "the text " + Quoted(*t) + " holds a line break";
        for (const char* keyword : MaterialKeywords)
            if (Contains(*t, keyword))
                return "the text " + Quoted(*t) + " holds the keyword " + keyword;
    }
    if (entry.Cryst.SYS < 0 || entry.Cryst.SYS > 10)
        return "the crystal symmetry class " + std::to_string(entry.Cryst.SYS) + " does not exist";
    const CrystalData& c = entry.Cryst;
    bool finite = std::isfinite(c.a) && std::isfinite(c.b) && std::isfinite(c.c) &&
                  std::isfinite(c.alpha) && std::isfinite(c.beta) && std::isfinite(c.gamma) &&
                  std::isfinite(entry.E) && std::isfinite(entry.nu) && std::isfinite(entry.K) &&
                  std::isfinite(entry.G);
    for (int n = 1; n <= 21; ++n)
        finite = finite && std::isfinite(entry.a[n]);
    if (!finite) return "a value is not a finite number";
    return {};
}

// The name is the text between the first two double quotes. For example, '#NAME "iron" x' gives
// iron, while fewer than two quotes give an empty name.
std::string MaterialNameOfLine(const std::string& line) {
    const auto first = line.find('"');
    const auto second = first == std::string::npos ? first : line.find('"', first + 1);
    if (second == std::string::npos) return "";
    return line.substr(first + 1, second - first - 1);
}

namespace {

// Stores `entry` in the existing file through `edit`, which changes the file's
// contents; false with the reason in `err` when nothing was stored.
template <class Edit>
bool EditMaterialDB(const OrientationsRec& entry, const fs::path& path, std::string& err,
                    Edit edit) {
    std::error_code ec;
    // Write through a link to the file it names, not over the link.
    const fs::path target = fs::is_symlink(path, ec) ? fs::canonical(path, ec) : path;
    if (ec || !fs::is_regular_file(target, ec)) {
        err = "the file " + path.string() + " does not exist";
        return false;
    }
    if (std::string bad = CheckMaterialEntry(entry); !bad.empty()) {
        err = bad + ", which the database cannot store";
        return false;
    }
    std::string contents;
    if (!ReadWholeFile(target, contents, err)) {
        err = "the file " + path.string() + " " + err;
        return false;
    }
    // Of the two callers, only ReplaceMaterialDB's edit can fail, when the name is absent. The
    // file is then left untouched.
    if (!edit(contents)) {
        err = "the file " + path.string() + " holds no material " + Quoted(entry.Name);
        return false;
    }
    if (!ReplaceFileContents(target, contents, err)) {
        err = "the file " + path.string() + " was not changed: " + err;
        return false;
    }
    return true;
}

} // namespace

bool AppendMaterialDB(const ORTN_Array& MaterialList, Integer index, const fs::path& path,
                      std::string* error) {
    std::string local;
    std::string& err = error ? *error : local;
    err.clear();
    if (index < 0 || static_cast<std::size_t>(index) >= MaterialList.size() ||
        !MaterialList[index]) {
        err = "there is no material " + std::to_string(index) + " to store";
        return false;
    }
    const OrientationsRec& entry = *MaterialList[index];
    return EditMaterialDB(entry, path, err, [&entry](std::string& contents) {
        // Before an end-of-file byte, after which nothing is read; on a line of its own,
        // or its "#NAME" would join the last line.
        const std::size_t end = core::TextEnd(contents);
        std::string text;
        // A text ending without CR or LF first gets "\n", so "#NAME" opens its own line. An empty
        // text gets nothing added in front.
        if (end > 0 && contents[end - 1] != '\n' && contents[end - 1] != '\r') text = "\n";
        text += FormatMaterialEntry(entry);
        contents.insert(end, text);
        return true;
    });
}

bool ReplaceMaterialDB(const OrientationsRec& entry, const fs::path& path, std::string* error) {
    std::string local;
    std::string& err = error ? *error : local;
    err.clear();
    return EditMaterialDB(entry, path, err, [&entry](std::string& contents) {
        // The lines as the reader finds them; the entry to replace runs from the last
        // "#NAME" line with this name to the next one (or the end of the text).
        const std::vector<std::string> lines = core::SplitLines(contents);
        const std::vector<std::size_t> starts = core::LineStarts(contents);
        std::size_t begin = std::string::npos, end = std::string::npos;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!Contains(lines[i], "#NAME")) continue;
            // The scan runs over all lines, so with duplicate names the last one wins. For
            // example, with names A, B, A, C and entry A, begin is the third name line and end is
            // the fourth.
            if (begin != std::string::npos && end == std::string::npos) end = starts[i];
            if (MaterialNameOfLine(lines[i]) == entry.Name) {
                begin = starts[i];
                end = std::string::npos;
            }
        }
        if (begin == std::string::npos) return false;
        // With no later "#NAME", the entry runs to TextEnd, so an end-of-file byte and anything
        // after it stay in place.
        if (end == std::string::npos) end = core::TextEnd(contents);
        contents.replace(begin, end - begin, FormatMaterialEntry(entry));
        return true;
    });
}

} // namespace kelvara::files
