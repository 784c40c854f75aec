// The Mandel 6x6 form against the tensor operations it stands in for.
#include <gtest/gtest.h>

#include "core/mandel_form.hpp"
#include "core/random_tensors.hpp"
#include "core/tensor_invert.hpp"
#include "core/tensor_ops.hpp"

using namespace kelvara;
using namespace kelvara::core;
using testutil::RelativeDifference;

namespace {

// A tensor with the minor symmetries but without the major one, as the matrix of the
// self-consistent residual (C - L + L : W) is: the product of two stiffnesses.
Tensor4 MinorSymmetric(testutil::RandomSource& random) {
    return TensorContract(random.Stiffness(), random.Stiffness());
}

TEST(MandelForm, RoundTripAndProductAreTheTensorOnes) {
    testutil::RandomSource random(11);
    for (int trial = 0; trial < 5; ++trial) {
        const Tensor4 a = MinorSymmetric(random), b = random.Stiffness();
        EXPECT_LT(RelativeDifference(FromMandel(ToMandel(a)), a), 1e-18L);
        EXPECT_LT(RelativeDifference(FromMandel(MandelProduct(ToMandel(a), ToMandel(b))),
                                     TensorContract(a, b)),
                  1e-17L);
    }
}

// Q C Q^T in the 6x6 form is the rotation of all four indices.
TEST(MandelForm, RotationIsTheFourIndexRotation) {
    testutil::RandomSource random(12);
    for (int trial = 0; trial < 10; ++trial) {
        const Tensor4 c = MinorSymmetric(random);
        const Tensor2 g = random.Rotation();
        EXPECT_LT(RelativeDifference(FromMandel(MandelRotate(ToMandel(c), MandelRotation(g))),
                                     RotateTensor4(c, g)),
                  1e-17L);
    }
}

// The matrix inverse is the inverse on symmetric second-rank tensors, the general
// inversion of the tensor (method code 10); a singular matrix is refused.
TEST(MandelForm, InverseIsTheGeneralTensorInverse) {
    testutil::RandomSource random(13);
    for (int trial = 0; trial < 10; ++trial) {
        const Tensor4 x = MinorSymmetric(random);
        Mandel6 m = ToMandel(x);
        ASSERT_TRUE(MandelInvert(m));
        Tensor4 expected = x;
        ASSERT_EQ(InvertTensor(expected, 10), InversionResult::Inverted);
        EXPECT_LT(RelativeDifference(FromMandel(m), expected), 1e-15L);
    }
    Mandel6 singular = ToMandel(random.Stiffness());
    singular.m[3] = singular.m[4];
    EXPECT_FALSE(MandelInvert(singular));
}

} // namespace
