/*
 * Reads a .dec fit input and turns it into the orientation and fit records. ReadDecFile loads the
 * text and splits it into lines. ReadAll walks these lines through a DecCursor in a fixed order:
 * name, two blocks of 21 constants with their fit-list positions, cell, five integer or number
 * records, then one line per measurement. The first failure stops the read and keeps one message
 * with its line. The result goes to `out` only on success. ApplyDecFile then copies the result
 * into OrientationsRec and FitRecord, with angles in radians and stress factors in 1/GPa.
 */
#include "files/dec_file.hpp"

#include <cmath>

#include "core/angle_functions.hpp"
#include "core/io_ops.hpp"
#include "core/number_parse.hpp"
#include "core/tensor_pack.hpp"
#include "core/text_lines.hpp"
#include "crystallography/plane_normal.hpp"
#include "crystallography/unit_cell.hpp"
#include "files/replace_file.hpp"
#include "stress/mrq_fit.hpp"
#include "stress/sc_fit_model.hpp"

namespace kelvara::files {

namespace {

// Size of one block; the crystal block fills a[1..21], the matrix block a[22..42].
constexpr int ConstantCount = 21;

// Numbers from the lines of the file, label skipped where a record starts; every
// failure becomes one message naming the file and the line.
class DecCursor {
public:
    // line_ starts at 0, nothing read yet. After each NextLine it is the 1-based number of the
    // current line, which is lines_[line_ - 1].
    DecCursor(std::vector<std::string> lines, std::string fileName)
        : lines_(std::move(lines)), file_(std::move(fileName)) {}

    // Returns false so that callers can write `return Fail(...)`; it names the line read last.
    bool Fail(const std::string& what) { return FailAt(line_, what); }
    // Lets a check made later point back at an earlier line, as with the fit-list positions.
    bool FailAt(int line, const std::string& what) {
        error_ = file_ + ", line " + std::to_string(line) + ": " + what;
        return false;
    }
    const std::string& Error() const { return error_; }
    int Line() const { return line_; }

    // The next line as a whole (line 1 and 2).
    bool WholeLine(std::string& text) {
        if (!NextLine()) return Fail("the file ends here");
        text = lines_[line_ - 1];
        return true;
    }

    // `count` numbers of a record: the first line without its label, then further
    // lines as long as numbers are missing (continuation only when `mayContinue`).
    // line[k] receives the line of number k.
    bool Record(int count, bool mayContinue, const char* what, std::vector<Extended>& values,
                std::vector<int>* lineOf = nullptr) {
        values.clear();
        if (!NextLine()) return Fail(std::string("the file ends before the ") + what);
        const std::string& first = lines_[line_ - 1];
        // A first line no longer than the label leaves no text and fails below.
        std::string text = first.size() > DecLabelWidth ? first.substr(DecLabelWidth) : "";
        // Only the labelled line must hold a number. A blank continuation line yields no word and
        // just moves on to the next line.
        if (core::ExtractWord(text, 1).empty())
            return Fail(std::string("no numbers after the label; expected the ") + what);
        for (;;) {
            // w restarts at 1 on every line and stops once count values are in, so words after the
            // last needed value are ignored.
            for (int w = 1; static_cast<int>(values.size()) < count; ++w) {
                const std::string word = core::ExtractWord(text, w);
                if (word.empty()) break;
                Extended v = 0;
                if (!core::TryParseNumber(word, v))
                    return Fail("\"" + word + "\" is not a number (" + what + ")");
                values.push_back(v);
                if (lineOf) lineOf->push_back(line_);
            }
            if (static_cast<int>(values.size()) == count) return true;
            // Example: a cell line with five numbers gives "5 of the 6 numbers of the cell a b c
            // alpha beta gamma".
            if (!mayContinue || !NextLine())
                return Fail(std::to_string(values.size()) + " of the " + std::to_string(count) +
                            " numbers of the " + what);
            // Continuation lines carry no label and are read from their first character.
            text = lines_[line_ - 1];
        }
    }

    bool Integer1(const char* what, Integer& value) {
        std::vector<Extended> v;
        if (!Record(1, false, what, v)) return false;
        // "3.0" passes and "2.5" fails. The bound keeps the value small before it is cast to
        // Integer.
        if (v[0] != std::trunc(v[0]) || std::fabs(v[0]) > 1e9)
            return Fail(std::string("the ") + what + " must be a whole number");
        value = static_cast<Integer>(v[0]);
        return true;
    }

    // A measurement line: all seven numbers, no label.
    bool Measurement(int i, DecMeasurement& m) {
        if (!NextLine()) return Fail("the file ends before measurement " + std::to_string(i));
        const std::string& text = lines_[line_ - 1];
        Extended v[7];
        for (int w = 0; w < 7; ++w) {
            // Words 1..7 of the whole line; any further words are ignored.
            const std::string word = core::ExtractWord(text, w + 1);
            if (word.empty())
                return Fail("measurement " + std::to_string(i) +
                            " needs h k l phi psi z sig; found " + std::to_string(w) + " numbers");
            if (!core::TryParseNumber(word, v[w]))
                return Fail("\"" + word + "\" is not a number (measurement " + std::to_string(i) +
                            ")");
        }
        // Rejected here because ApplyDecFile takes the plane normal of each reflection.
        if (v[0] == 0 && v[1] == 0 && v[2] == 0)
            return Fail("(0 0 0) is no reflection (measurement " + std::to_string(i) + ")");
        // Written as !(x > 0), so a NaN is rejected as well as zero and negatives.
        if (!(v[6] > 0))
            return Fail("the uncertainty must be positive (measurement " + std::to_string(i) + ")");
        m = {v[0],
             v[1],
             v[2],
             core::DegToRad(v[3]),
             core::DegToRad(v[4]),
             DecStressFactor(v[5]),
             DecUncertainty(v[6])};
        return true;
    }

private:
    // Clamps line_ to size + 1 at the end, so repeated calls keep reporting the same line.
    bool NextLine() {
        if (line_ >= static_cast<int>(lines_.size())) {
            line_ = static_cast<int>(lines_.size()) + 1;
            return false;
        }
        ++line_;
        return true;
    }

    std::vector<std::string> lines_;
    std::string file_;
    std::string error_;
    int line_ = 0;
};

// A block of 21 constants and its 21 positions into a[offset + 1 ..] and the list.
bool ReadBlock(DecCursor& in, int offset, DecFile& d, std::vector<int>& positions,
               std::vector<int>& positionLines, std::vector<int>& places) {
    std::vector<Extended> v;
    if (!in.Record(ConstantCount, true, offset ? "21 matrix constants" : "21 crystal constants", v))
        return false;
    for (int n = 1; n <= ConstantCount; ++n)
        d.a[offset + n] = v[n - 1];
    std::vector<int> lines;
    // Keeps the line of each position, so a bad one found in ReadAll is reported where it was
    // written.
    if (!in.Record(ConstantCount, true, "21 fit-list positions", v, &lines)) return false;
    for (int n = 1; n <= ConstantCount; ++n) {
        const Extended p = v[n - 1];
        // A fractional, negative or too large value becomes -1. It still counts as non-zero and
        // then fails the 1..mfit check with its own line. Example: 2.5 leads to "must be a whole
        // number from 1 to mfit".
        if (p != std::trunc(p) || p < 0 || p > 2 * ConstantCount) {
            positions.push_back(-1);
        } else {
            positions.push_back(static_cast<int>(p));
        }
        positionLines.push_back(lines[n - 1]);
        // Place 1..42, the index of the constant in a.
        places.push_back(offset + n);
    }
    return true;
}

bool ReadAll(DecCursor& in, int maxRows, DecFile& d) {
    std::string ignored;
    if (!in.WholeLine(d.name) || !in.WholeLine(ignored)) return false;
    std::vector<int> positions, positionLines, places;
    if (!ReadBlock(in, 0, d, positions, positionLines, places)) return false;
    if (!ReadBlock(in, ConstantCount, d, positions, positionLines, places)) return false;
    // Counts every non-zero position, including the -1 markers, so mfit is known before the range
    // check.
    d.mfit = 0;
    for (int p : positions)
        if (p != 0) ++d.mfit;
    // Example: position 1 at crystal C11 (place 1) and 2 at matrix C12 (place 21 + 4 = 25) give
    // mfit = 2, ia[1] = 1 and ia[2] = 25.
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const int p = positions[k];
        if (p == 0) continue;
        if (p < 1 || p > d.mfit) {
            return in.FailAt(positionLines[k],
                             "the fit-list position of constant " + std::to_string(places[k]) +
                                 " must be a whole number from 1 to " + std::to_string(d.mfit));
        }
        d.ia[p] = places[k];
    }
    // Reported at the current line, the last positions line read.
    if (d.mfit == 0)
        return in.Fail("no constant is marked for fitting (every fit-list position is 0)");

    std::vector<Extended> cell;
    if (!in.Record(6, false, "cell a b c alpha beta gamma", cell)) return false;
    d.cellA = cell[0];
    d.cellB = cell[1];
    d.cellC = cell[2];
    d.alpha = core::DegToRad(cell[3]);
    d.beta = core::DegToRad(cell[4]);
    d.gamma = core::DegToRad(cell[5]);
    // Only the cell is filled in, to validate it before any record is touched.
    CrystalData probe;
    probe.a = d.cellA;
    probe.b = d.cellB;
    probe.c = d.cellC;
    probe.alpha = d.alpha;
    probe.beta = d.beta;
    probe.gamma = d.gamma;
    if (const auto status = crystallography::CheckCell(probe);
        status != crystallography::CellStatus::Valid)
        return in.Fail(crystallography::CellStatusText(status));
    // These records must appear in this order, one value per line.
    Integer n = 0;
    if (!in.Integer1("sample symmetry code", d.symmetry) ||
        !in.Integer1("crystal symmetry index", d.crystalSystem) ||
        !in.Integer1("number of measurements", n))
        return false;
    if (n < 1 || n > maxRows)
        return in.Fail(std::to_string(n) + " measurements; the fit takes 1 to " +
                       std::to_string(maxRows));
    std::vector<Extended> v;
    if (!in.Integer1("MAXITER", d.maxIter) || !in.Record(1, false, "MinChi", v)) return false;
    d.minChi = v[0];
    if (!in.Integer1("AlwaysUpdateEshelby switch", d.alwaysUpdateEshelby)) return false;
    // Measurement i is on the line after the AlwaysUpdateEshelby record plus i - 1.
    d.rows.resize(n);
    for (int i = 1; i <= n; ++i)
        if (!in.Measurement(i, d.rows[i - 1])) return false;
    return true;
}

} // namespace

Extended DecStressFactor(Extended z) {
    // |z| > 0.01 is taken as a value in MPa^-1 10^-6. Example: 5 becomes 5e-6 MPa^-1, which gives
    // 5e-3 1/GPa, while 0.005 MPa^-1 gives 5 1/GPa.
    if (std::fabs(z) > 0.01L) z *= 1e-6L;
    return z * 1e3L;
}

Extended DecUncertainty(Extended sig) {
    // Always scaled as MPa^-1, with no check of magnitude.
    return sig * 1e3L;
}

void ApplyDecFile(const DecFile& d, OrientationsRec& rec, FitRecord& fit) {
    rec.Name = d.name;
    CrystalData& c = rec.Cryst;
    c.a = d.cellA;
    c.b = d.cellB;
    c.c = d.cellC;
    c.alpha = d.alpha;
    c.beta = d.beta;
    c.gamma = d.gamma;
    c.SYS = d.crystalSystem;
    // Called after the cell and SYS are set, since it builds from them.
    crystallography::BuildCrystalData(c);
    rec.SYMMETRY = d.symmetry;
    rec.ndata = static_cast<Integer>(d.rows.size());
    // Any other value leaves the record's setting as it was.
    if (d.alwaysUpdateEshelby == 0 || d.alwaysUpdateEshelby == 1)
        rec.AlwaysUpdateEshelby = d.alwaysUpdateEshelby == 1;
    rec.AxisLength = {1, 1, 1};
    FloatVec crystal, matrix;
    // Splits a into the crystal part 1..21 for Lr and the matrix part 22..42 for L.
    for (int n = 1; n <= ConstantCount; ++n) {
        crystal[n] = d.a[n];
        matrix[n] = d.a[ConstantCount + n];
    }
    rec.Lr = core::ExpandCijkl(crystal);
    rec.L = core::ExpandCijkl(matrix);

    fit.ma = stress::SCFitParameters;
    fit.mfit = d.mfit;
    fit.ia = d.ia;
    fit.h = stress::DefaultDerivativeStep;
    fit.MAXITER = d.maxIter;
    fit.MinChi = d.minChi;
    fit.a = d.a;
    // The fit arrays are 1-based, so measurement k goes to slot k + 1. calc is reset before a new
    // fit.
    for (std::size_t k = 0; k < d.rows.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        const DecMeasurement& m = d.rows[k];
        fit.hkl[i] = {{m.h, m.k, m.l}};
        fit.phi[i] = m.phi;
        fit.psi[i] = m.psi;
        fit.z[i] = m.z;
        fit.sig[i] = m.sig;
        fit.calc[i] = 0;
        // Polar angles of the reflection's plane normal in the crystal, from the cell built above.
        crystallography::PlaneNormalAngles(c, m.h, m.k, m.l, fit.crystphi[i], fit.crystpsi[i]);
    }
}

bool ReadDecFile(const std::filesystem::path& path, int maxRows, DecFile& out, std::string& error) {
    std::string contents, reason;
    if (!ReadWholeFile(path, contents, reason)) {
        error = path.string() + " " + reason;
        return false;
    }
    // Read into a fresh DecFile, so `out` keeps its old contents on any failure.
    DecCursor in(core::SplitLines(contents), path.string());
    DecFile fresh;
    if (!ReadAll(in, maxRows, fresh)) {
        error = in.Error();
        return false;
    }
    out = std::move(fresh);
    return true;
}

} // namespace kelvara::files
