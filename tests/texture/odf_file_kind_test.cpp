#include <gtest/gtest.h>

#include <string>

#include "texture/mtex_odf_reader.hpp"
#include "texture/odf_file_kind.hpp"
#include "texture/odf_store.hpp"
#include "texture/odf_test_support.hpp"
#include "texture/popla_odf_reader.hpp"
#include "texture/wts_reader.hpp"

using namespace kelvara;
using namespace kelvara::texture;
using namespace kelvara::texture::testing;

namespace {

constexpr ODFFileKind kKinds[] = {ODFFileKind::PopLA, ODFFileKind::MTEX, ODFFileKind::Grains};

YesNoQuestion NoQuestions(int& asked) {
    return [&asked](const std::string&) {
        ++asked;
        return false;
    };
}

// A record with an ODF (one section, completed) and a grain list in use.
OrientationsRec RecordInUse() {
    OrientationsRec r;
    r.Cryst.SYS = 1;
    int asked = 0;
    EXPECT_TRUE(ReadODFFileByContent(Fixture("texture/one_section_SODB.sod"), r, ExpandModeRules,
                                     ODFFileKind::PopLA, NoQuestions(asked))
                    .result.Succeeded());
    EXPECT_TRUE(ReadODFFileByContent(Fixture("texture/small_grains.wts"), r, ExpandModeRules,
                                     ODFFileKind::Grains, NoQuestions(asked))
                    .result.Succeeded());
    EXPECT_TRUE(r.ODFNUMP > 0 && !r.GOrient.phi1.empty());
    return r;
}

} // namespace

// The six real ODF and grain files of other programs are read by the reader of their
// kind whichever kind the chooser had selected.
TEST(ReadODFFileByContent, RealFilesAreReadByTheirKindInEveryFilterPosition) {
    const struct Case {
        const char* file;
        ODFFileKind kind;
        std::size_t grains; // grain count of a grain list (README of the external files)
    } cases[] = {
        {"external/lanl-vpsc/Cu_roll.SOD", ODFFileKind::PopLA, 0},
        {"external/lanl-vpsc/ZrTTC300.sod", ODFFileKind::PopLA, 0},
        {"external/mtex/odf.mtex", ODFFileKind::MTEX, 0},
        {"external/lanl-vpsc/LCsteel.tex", ODFFileKind::Grains, 1000},
        {"external/lanl-vpsc/Mg.tex", ODFFileKind::Grains, 2212},
        {"external/lanl-vpsc/ONEGRAIN.TEX", ODFFileKind::Grains, 1},
    };
    for (const Case& c : cases)
        for (ODFFileKind hint : kKinds) {
            SCOPED_TRACE(std::string(c.file) + " with filter entry " +
                         std::to_string(static_cast<int>(hint)));
            OrientationsRec r;
            r.Cryst.SYS = 1;
            int asked = 0;
            const ODFFileLoad load = ReadODFFileByContent(Fixture(c.file), r, ExpandModeOperators,
                                                          hint, NoQuestions(asked));
            ASSERT_TRUE(load.result.Succeeded());
            EXPECT_EQ(load.kind, c.kind);
            EXPECT_EQ(asked, 0);
            if (c.kind == ODFFileKind::Grains) {
                EXPECT_EQ(r.GOrient.phi1.size(), c.grains);
                EXPECT_EQ(r.ODFNUMP, 0); // no ODF came with the grains
            } else {
                EXPECT_EQ(r.ODFNUMP, ODFGridPoints);
                EXPECT_TRUE(r.UseODF);
                EXPECT_EQ(r.GOrient.phi1.size(), 0u);
            }
        }
}

// Files of other kinds (the pole figure files of the same programs, a worksheet, an
// image, an empty file) are refused by all three readers, each saying why, and the
// ODF and grains in use stay.
TEST(ReadODFFileByContent, WrongKindsAreRefusedWithEveryReasonAndChangeNothing) {
    TempFolder folder;
    const std::string worksheet =
        "0 0 1 1 1 0 0 0 \n \t#\th k l\tphi\tpsi\td\t+/-\td0\t+/-\tS1\t\n 1\t1\t2 1 1\t0\t0\t"
        "1.17\t0.0001\t1.17\t0.0001\t \t\n";
    const struct Case {
        const char* name;
        std::string file;
        const char* popLAReason;
        const char* grainReason;
    } cases[] = {
        {"popLA pole figures", Fixture("external/mtex/popla.epf"), "line 2 is no section header",
         "holds more than 8 fields"},
        {"WIMV pole figures", Fixture("external/lanl-vpsc/Cu_roll.wpf"),
         "line 2 is no section header", "holds more than 8 fields"},
        {"worksheet", folder.Write("w.tsd", worksheet), "line 2 is no section header",
         "no grain line follows the 4 header lines"},
        {"image", folder.Write("p.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
         "line 2 is no section header", "no grain line follows"},
        {"empty file", folder.Write("e.txt", ""), "the file is empty", "the file is empty"},
    };
    OrientationsRec r = RecordInUse();
    int asked = 0;
    const DataVector odfInUse = r.ODF;
    const DataVector grainsInUse = r.GOrient.phi1;
    for (const Case& c : cases)
        for (ODFFileKind hint : kKinds) {
            SCOPED_TRACE(std::string(c.name) + " with filter entry " +
                         std::to_string(static_cast<int>(hint)));
            const ODFFileLoad load =
                ReadODFFileByContent(c.file, r, ExpandModeRules, hint, NoQuestions(asked));
            EXPECT_FALSE(load.result.Succeeded());
            ASSERT_EQ(load.refusals.size(), 3u);
            EXPECT_EQ(load.refusals[0].kind, hint); // the chooser's kind is tried first
            const std::string text = ODFFileRefusalText(c.file, load);
            EXPECT_EQ(text.rfind("ODF NOT read. Check file and type!\n", 0), 0u) << text;
            for (const ODFKindRefusal& refusal : load.refusals) {
                const char* expected = refusal.kind == ODFFileKind::PopLA ? c.popLAReason
                                       : refusal.kind == ODFFileKind::MTEX
                                           ? (std::string(c.name) == "empty file"
                                                  ? "the file is empty"
                                                  : "no line within the first 10 holds the "
                                                    "column names phi1, Phi and phi2")
                                           : c.grainReason;
                EXPECT_NE(refusal.reason.find(expected), std::string::npos) << refusal.reason;
                EXPECT_NE(text.find(std::string("- ") + ODFFileKindName(refusal.kind) + ": " +
                                    refusal.reason),
                          std::string::npos)
                    << text;
            }
            EXPECT_TRUE(r.ODF.SharesWith(odfInUse));
            EXPECT_TRUE(r.GOrient.phi1.SharesWith(grainsInUse));
        }
    EXPECT_EQ(asked, 0);
}

// Each reader, asked to read the real file of another kind, refuses it with the reason
// (naming the line that gave it away where there is one) and leaves the ODF and the
// grains in use as they were. (The grain reader alone would take an MTEX export, four
// numbers a line after four lines; the content decides that before, see below.)
TEST(ODFReaders, EachRefusesTheOtherReadersFilesAndKeepsTheODFInUse) {
    const struct Case {
        ODFFileKind reader;
        const char* file;
        const char* reason;
    } cases[] = {
        {ODFFileKind::PopLA, "external/mtex/odf.mtex", "line 2 is no section header"},
        {ODFFileKind::PopLA, "external/lanl-vpsc/LCsteel.tex", "line 2 is no section header"},
        {ODFFileKind::PopLA, "external/lanl-vpsc/Mg.tex", "line 2 is no section header"},
        {ODFFileKind::PopLA, "external/lanl-vpsc/ONEGRAIN.TEX", "line 2 is no section header"},
        {ODFFileKind::MTEX, "external/lanl-vpsc/Cu_roll.SOD", MTEXHeaderMissing},
        {ODFFileKind::MTEX, "external/lanl-vpsc/ZrTTC300.sod", MTEXHeaderMissing},
        {ODFFileKind::MTEX, "external/lanl-vpsc/LCsteel.tex", MTEXHeaderMissing},
        {ODFFileKind::MTEX, "external/lanl-vpsc/ONEGRAIN.TEX", MTEXHeaderMissing},
        {ODFFileKind::Grains, "external/lanl-vpsc/Cu_roll.SOD", "line 5 "},
        {ODFFileKind::Grains, "external/lanl-vpsc/ZrTTC300.sod", "line 5 "},
    };
    OrientationsRec r = RecordInUse();
    int asked = 0;
    const DataVector odfInUse = r.ODF;
    const Integer pointsInUse = r.ODFNUMP;
    const DataVector grainsInUse = r.GOrient.phi1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ODFFileKindName(c.reader)) + " reading " + c.file);
        ODFReadResult read;
        switch (c.reader) {
        case ODFFileKind::PopLA:
            read = ReadPopLAODF(Fixture(c.file), r, ExpandModeRules);
            break;
        case ODFFileKind::MTEX:
            read = LoadODFMTEX(Fixture(c.file), r, ExpandModeRules, NoQuestions(asked));
            break;
        case ODFFileKind::Grains:
            read = ReadWTSFile(Fixture(c.file), r);
            break;
        }
        EXPECT_FALSE(read.Succeeded());
        EXPECT_EQ(read.message, ODFNotReadMessage);
        EXPECT_EQ(read.reason.rfind(c.reason, 0), 0u) << read.reason;
        EXPECT_TRUE(r.ODF.SharesWith(odfInUse));
        EXPECT_EQ(r.ODFNUMP, pointsInUse);
        EXPECT_TRUE(r.GOrient.phi1.SharesWith(grainsInUse));
    }
    EXPECT_EQ(asked, 0);
}

// An MTEX export would pass for a grain list (four numbers per line after four header
// lines); its header keeps it from being read as one when MTEX refuses it.
TEST(ReadODFFileByContent, AnMTEXExportRefusedByItsReaderIsNoGrainList) {
    TempFolder folder;
    const std::string file =
        folder.Write("m.txt", "% a\n% b\n% c\n% phi1 Phi phi2 value\n0 0 0 1\n5 0 0 1\nx y z w\n");
    OrientationsRec r;
    int asked = 0;
    const ODFFileLoad load =
        ReadODFFileByContent(file, r, ExpandModeRules, ODFFileKind::Grains, NoQuestions(asked));
    EXPECT_FALSE(load.result.Succeeded());
    EXPECT_EQ(asked, 1); // "Error reading line 3: x y z w. Continue?" answered No
    ASSERT_EQ(load.refusals.size(), 3u);
    EXPECT_EQ(load.refusals[0].reason, "it has the column header of an MTEX export");
    EXPECT_EQ(load.refusals[2].reason, "data line 3 does not hold phi1, Phi, phi2 and a value on "
                                       "the 5-degree grid");
    EXPECT_EQ(r.GOrient.phi1.size(), 0u);
}

TEST(ReadODFFileByContent, AFileThatCannotBeOpenedSaysWhy) {
    OrientationsRec r;
    int asked = 0;
    const ODFFileLoad load = ReadODFFileByContent("/nonexistent/odf.sod", r, ExpandModeRules,
                                                  ODFFileKind::PopLA, NoQuestions(asked));
    EXPECT_FALSE(load.result.Succeeded());
    EXPECT_TRUE(load.refusals.empty());
    EXPECT_NE(ODFFileRefusalText("/nonexistent/odf.sod", load).find("No such file or directory"),
              std::string::npos);
}
