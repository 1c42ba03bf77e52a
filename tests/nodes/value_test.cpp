// The conversions an input makes when an output of another type feeds it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include <host/nodes/value.h>

namespace host::nodes {
namespace {

// One row of the conversion table: a source value, the input type it feeds, and the value that
// input should receive.
struct Conversion {
  TypedValue from;
  ConnectionType to;
  TypedValue expected;  // unset: the pair does not convert
};

// Lets gtest print a failing row as its source value and target type name.
std::ostream &operator<<(std::ostream &out, const Conversion &c) {
  return out << c.from << " -> " << typeName(c.to);
}

class ConversionTest : public ::testing::TestWithParam<Conversion> {};

// Checks both sides of each row: canConvert must agree with whether a result is expected, and
// convertedTo must give that result. Colour to scalar takes the mean (0.3, 0.6, 0.9 give 0.6), and
// to integer the mean truncated toward zero (1, 2, 6.5 give 9.5 / 3 ≈ 3.17, so 3). Out-of-range
// scalars clamp to INT_MIN or INT_MAX, and NaN gives 0.
TEST_P(ConversionTest, ConvertsAsTheEditorDoes) {
  const Conversion &c = GetParam();
  EXPECT_EQ(canConvert(c.from.type(), c.to), c.expected.isSet());
  EXPECT_EQ(c.from.convertedTo(c.to), c.expected);
}

// Every field is distinct, so a material that round-trips with any field changed fails the
// equality.
LWNodalMaterial sampleMaterial() {
  return {{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}, {1.0, 1.1, 1.2}, 0.5};
}

// The last row uses 99, a number outside the named connection types, which converts to nothing.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ConversionTest,
    ::testing::Values(
        Conversion{TypedValue::scalar(0.75), NOT_INTEGER, TypedValue::integer(0)},
        Conversion{TypedValue::scalar(-2.9), NOT_INTEGER, TypedValue::integer(-2)},
        Conversion{TypedValue::scalar(1e20), NOT_INTEGER, TypedValue::integer(INT_MAX)},
        Conversion{TypedValue::scalar(-1e20), NOT_INTEGER, TypedValue::integer(INT_MIN)},
        Conversion{TypedValue::scalar(std::nan("")), NOT_INTEGER, TypedValue::integer(0)},
        Conversion{TypedValue::integer(-7), NOT_SCALAR, TypedValue::scalar(-7)},
        Conversion{TypedValue::integer(2), NOT_COLOR, TypedValue::colour(2, 2, 2)},
        Conversion{TypedValue::scalar(0.5), NOT_VECTOR, TypedValue::vector(0.5, 0.5, 0.5)},
        Conversion{TypedValue::colour(0.3, 0.6, 0.9), NOT_SCALAR, TypedValue::scalar(0.6)},
        Conversion{TypedValue::colour(1, 2, 6.5), NOT_INTEGER, TypedValue::integer(3)},
        Conversion{TypedValue::vector(1, 2, 3), NOT_COLOR, TypedValue::colour(1, 2, 3)},
        Conversion{TypedValue::material(sampleMaterial()), NOT_MATERIAL,
                   TypedValue::material(sampleMaterial())},
        Conversion{TypedValue::material(sampleMaterial()), NOT_COLOR, {}},
        Conversion{TypedValue::colour(1, 1, 1), NOT_MATERIAL, {}},
        Conversion{TypedValue::scalar(1), NOT_FUNCTION, {}},
        Conversion{TypedValue::integer(1), 99, {}}));

}  // namespace
}  // namespace host::nodes
