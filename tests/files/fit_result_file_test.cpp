#include "files/fit_result_file.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/tensor_pack.hpp"
#include "files/replace_file.hpp"
#include "support/temp_folder.hpp"

using namespace kelvara;
using namespace kelvara::files;

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

// Two measurements, C1111 and C1122 fitted (fit order 4, 1), an isotropic matrix of
// E = 210 GPa, nu = 0.3.
struct Small {
    std::unique_ptr<FitRecord> fit = std::make_unique<FitRecord>();
    std::unique_ptr<OrientationsRec> rec = std::make_unique<OrientationsRec>();
    Small() {
        rec->Name = "test phase";
        fit->ma = 42;
        fit->mfit = 2;
        fit->ia[1] = 4;
        fit->ia[2] = 1;
        fit->a[1] = 231.44;
        fit->a[4] = 134.7;
        fit->covar(1, 1) = 4;    // sigma 2.0
        fit->covar(4, 4) = 2.25; // sigma 1.5
        fit->covar(1, 4) = fit->covar(4, 1) = -1.5;
        fit->crl(1, 1) = fit->crl(2, 2) = 1;
        fit->crl(1, 2) = fit->crl(2, 1) = -0.5;
        fit->chisq = 0.125;
        for (int i = 1; i <= 2; ++i) {
            fit->hkl[i] = {{2, 1, 1}};
            fit->psi[i] = 0.5L * i;
            fit->z[i] = 1.5e-3L * i;
            fit->calc[i] = 1.4e-3L * i;
            fit->sig[i] = 2e-5L;
        }
        // E = 210, nu = 0.3: C11 = 282.69, C12 = 121.15, C44 = 80.77 (GPa).
        const Extended E = 210, nu = 0.3L, f = E / ((1 + nu) * (1 - 2 * nu));
        FloatVec v;
        v[1] = v[16] = v[21] = f * (1 - nu);
        v[4] = v[6] = v[18] = f * nu;
        v[7] = v[12] = v[19] = E / (2 * (1 + nu));
        rec->L = core::ExpandCijkl(v);
    }
};

} // namespace

// The block: name, labels, values, uncertainties of the fitted constants and " 0.0   "
// for the others, the measurement lines, chi-square, reduced chi-square 0 for n = mfit,
// the matrix with En = Ep = E and nu = 0.3 (closed form of the isotropic tensor), and
// the correlation matrix in fit order.
TEST(FitResultBlock, ListsConstantsUncertaintiesDataAndMacroConstants) {
    Small s;
    const std::string block = FitResultBlock(*s.fit, *s.rec, 2, true);
    EXPECT_EQ(block.substr(0, 11), "test phase\n");
    EXPECT_EQ(Count(block, " C1111 \t"), 2u);
    EXPECT_NE(block.find("231.4\t"), std::string::npos);
    // C1111 (sigma 2.0) first, then C1112 and C1113 not fitted, then C1122 (1.5).
    EXPECT_NE(block.find("\n    2.0 0.0    0.0       1.5 0.0   "), std::string::npos) << block;
    EXPECT_NE(block.find(" 2\t 1\t 1\t\t  0.0\t28.6\t 1.400\t 1.500\t 0.020\t\n"),
              std::string::npos)
        << block;
    EXPECT_NE(block.find("Chisq : 1.25"), std::string::npos);
    EXPECT_NE(block.find("Reduced Chisq : 0\n"), std::string::npos);
    EXPECT_NE(block.find("Macro-Constants : \n"), std::string::npos);
    EXPECT_NE(block.find("   0.0    0.0 "), std::string::npos); // matrix not fitted
    EXPECT_NE(block.find("En = 210.0   Ep = 210.0\n"), std::string::npos) << block;
    EXPECT_NE(block.find("nu1 = 0.3000    nu2 = 0.3000    nu3 = 0.3000\n"), std::string::npos)
        << block;
    EXPECT_NE(block.find("Correlation-Matrix:\n 1.00 -0.50 \n-0.50  1.00 \n"), std::string::npos)
        << block;
    // Three measurements for two constants: chi-square / 1.
    EXPECT_NE(FitResultBlock(*s.fit, *s.rec, 3, true).find("Reduced Chisq : 0.1"),
              std::string::npos);
    EXPECT_NE(FitResultBlock(*s.fit, *s.rec, 2, false).find("    n/a"), std::string::npos);
}

// A second fit appends its block after the first, which stays as it was.
TEST(AppendFitResult, SecondFitAppends) {
    kelvara::testing::TempFolder folder;
    const auto path = folder / "iron.dec.res";
    std::string error;
    ASSERT_TRUE(AppendFitResult(path, "first\n", error)) << error;
    ASSERT_TRUE(AppendFitResult(path, "second\n", error)) << error;
    std::string contents, reason;
    ASSERT_TRUE(ReadWholeFile(path, contents, reason));
    EXPECT_EQ(contents, "first\nsecond\n");
}
