#include "texture/wts_reader.hpp"

#include <string>
#include <vector>

#include "core/angle_functions.hpp"
#include "core/io_ops.hpp"
#include "core/text_lines.hpp"
#include "texture/file_numbers.hpp"

namespace kelvara::texture {

namespace {

constexpr int HeaderLines = 4;
constexpr std::size_t GrowthStep = 1000;
// Grain lists carry four numbers and now and then a column or two more; a line of
// more TAB-separated fields is a row of another table (a worksheet has 28 or 34).
constexpr int MaxGrainFields = 8;
// More grains than any grain list or random orientation set has; a longer file is
// refused before its lists outgrow the memory.
constexpr std::size_t MaxGrains = 2000000;

struct Grain {
    Extended phi1 = 0, phi = 0, phi2 = 0, weight = 0;
};

// A line without words is the zero grain; otherwise the first four words must convert.
// Empty when the line is a grain, else why not.
std::string ParseGrain(const std::string& line, Grain& g) {
    if (core::ExtractWord(line, 1).empty()) return "";
    // The rings of a pole figure file hold 18 numbers a line.
    if (core::CountTabFields(line) > MaxGrainFields ||
        !core::ExtractWord(line, MaxGrainFields + 1).empty())
        return "holds more than " + std::to_string(MaxGrainFields) +
               " fields, a grain line holds phi1, PHI, phi2, the weight and at most a few more";
    Extended* values[] = {&g.phi1, &g.phi, &g.phi2, &g.weight};
    for (int w = 0; w < 4; ++w)
        if (ParseFileWord(line, w + 1, *values[w]) != 0)
            return "does not start with four numbers (phi1, PHI, phi2, weight)";
    return "";
}

DataVector ToDataVector(const std::vector<Extended>& values) {
    DataVector v(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        v[i] = values[i];
    return v;
}

// Length the list arrays reach: 1000 at first, i + 1000 whenever the grain count i
// reaches the length - 1.
std::size_t GrownLength(std::size_t grains) {
    std::size_t length = GrowthStep;
    for (std::size_t i = 1; i <= grains; ++i)
        if (i == length - 1) length = i + GrowthStep;
    return length;
}

void ResizePrivately(DataVector& v, std::size_t length) {
    v.Detach();
    v.SetLength(length);
}

} // namespace

ODFReadResult ReadWTSFile(const std::string& fileName, OrientationsRec& record) {
    core::TextLineReader file(fileName);
    if (!file.IsOpen()) return ODFReadResult::CannotOpen(fileName);
    for (int n = 0; n < HeaderLines; ++n)
        file.ReadLine();
    std::vector<Extended> phi1, phi, phi2, weight;
    Extended totalWeight = 0;
    for (int lineNumber = HeaderLines + 1; !file.AtEnd(); ++lineNumber) {
        Grain g;
        if (phi1.size() >= MaxGrains)
            return ODFReadResult::Refused("it holds more than " + std::to_string(MaxGrains) +
                                          " grains");
        if (const std::string problem = ParseGrain(file.ReadLine(), g); !problem.empty())
            return ODFReadResult::Refused("line " + std::to_string(lineNumber) + " " + problem);
        phi1.push_back(core::DegToRad(g.phi1));
        phi.push_back(core::DegToRad(g.phi));
        phi2.push_back(core::DegToRad(g.phi2));
        weight.push_back(g.weight);
        totalWeight += g.weight;
    }
    if (phi1.empty()) return ODFReadResult::Refused("no grain line follows the 4 header lines");
    if (!(totalWeight > 0)) return ODFReadResult::Refused("the weights add up to 0");

    GrainOrientations& grains = record.GOrient;
    grains.phi1 = ToDataVector(phi1);
    grains.phi = ToDataVector(phi);
    grains.phi2 = ToDataVector(phi2);
    grains.weight = ToDataVector(weight);
    const std::size_t length = GrownLength(phi1.size());
    for (DataVector* v :
         {&grains.Ephi1, &grains.Ephi, &grains.Ephi2, &grains.a, &grains.b, &grains.c})
        ResizePrivately(*v, length);
    return ODFReadResult::Success();
}

} // namespace kelvara::texture
