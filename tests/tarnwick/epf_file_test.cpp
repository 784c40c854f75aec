#include "tarnwick/epf_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/number_format.hpp"

#include "tarnwick_test_support.hpp"

namespace kelvara::tarnwick {
namespace {

using testing::EpfText;
using testing::Fixture;
using testing::ReadFile;
using testing::ScratchDir;
using testing::WriteFile;

// Distinct value of file ring i, azimuth index k, so that misplaced values show.
int Pattern(int i, int k) {
    return 10 * i + k;
}

// RawPF index of file ring i (1 = centre) and azimuth index k (0..71).
int IndexOf(int i, int k) {
    return RawIndex(19 - i, k + 1);
}

TEST(ReadEPFFile, StoresRingsFromCentreToRimWithClosingPoint) {
    const EPFContents c = ParseEPFText(EpfText(Pattern), "p.epf");
    ASSERT_TRUE(c.Ok()) << c.Error;
    ASSERT_EQ(c.PoleFigures.size(), 1u);
    const RawArray& v = c.PoleFigures[0].Values;
    // File ring 1 (chi = 0) fills 1315..1386, file ring 19 (chi = 90) fills 1..72.
    EXPECT_EQ(v[1315], Pattern(1, 0));
    EXPECT_EQ(v[1386], Pattern(1, 71));
    EXPECT_EQ(v[1], Pattern(19, 0));
    EXPECT_EQ(v[72], Pattern(19, 71));
    for (int i = 1; i <= 19; ++i)
        for (int k = 0; k < 72; ++k)
            ASSERT_EQ(v[IndexOf(i, k)], Pattern(i, k)) << "ring " << i << " point " << k;
    // The 73rd point of a ring (X = 360) repeats X = 0.
    EXPECT_EQ(v[1387], v[1315]);
    EXPECT_EQ(v[73], v[1]);
}

TEST(ReadEPFFile, FieldCases) {
    struct Case {
        const char* field;
        Extended value;
    };
    // Values of a 4-character field as the fixed-width reader takes them.
    const Case cases[] = {{"  -5", -5},   {"abcd", 0},    {"    ", 0},
                          {"9999", 9999}, {" 1.5", 1.5L}, {"-999", -999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string line(1, ' ');
        line.append(c.field).append(17 * 4, ' ');
        Extended values[18];
        EXPECT_EQ(ReadRingLine(line, values), "");
        EXPECT_EQ(values[0], c.value);
    }
}

TEST(ReadEPFFile, ShortLineReadsMissingFieldsAsZeroAndNextLineStartsAfresh) {
    std::string text = EpfText(Pattern);
    // Cut the second line of file ring 3 to 10 fields.
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);)
        lines.push_back(l);
    const int lineNo = 2 + (3 - 1) * 4 + 1; // 0-based: title, header, rings 1 and 2, line 2
    lines[lineNo] = lines[lineNo].substr(0, 1 + 10 * 4);
    std::string cut;
    for (const auto& l : lines)
        cut += l + "\n";
    const EPFContents c = ParseEPFText(cut, "short.epf");
    ASSERT_TRUE(c.Ok()) << c.Error;
    const RawArray& v = c.PoleFigures[0].Values;
    for (int k = 18; k < 28; ++k)
        EXPECT_EQ(v[IndexOf(3, k)], Pattern(3, k));
    for (int k = 28; k < 36; ++k)
        EXPECT_EQ(v[IndexOf(3, k)], 0) << k;
    // Line 3 of the ring still holds azimuths 180..265.
    EXPECT_EQ(v[IndexOf(3, 36)], Pattern(3, 36));
    EXPECT_EQ(v[IndexOf(4, 0)], Pattern(4, 0));
}

TEST(ReadEPFFile, ExtraNineteenthFieldOfKelvaraFilesIsIgnored) {
    std::string plain = EpfText(Pattern);
    // Kelvara appends "   0" to the fourth line of every ring.
    std::string kelvara;
    std::stringstream ss(plain);
    int n = 0;
    for (std::string l; std::getline(ss, l); ++n)
        kelvara += l + ((n >= 2 && (n - 2) % 4 == 3 && n < 2 + 76) ? "   0" : "") + "\n";
    ASSERT_NE(kelvara, plain);
    const EPFContents a = ParseEPFText(plain, "a"), b = ParseEPFText(kelvara, "b");
    ASSERT_TRUE(a.Ok() && b.Ok()) << a.Error << b.Error;
    EXPECT_EQ(a.PoleFigures[0].Values, b.PoleFigures[0].Values);
}

TEST(ReadEPFFile, LineEndsAndFinalNewlineDoNotMatter) {
    const std::string lf = EpfText(Pattern);
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string noFinal = lf;
    while (noFinal.back() == '\n')
        noFinal.pop_back();
    const std::string dosEof = crlf + "\x1a";
    const RawArray ref = ParseEPFText(lf, "lf").PoleFigures[0].Values;
    for (const std::string& t : {crlf, noFinal, dosEof}) {
        const EPFContents c = ParseEPFText(t, "x");
        ASSERT_TRUE(c.Ok()) << c.Error;
        EXPECT_EQ(c.PoleFigures[0].Values, ref);
    }
}

TEST(ReadEPFFile, SeveralPoleFiguresAndUnderstatedHeader) {
    // The header of the second pole figure states chi max 80; the data hold 19 rings.
    const std::string text = EpfText(Pattern, "first") +
                             EpfText([](int i, int k) { return Pattern(i, k) + 1; }, "second",
                                     "(110)  5.0 80.0  5.0360.0 1-1 2-1 3  100   30");
    const EPFContents c = ParseEPFText(text, "two.epf");
    ASSERT_TRUE(c.Ok()) << c.Error;
    ASSERT_EQ(c.PoleFigures.size(), 2u);
    EXPECT_EQ(c.PoleFigures[0].Title, "first");
    EXPECT_EQ(c.PoleFigures[1].Title, "second");
    EXPECT_EQ(c.PoleFigures[1].Values[IndexOf(19, 71)], Pattern(19, 71) + 1);
}

TEST(ReadEPFFile, BadInputGivesMessageNamingTheFile) {
    ScratchDir dir;
    const std::string full = EpfText(Pattern);
    // A 5-digit value shifts the rest of its line.
    std::string overrun = full;
    overrun.replace(overrun.find("\n", overrun.find("\n") + 1) + 2, 4, "12345");
    std::string twoWords = full;
    twoWords.replace(twoWords.find("\n", twoWords.find("\n") + 1) + 2, 4, "1 23");
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty.epf", "", "holds no pole figure"},
        {"blank.epf", "\n\n  \r\n", "holds no pole figure"},
        {"title.epf", "only a title\n", "ends after the title line"},
        {"truncated.epf", full.substr(0, full.size() / 2), "the file is truncated"},
        {"binary.epf", std::string("\x89PNG\r\n\x1a\n\0\0\0", 12), "not a text file"},
        {"overrun.epf", overrun, "beyond 9999"},
        {"twowords.epf", twoWords, "beyond 9999"},
        {"step.epf", EpfText(Pattern, "t", " 100   2.5 90.0  5.0360.0 1 1 1 2 3  100    0"),
         "chi step is 2.5"},
        {"quarter.epf", EpfText(Pattern, "t", " 100   5.0 90.0  5.0 90.0 1 1 1 2 3  100    0"),
         "phi range ends at 90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        WriteFile(path, c.text);
        const EPFContents r = ReadEPFContents(path);
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.Error.find(path), std::string::npos) << r.Error;
        EXPECT_NE(r.Error.find(c.reason), std::string::npos) << r.Error;
    }
    const EPFContents missing = ReadEPFContents(dir.File("missing.epf"));
    EXPECT_NE(missing.Error.find("No such file or directory"), std::string::npos) << missing.Error;
    EXPECT_NE(ReadEPFContents(dir.Path().string()).Error.find("folder"), std::string::npos);
}

TEST(ReadEPFFile, FailedReadLeavesTheDataOnDisplay) {
    ScratchDir dir;
    const std::string good = dir.File("good.epf"), bad = dir.File("bad.epf");
    WriteFile(good, EpfText(Pattern));
    WriteFile(bad, "title\nheader\n 1 2 3\n");
    PlotterData data;
    ASSERT_TRUE(ReadEPFFile(good, data, 2).Ok);
    const RawArray before = data.Raw.RawPF;
    const int count = data.Grid.GridCount;
    const EPFReadResult r = ReadEPFFile(bad, data, 6);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Message.empty());
    EXPECT_EQ(data.Raw.RawPF, before);
    EXPECT_EQ(data.Grid.GridCount, count);
    EXPECT_EQ(data.RecordCount, 1);
}

TEST(ReadEPFFile, ReadBuildsThePlotGrid) {
    ScratchDir dir;
    WriteFile(dir.File("p.epf"), EpfText(Pattern));
    PlotterData data;
    ASSERT_TRUE(ReadEPFFile(dir.File("p.epf"), data, 2).Ok);
    EXPECT_EQ(data.RecordCount, 1);
    EXPECT_EQ(data.Grid.GridCount, 2791); // 1 + sum of 180 - 6 j, j = 0..29
    EXPECT_EQ(data.GridBase, data.Grid.GridZ);
    EXPECT_EQ(data.Plot().NPTS[1], 2791);
    // The first grid point lies on the rim at azimuth 0: file ring 19, first value.
    EXPECT_NEAR(static_cast<double>(data.Grid.GridZ[1]), Pattern(19, 0), 1e-9);
}

// Every real pole figure file of other programs opens, with the number of pole
// figures and the values that its text holds.
TEST(ReadEPFFile, RealFilesOfOtherPrograms) {
    for (const auto& f : testing::RealFiles) {
        SCOPED_TRACE(f.Path);
        const EPFContents c = ReadEPFContents(Fixture(f.Path));
        ASSERT_TRUE(c.Ok()) << c.Error;
        EXPECT_EQ(static_cast<int>(c.PoleFigures.size()), f.PoleFigures);
    }
    // popla_108.epf: line 3 starts " 1041 788 887", values of 4 characters run
    // together; its fourth ring line carries a 19th field.
    const EPFContents p108 = ReadEPFContents(Fixture("external/mtex/popla_108.epf"));
    const RawArray& v = p108.PoleFigures[0].Values;
    EXPECT_EQ(v[IndexOf(1, 0)], 1041);
    EXPECT_EQ(v[IndexOf(1, 1)], 788);
    EXPECT_EQ(v[IndexOf(1, 9)], 1007); // "... 9291007 971..." field 10
    // line 6 (ring 1, line 4) ends with "... 642 825": 825 is the 19th field.
    EXPECT_EQ(v[IndexOf(1, 71)], 642);
    EXPECT_EQ(v[IndexOf(2, 0)], 1639); // line 7 starts " 163917031656"
    // ZrTTC300.gpf: the first pole figure holds intensities down to -14.
    const EPFContents zr = ReadEPFContents(Fixture("external/lanl-vpsc/ZrTTC300.gpf"));
    const RawArray& z = zr.PoleFigures[0].Values;
    EXPECT_EQ(*std::min_element(z.begin() + 1, z.begin() + RawPFCount + 1), -14);
    EXPECT_EQ(zr.PoleFigures[5].Header.substr(0, 5), " 112 ");
}

TEST(WritePoleFigureFile, UniformFigureTitleAndLayout) {
    ScratchDir dir;
    const RawArray uniform = testing::RawFrom([](Extended, Extended) { return 100; });
    ASSERT_EQ(WritePoleFigureFile(dir.File("u"), "Using u", uniform), "");
    const std::string text = ReadFile(dir.File("u.epf"));
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u + 76u + 1u);
    EXPECT_EQ(lines[0], "Using u max=1.000 m.r.d");
    EXPECT_EQ(lines[1], " 100   5.0 90.0  5.0360.0 1 1 1 2 3  100    0");
    std::string ringLine = " ";
    for (int k = 0; k < 18; ++k)
        ringLine += " 100";
    for (int n = 2; n < 78; ++n)
        ASSERT_EQ(lines[n], ringLine) << n;
    EXPECT_EQ(lines[78], "");
}

// Every figure of the real files, written alone under its own title and header and
// read back, keeps its reflection, its title and every value (negative ones too).
TEST(WritePoleFigureFile, ReadWriteReadKeepsEveryFigureOfTheRealFiles) {
    ScratchDir dir;
    int figures = 0;
    for (const auto& f : testing::RealFiles) {
        const EPFContents in = ReadEPFContents(Fixture(f.Path));
        ASSERT_TRUE(in.Ok());
        for (const EPFPoleFigure& pf : in.PoleFigures) {
            SCOPED_TRACE(::testing::Message() << f.Path << " " << pf.Header);
            ++figures;
            ASSERT_EQ(WritePoleFigureFile(dir.File("rt.epf"), pf.Title, pf.Values, pf.Header), "");
            const EPFContents back = ReadEPFContents(dir.File("rt.epf"));
            ASSERT_TRUE(back.Ok()) << back.Error;
            ASSERT_EQ(back.PoleFigures.size(), 1u);
            const EPFPoleFigure& b = back.PoleFigures[0];
            EXPECT_EQ(b.Header, pf.Header);
            EXPECT_EQ(HeaderReflection(b.Header), HeaderReflection(pf.Header));
            EXPECT_EQ(b.Title, TitleWithMax(pf.Title, pf.Values, pf.Coverage()));
            EXPECT_EQ(b.Title.substr(0, pf.Title.size()), pf.Title);
            EXPECT_EQ(b.Values, pf.Values);
            // A second cycle changes nothing: the max is replaced, not appended again.
            ASSERT_EQ(WritePoleFigureFile(dir.File("rt2.epf"), b.Title, b.Values, b.Header), "");
            EXPECT_EQ(testing::ReadFile(dir.File("rt2.epf")),
                      testing::ReadFile(dir.File("rt.epf")));
        }
    }
    EXPECT_EQ(figures, 14);
    // A file in the plotter's own layout is written back byte for byte (title aside).
    const std::string own = EpfText(Pattern, "Using own max=25.484 m.r.d");
    WriteFile(dir.File("own.epf"), own);
    const EPFContents c = ReadEPFContents(dir.File("own.epf"));
    ASSERT_EQ(WritePoleFigureFile(dir.File("copy.epf"), "Using own", c.PoleFigures[0].Values), "");
    const std::string copy = ReadFile(dir.File("copy.epf"));
    EXPECT_EQ(copy.substr(copy.find('\n')), own.substr(own.find('\n')));
}

// Saving onto the file the figure came from writes all of its figures: the one shown
// replaced, the others line for line as read, in the file's own line ends.
TEST(WritePoleFigureInto, KeepsTheOtherFiguresOfTheSource) {
    ScratchDir dir;
    const std::string target = dir.File("popla.epf");
    std::filesystem::copy_file(Fixture("external/mtex/popla.epf"), target);
    const EPFContents source = ReadEPFContents(target);
    ASSERT_TRUE(source.Ok());
    ASSERT_EQ(source.LineEnd, "\r\n");
    RawArray changed = source.PoleFigures[1].Values;
    for (int i = 1; i <= RawPFCount; ++i)
        changed[i] += 7;
    ASSERT_EQ(WritePoleFigureInto(target, source, 2, source.PoleFigures[1].Title, changed), "");
    const EPFContents back = ReadEPFContents(target);
    ASSERT_TRUE(back.Ok()) << back.Error;
    ASSERT_EQ(back.PoleFigures.size(), 4u);
    for (int k : {0, 2, 3}) {
        EXPECT_EQ(back.PoleFigures[k].Lines, source.PoleFigures[k].Lines) << k;
        EXPECT_EQ(back.PoleFigures[k].Values, source.PoleFigures[k].Values) << k;
    }
    EXPECT_EQ(back.PoleFigures[1].Values, changed);
    EXPECT_EQ(back.PoleFigures[1].Header, source.PoleFigures[1].Header);
    EXPECT_EQ(HeaderReflection(back.PoleFigures[1].Header), "110");
    EXPECT_EQ(back.LineEnd, "\r\n");
    // A figure that does not fit its fields leaves the file as it was.
    const std::string before = ReadFile(target);
    changed[5] = 12000;
    EXPECT_NE(WritePoleFigureInto(target, back, 2, "t", changed).find("12000"), std::string::npos);
    EXPECT_EQ(ReadFile(target), before);
}

// The title's max is the largest value over the area-weighted mean. The figure is
// 100 for chi < 60 and 400 from chi = 60 on; the ring chi = 60 stands for the band
// from 57.5 degrees, so 400 covers cos(57.5 deg) of the hemisphere and the mean is
// 100 + 300 cos(57.5 deg).
TEST(WritePoleFigureFile, TitleMaxUsesTheAreaWeightedMean) {
    const RawArray stepped =
        testing::RawFrom([](Extended y, Extended) { return 90 - y < 60 ? 100 : 400; });
    const Extended mean = 100 + 300 * std::cos(57.5L * 3.14159265358979323846L / 180);
    const std::string expected = core::FloatToStrF(400 / mean, core::FloatFormat::Fixed, 6, 3);
    EXPECT_EQ(TitleWithMax("t max=9.999 m.r.d", stepped, CoverageToChi(90)), "t max=" + expected + " m.r.d");
    EXPECT_EQ(TitleWithMax("DFB=CORRECTI", stepped, CoverageToChi(90)), "DFB=CORRECTI max=" + expected + " m.r.d");
}

TEST(WritePoleFigureFile, NegativeValuesAreWrittenAsTheyAre) {
    ScratchDir dir;
    RawArray values = testing::RawFrom([](Extended y, Extended) { return y - 20; });
    ASSERT_EQ(WritePoleFigureFile(dir.File("neg.epf"), "t", values), "");
    const EPFContents c = ReadEPFContents(dir.File("neg.epf"));
    ASSERT_TRUE(c.Ok());
    EXPECT_EQ(c.PoleFigures[0].Values, values);
    // Below -999 a value needs a fifth character: refused, nothing written.
    values[1] = -1000;
    EXPECT_NE(WritePoleFigureFile(dir.File("low.epf"), "t", values).find("-1000"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("low.epf")));
}

TEST(WritePoleFigureFile, FailuresChangeNothingOnDisk) {
    ScratchDir dir;
    const std::string target = dir.File("keep.epf");
    WriteFile(target, "old contents\n");
    // A value beyond the 4-character field.
    RawArray big = testing::RawFrom([](Extended, Extended x) { return x == 0 ? 12000 : 100; });
    const std::string e1 = WritePoleFigureFile(target, "t", big);
    EXPECT_NE(e1.find("12000"), std::string::npos) << e1;
    EXPECT_NE(e1.find(target), std::string::npos);
    EXPECT_EQ(ReadFile(target), "old contents\n");
    // A folder that cannot be written.
    const std::string missingFolder = dir.File("no/such/folder/x.epf");
    const std::string e2 =
        WritePoleFigureFile(missingFolder, "t", testing::RawFrom([](auto, auto) { return 100; }));
    EXPECT_NE(e2.find(missingFolder), std::string::npos) << e2;
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
    // Nothing but the old file is left in the folder (no temporary file).
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(WritePoleFigureFile, ExtensionAppendedOnlyWhenMissing) {
    EXPECT_EQ(PoleFigureTarget("/a/b/pf"), "/a/b/pf.epf");
    EXPECT_EQ(PoleFigureTarget("/a/b/pf.cpf"), "/a/b/pf.cpf");
    EXPECT_EQ(PoleFigureTarget("/a.d/pf"), "/a.d/pf.epf");
}

} // namespace
} // namespace kelvara::tarnwick
