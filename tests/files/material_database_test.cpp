#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/tensor_ops.hpp"
#include "core/tensor_pack.hpp"
#include "elasticity/interaction_model.hpp"
#include "elasticity/macro_constants.hpp"
#include "elasticity/symmetry_classes.hpp"
#include "files/material_database.hpp"
#include "files/replace_file.hpp"
#include "support/temp_folder.hpp"
#include "support/write_faults.hpp"

using namespace kelvara;
using namespace kelvara::files;
namespace fs = std::filesystem;

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;

// A fresh folder per test, removed afterwards; the list is freed with it.
class MaterialDatabase : public ::testing::Test {
protected:
    void TearDown() override { FreeMaterialList(list_); }

    void Write(const std::string& text) { kelvara::testing::WriteFile(db_, text); }
    std::string Contents() const { return kelvara::testing::ReadFile(db_); }
    // A new last record of the list, set to the entry defaults.
    OrientationsRec& AddEntry() {
        const std::size_t n = list_.size();
        SetMaterialListLength(list_, n + 1);
        list_[n] = new OrientationsRec;
        InitMaterialRec(*list_[n]);
        return *list_[n];
    }

    kelvara::testing::TempFolder folder_{"kelvara_matdb"};
    const fs::path dir_ = folder_.Path();
    const fs::path db_ = dir_ / "dravelle.dat";
    ORTN_Array list_;
};

// Cubic iron as the window stores it: angles in degrees, as typed.
void FillIron(OrientationsRec& e) {
    e.Name = "iron";
    e.a[1] = e.a[16] = e.a[21] = 237;
    e.a[4] = e.a[6] = e.a[18] = 141;
    e.a[7] = e.a[12] = e.a[19] = 116;
    e.Cryst.SYS = 1;
    e.Cryst.a = e.Cryst.b = e.Cryst.c = 2.866L;
    e.Cryst.alpha = e.Cryst.beta = e.Cryst.gamma = 90;
    e.E = 212.6L;
    e.nu = 0.295L;
    e.K = 173;
    e.G = 82.2L;
    e.Reference = {" Fe, bcc", "second line", ""};
}

const std::string IronCijklLine =
    "#CIJKL  237.000    0.000    0.000  141.000    0.000  141.000  116.000    0.000 "
    "   0.000    0.000    0.000  116.000    0.000    0.000    0.000  237.000    0.000 "
    " 141.000  116.000    0.000  237.000 ";

} // namespace

TEST_F(MaterialDatabase, AppendWritesTheNineLinesInTheirWidths) {
    Write("");
    FillIron(AddEntry());
    ASSERT_TRUE(AppendMaterialDB(list_, 0, db_));
    // Widths: 3 decimals in 8 characters (237 -> " 237.000", 0.295 -> "   0.295"),
    // 5 decimals in 8 characters (2.866 -> " 2.86600", 90 -> "90.00000"); a reference
    // that begins with a blank gets two blanks after its keyword.
    EXPECT_EQ(Contents(), "#NAME \"iron\"\n" + IronCijklLine +
                              "\n#CRYST  2.86600  2.86600  2.86600 90.00000 90.00000 90.00000\n"
                              "#SYM   1\n"
                              "#EPKG  212.600    0.295  173.000   82.200\n"
                              "#REF1  Fe, bcc\n#REF2 second line\n#REF3 \n\n");
}

TEST_F(MaterialDatabase, TwoAppendedEntriesReadBackFieldByField) {
    Write("Kelvara material database\n");
    OrientationsRec& iron = AddEntry();
    FillIron(iron);
    OrientationsRec& ti = AddEntry();
    ti.Name = "alpha-Ti";
    const Extended c[] = {162.4L, 92.0L, 69.0L, 180.7L, 46.7L};
    ti.a[1] = ti.a[16] = c[0];
    ti.a[4] = c[1];
    ti.a[6] = ti.a[18] = c[2];
    ti.a[21] = c[3];
    ti.a[12] = ti.a[19] = c[4];
    ti.a[7] = (c[0] - c[1]) / 2;
    ti.Cryst = {};
    ti.Cryst.SYS = 2;
    ti.Cryst.a = ti.Cryst.b = 2.9506L;
    ti.Cryst.c = 4.6835L;
    ti.Cryst.alpha = ti.Cryst.beta = 90;
    ti.Cryst.gamma = 120;
    ti.Reference = {"r1", "r2", "r3"};
    ASSERT_TRUE(AppendMaterialDB(list_, 0, db_));
    ASSERT_TRUE(AppendMaterialDB(list_, 1, db_));

    ORTN_Array read;
    ASSERT_EQ(ReadMaterialDB(read, db_), 1);
    ASSERT_EQ(read.size(), 2u);
    for (int e = 0; e < 2; ++e) {
        SCOPED_TRACE(e);
        const OrientationsRec& w = *list_[e];
        const OrientationsRec& r = *read[e];
        EXPECT_EQ(r.Name, w.Name);
        // Every written value has at most 3 (5 for the cell) decimals, so the text
        // reads back as the same long double.
        for (int n = 1; n <= 21; ++n)
            EXPECT_EQ(r.a[n], std::round(w.a[n] * 1000) / 1000) << "element " << n;
        EXPECT_EQ(r.Lr, core::ExpandCijkl(r.a));
        EXPECT_EQ(r.Cryst.SYS, w.Cryst.SYS);
        EXPECT_EQ(r.Cryst.a, w.Cryst.a);
        EXPECT_EQ(r.Cryst.b, w.Cryst.b);
        EXPECT_EQ(r.Cryst.c, w.Cryst.c);
        // Degrees in the file, radians in memory: 90 -> pi/2, 120 -> 2 pi/3.
        EXPECT_NEAR(r.Cryst.alpha, w.Cryst.alpha * Pi / 180, 1e-18L);
        EXPECT_NEAR(r.Cryst.gamma, w.Cryst.gamma * Pi / 180, 1e-18L);
        EXPECT_EQ(r.E, w.E);
        EXPECT_EQ(r.nu, w.nu);
        EXPECT_EQ(r.K, w.K);
        EXPECT_EQ(r.G, w.G);
        // A reference is everything after the five-character keyword, so it comes
        // back with the blank that the writer puts after the keyword.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r.Reference[i], " " + w.Reference[i]);
        // Entry defaults that the file does not hold.
        EXPECT_EQ(r.hkl, (Tensor1{{1, 1, 1}}));
        EXPECT_EQ(r.AxisLength.a, 1);
        EXPECT_EQ(r.HKLODFNUMP, 144);
        EXPECT_EQ(r.weight, 1);
    }
    EXPECT_NEAR(read[0]->Cryst.alpha, Pi / 2, 1e-18L);
    FreeMaterialList(read);
}

TEST_F(MaterialDatabase, EpkgBuildsTheIsotropicAggregateStiffness) {
    Write("#NAME \"x\"\n#EPKG 210 0.3 175 80.7692307692\n");
    ASSERT_EQ(ReadMaterialDB(list_, db_), 0);
    const OrientationsRec& e = *list_[0];
    // Lame: C11 = E (1 - nu) / ((1 + nu)(1 - 2 nu)), C12 = E nu / ((1 + nu)(1 - 2 nu)),
    // the same as the file's D-form because 1 - 3 nu^2 - 2 nu^3 = (1 + nu)^2 (1 - 2 nu).
    const Extended E = 210, nu = 0.3L;
    const Extended c11 = E * (1 - nu) / ((1 + nu) * (1 - 2 * nu));
    const Extended c12 = E * nu / ((1 + nu) * (1 - 2 * nu));
    const Extended tol = 1e-15L * c11;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(e.L(i, i, i, i), c11, tol);
        EXPECT_NEAR(e.L(i, i, i % 3 + 1, i % 3 + 1), c12, tol);
    }
    EXPECT_EQ(e.L(1, 2, 1, 2), e.G);
    EXPECT_EQ(e.L(2, 3, 3, 2), e.G);
    EXPECT_EQ(e.L(1, 1, 2, 3), 0);
}

TEST_F(MaterialDatabase, ReaderQuirks) {
    struct Case {
        const char* what;
        std::string file;
        Integer result;
        std::function<void(const OrientationsRec&)> check;
    } cases[] = {
        {"name without closing quote", "#NAME \"open\n#SYM 2\n", 0,
         [](const OrientationsRec& e) {
             EXPECT_EQ(e.Name, "");
             EXPECT_EQ(e.Cryst.SYS, 2);
         }},
        {"name without any quote", "#NAME plain\n", 0,
         [](const OrientationsRec& e) { EXPECT_EQ(e.Name, ""); }},
        {"no #EPKG: E, nu, K, G and L stay zero", "#NAME \"a\"\n#SYM 1\n", 0,
         [](const OrientationsRec& e) {
             EXPECT_EQ(e.E, 0);
             EXPECT_EQ(e.G, 0);
             EXPECT_EQ(e.L, Tensor4{});
         }},
        {"reference keeps the blank after the keyword", "#NAME \"a\"\n#REF1 two\n#REF3\n", 0,
         [](const OrientationsRec& e) {
             EXPECT_EQ(e.Reference[0], " two");
             EXPECT_EQ(e.Reference[2], "");
         }},
        {"lines in any order, CRLF line ends",
         "#SYM 7\r\n#NAME \"b\"\r\n#EPKG 1 0.25 2 3\r\n#SYM 10\r\n#CRYST 1 2 3 90 90 60\r\n", 0,
         [](const OrientationsRec& e) {
             EXPECT_EQ(e.Name, "b");
             EXPECT_EQ(e.Cryst.SYS, 10);
             EXPECT_EQ(e.nu, 0.25L);
             EXPECT_EQ(e.Cryst.c, 3);
             EXPECT_NEAR(e.Cryst.gamma, Pi / 3, 1e-18L);
         }},
        {"keyword after blanks, two keywords in one line", "  #NAME \"c\"\n #SYM 3 #REF2 x\n", 0,
         [](const OrientationsRec& e) {
             EXPECT_EQ(e.Name, "c");
             EXPECT_EQ(e.Cryst.SYS, 3);
             // Everything after the first five characters of the line.
             EXPECT_EQ(e.Reference[1], " 3 #REF2 x");
         }},
        {"exponents and signs", "#NAME \"d\"\n#EPKG +2.1e2 3E-1 -0 8.0e+1\n", 0,
         [](const OrientationsRec& e) {
             EXPECT_EQ(e.E, 210);
             EXPECT_EQ(e.nu, 0.3L);
             EXPECT_EQ(e.G, 80);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.file);
        FreeMaterialList(list_);
        MaterialDBStatus status;
        ASSERT_EQ(ReadMaterialDB(list_, db_, &status), c.result) << status.Problem;
        EXPECT_EQ(status.Problem, "");
        c.check(*list_[0]);
    }
}

TEST_F(MaterialDatabase, MissingFileKeepsEntryZero) {
    SetDefaultMaterial(AddEntry());
    MaterialDBStatus status;
    EXPECT_EQ(ReadMaterialDB(list_, db_, &status), -1);
    EXPECT_TRUE(status.FileMissing);
    ASSERT_EQ(list_.size(), 1u);
    EXPECT_EQ(list_[0]->Name, "iron");
    EXPECT_FALSE(fs::exists(db_)); // reading never creates the file
}

TEST_F(MaterialDatabase, DamagedFileKeepsTheCompleteEntriesBeforeTheDamage) {
    struct Case {
        const char* what;
        std::string file;
        int line;         // line that stops the reading
        std::size_t kept; // entries left in the list
        const char* problemPart;
    } cases[] = {
        {"20 constants",
         "#NAME \"a\"\n#SYM 1\n\n#NAME \"b\"\n#CIJKL 1 2 3 4 5 6 7 8 9 10 11 12 13 "
         "14 15 16 17 18 19 20\n",
         5, 1, "value 21 is missing"},
        {"word that is no number", "#NAME \"a\"\n#NAME \"b\"\n#CRYST 1 1 1 90 9O 90\n", 3, 1,
         "\"9O\" is not a number"},
        {"letters for nu", "#NAME \"a\"\n#EPKG 210 abc 1 2\n", 2, 0, "value 2 \"abc\""},
        {"class not a whole number", "#NAME \"a\"\n#SYM 1.0\n", 2, 0, "not a whole number"},
        {"class out of range", "#NAME \"a\"\n#NAME \"b\"\n#NAME \"c\"\n#SYM 11\n", 4, 2,
         "not a crystal symmetry class"},
        {"no #NAME line", "#SYM 1\n#CIJKL 1\n", 0, 0, "no \"#NAME\" line"},
        {"empty file", "", 0, 0, "no \"#NAME\" line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.file);
        FreeMaterialList(list_);
        MaterialDBStatus status;
        EXPECT_EQ(ReadMaterialDB(list_, db_, &status), -1);
        EXPECT_FALSE(status.FileMissing);
        EXPECT_EQ(status.Line, c.line);
        EXPECT_NE(status.Problem.find(c.problemPart), std::string::npos) << status.Problem;
        ASSERT_EQ(list_.size(), c.kept);
        for (std::size_t i = 0; i < c.kept; ++i)
            EXPECT_EQ(list_[i]->Name, std::string(1, static_cast<char>('a' + i)));
    }
}

TEST_F(MaterialDatabase, DamagedFirstEntryLeavesTheRecordAtIndexZero) {
    SetDefaultMaterial(AddEntry());
    Write("#NAME \"broken\"\n#SYM x\n#NAME \"later\"\n");
    EXPECT_EQ(ReadMaterialDB(list_, db_), -1);
    ASSERT_EQ(list_.size(), 1u);
    EXPECT_EQ(list_[0]->Name, "iron");
}

TEST_F(MaterialDatabase, RereadReplacesEntryZeroAndCutsTheRest) {
    SetDefaultMaterial(AddEntry());
    AddEntry().Name = "added this run";
    Write("#NAME \"first\"\n");
    EXPECT_EQ(ReadMaterialDB(list_, db_), 0);
    ASSERT_EQ(list_.size(), 1u);
    EXPECT_EQ(list_[0]->Name, "first");
}

TEST_F(MaterialDatabase, AppendLeavesTheFileAsItWasWhenItCannotStore) {
    const std::string before = "#NAME \"old\"\n#SYM 1\n\n";
    FillIron(AddEntry());
    struct Case {
        const char* what;
        std::function<void(OrientationsRec&)> prepare;
        Integer index;
        const char* errorPart;
    } cases[] = {
        {"double quote in the name", [](OrientationsRec& e) { e.Name = "6\" steel"; }, 0,
         "double quote"},
        {"keyword in a reference",
         [](OrientationsRec& e) { e.Reference[1] = "see #CIJKL of iron"; }, 0, "#CIJKL"},
        {"line break in a reference", [](OrientationsRec& e) { e.Reference[2] = "a\nb"; }, 0,
         "line break"},
        {"index outside the list", [](OrientationsRec&) {}, 1, "no material 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(before);
        FillIron(*list_[0]);
        c.prepare(*list_[0]);
        std::string error;
        EXPECT_FALSE(AppendMaterialDB(list_, c.index, db_, &error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_EQ(Contents(), before);
    }
}

// Each entry costs a whole record: a file of a million "#NAME" lines is refused at the
// first entry too many; a reference of a million characters is kept whole.
TEST_F(MaterialDatabase, HostileSizesAreRefusedOrReadWhole) {
    std::string names;
    for (int i = 0; i < 1000000; ++i)
        names += "#NAME \"m\"\n";
    Write(names);
    MaterialDBStatus st;
    EXPECT_EQ(ReadMaterialDB(list_, db_, &st), -1);
    EXPECT_EQ(st.Line, MaxMaterialEntries + 1);
    EXPECT_NE(st.Problem.find("more than 10000 materials"), std::string::npos) << st.Problem;
    EXPECT_EQ(list_.size(), static_cast<std::size_t>(MaxMaterialEntries)); // as for any damage

    const std::string reference(1000000, 'r');
    Write("#NAME \"long\"\n#REF1 " + reference + "\n");
    ASSERT_EQ(ReadMaterialDB(list_, db_), 0);
    EXPECT_EQ(list_[0]->Reference[0], " " + reference);
}

// Adding an entry to a database in a read-only folder or on a full disk keeps the file.
TEST_F(MaterialDatabase, FailedAppendKeepsTheFile) {
    FillIron(AddEntry());
    kelvara::testsupport::ExpectFailedSavesKeepTheOldFile("dravelle.dat", [&](const fs::path& db) {
        std::string error;
        EXPECT_FALSE(AppendMaterialDB(list_, 0, db, &error));
        EXPECT_NE(error.find("was not changed"), std::string::npos) << error;
        return error;
    });
}

TEST_F(MaterialDatabase, AppendToAMissingFileWritesNothing) {
    FillIron(AddEntry());
    std::string error;
    EXPECT_FALSE(AppendMaterialDB(list_, 0, db_, &error));
    EXPECT_NE(error.find("does not exist"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(db_.parent_path()));
}

TEST_F(MaterialDatabase, AppendStartsTheEntryOnANewLine) {
    Write("#NAME \"old\"\n#REF3 last line without break");
    FillIron(AddEntry());
    ASSERT_TRUE(AppendMaterialDB(list_, 0, db_));
    FreeMaterialList(list_);
    ASSERT_EQ(ReadMaterialDB(list_, db_), 1);
    EXPECT_EQ(list_[0]->Reference[2], " last line without break");
    EXPECT_EQ(list_[1]->Name, "iron");
    EXPECT_EQ(std::distance(fs::directory_iterator(db_.parent_path()), fs::directory_iterator()),
              1); // no temporary file left behind
}

// Lines end with LF, CR LF or a lone CR and an end-of-file byte ends the text for the
// edits as for the reader: the entry replaced is the one the reader showed, the others
// keep their values, an appended entry goes before the end-of-file byte (where the
// reader finds it) and what follows that byte stays.
TEST_F(MaterialDatabase, EditsFindTheLinesTheReaderFinds) {
    const std::string eof(1, '\x1a');
    const struct Case {
        const char* name;
        std::string file;
        bool append;
        std::vector<std::string> names; // read back
    } cases[] = {
        {"lone CR, replace the first",
         "#NAME \"iron\"\r#SYM 3\r#NAME \"b\"\r#SYM 2\r",
         false,
         {"iron", "b"}},
        {"lone CR, replace the last",
         "#NAME \"a\"\r#SYM 2\r#NAME \"iron\"\r#SYM 3\r",
         false,
         {"a", "iron"}},
        {"end-of-file byte, replace the last",
         "#NAME \"a\"\n#SYM 2\n#NAME \"iron\"\n#SYM 3\n" + eof + "tail",
         false,
         {"a", "iron"}},
        {"end-of-file byte, append",
         "#NAME \"a\"\r\n#SYM 2\r\n" + eof + "tail",
         true,
         {"a", "iron"}},
        {"lone CR, append", "#NAME \"a\"\r#SYM 2\r", true, {"a", "iron"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.file);
        FreeMaterialList(list_);
        FillIron(AddEntry());
        std::string error;
        ASSERT_TRUE(c.append ? AppendMaterialDB(list_, 0, db_, &error)
                             : ReplaceMaterialDB(*list_[0], db_, &error))
            << error;
        FreeMaterialList(list_);
        ASSERT_EQ(ReadMaterialDB(list_, db_), static_cast<Integer>(c.names.size()) - 1);
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(list_[i]->Name, c.names[i]);
            if (c.names[i] == "iron")
                EXPECT_EQ(list_[i]->Lr(1, 1, 1, 1), 237);
            else
                EXPECT_EQ(list_[i]->Cryst.SYS, 2);
        }
        if (c.file.find(eof) != std::string::npos) {
            const std::string after = Contents();
            EXPECT_EQ(after.substr(after.size() - 5), eof + "tail");
        }
    }
}

TEST(DefaultMaterial, IsCubicIronWithConsistentInverses) {
    OrientationsRec r;
    InitMaterialRec(r);
    SetDefaultMaterial(r);
    EXPECT_EQ(r.Name, "iron");
    EXPECT_EQ(r.Lr(1, 1, 1, 1), 237);
    EXPECT_EQ(r.Lr(2, 2, 3, 3), 141);
    EXPECT_EQ(r.Lr(2, 3, 2, 3), 116);
    EXPECT_EQ(r.L(3, 3, 3, 3), 282.7L);
    EXPECT_EQ(r.Cryst.SYS, 1);
    EXPECT_NEAR(r.Cryst.gamma, Pi / 2, 1e-18L);
    // M and W are inverses: M:L and W:S give the symmetric identity, S being the
    // Eshelby tensor of a sphere, S1111 = (7 - 5 nu) / (15 (1 - nu)) etc. (Mura 1987).
    const Tensor4 ML = core::TensorContract(r.M, r.L);
    const Extended nu = 0.295L, f = 15 * (1 - nu);
    FloatVec s;
    s[1] = s[16] = s[21] = (7 - 5 * nu) / f;
    s[4] = s[6] = s[18] = (5 * nu - 1) / f;
    s[7] = s[12] = s[19] = (4 - 5 * nu) / f;
    const Tensor4 WS = core::TensorContract(r.W, core::ExpandCijkl(s));
    for (int n = 0; n < 81; ++n) {
        EXPECT_NEAR(ML.v[n], core::IdentityTensor4.v[n], 1e-15L);
        EXPECT_NEAR(WS.v[n], core::IdentityTensor4.v[n], 1e-15L);
    }
    // Normal of (211) in the cubic crystal frame: phi = atan(1/2), psi = acos(1/sqrt 6).
    EXPECT_NEAR(r.CrystPolAngles.phi, std::atan(0.5L), 1e-15L);
    EXPECT_NEAR(r.CrystPolAngles.psi, std::acos(1 / std::sqrt(6.0L)), 1e-15L);
}

TEST(ShippedDatabase, ReadsCompletelyAndItsAggregateConstantsAreKroenerAverages) {
    ORTN_Array list;
    MaterialDBStatus status;
    const Integer last = ReadMaterialDB(list, fs::path(KELVARA_DATA) / "dravelle.dat", &status);
    ASSERT_GE(last, 0) << status.Problem << " in line " << status.Line;
    for (Integer i = 0; i <= last; ++i) {
        const OrientationsRec& e = *list[i];
        SCOPED_TRACE(e.Name);
        EXPECT_FALSE(e.Reference[0].empty()); // every entry names its source
        // The constants obey their class: symmetrising changes nothing.
        FloatVec sym = e.a;
        for (int n = 1; n <= 21; ++n)
            elasticity::SymmetrizeCijkl(sym, n, e.Cryst.SYS);
        for (int n = 1; n <= 21; ++n)
            EXPECT_NEAR(sym[n], e.a[n], 1e-12L) << "element " << n;
        // E, nu, K, G are the self-consistent average of the constants, written with
        // 3 decimals (the Kroener solution of elasticity, checked there against
        // Hershey's cubic for cubic crystals).
        OrientationsRec work = e;
        FloatVec v = e.a;
        elasticity::CalcIsoMaConst(work, v, elasticity::model::Kroener);
        const elasticity::IsotropicModuli m = elasticity::AggregateModuli(v);
        EXPECT_NEAR(e.K, m.K, 0.0005L);
        EXPECT_NEAR(e.G, m.G, 0.0005L);
        EXPECT_NEAR(e.E, m.E, 0.0005L);
        EXPECT_NEAR(e.nu, m.nu, 0.0005L);
    }
    FreeMaterialList(list);
}
