// Item constraints: the mining-base line, the parameter-file line and the
// refusal of line breaks.
#include "api/core/ZYRAtomicConstraint.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Checks that a constraint survives the trip through its saved line, that the parameter line
// carries the value alone, and that refused or unreadable input leaves the state as it was.
// Refusals are stored in the static exception holder of ZYRBase, so the fixture clears it after
// each test and none of them sees the failure of another.
class Constraints : public ::testing::Test {
protected:
    void TearDown() override { ZYRException::clear(ZYRBase::pcvException); }
};

TEST_F(Constraints, ValueKeepsItsBlanksThroughTheMiningBaseLine) {
    short rc = -9;
    ZYRAtomicConstraint constraint(rc, 1, ZYR_ConstraintEqual, "New York ");
    EXPECT_EQ(rc, 0);
    std::ostringstream out;
    constraint.save(out);
    EXPECT_EQ(out.str(), "1 0 New York \n");

    // Both constructors read from the same stream, in order of declaration, so each must consume
    // exactly one line. In the second line one blank after the 3 is the separator and the next
    // belongs to the value.
    std::istringstream in(out.str() + "7 3  two  blanks\n");
    ZYRAtomicConstraint first(in), second(in);
    int attribute = 0;
    ZYR_ConstraintOperator op = ZYR_ConstraintEqual;
    std::string value;
    EXPECT_EQ(first.getRc(), 0);
    first.get(attribute, op, value);
    EXPECT_EQ(attribute, 1);
    EXPECT_EQ(op, 0);
    EXPECT_EQ(value, "New York ");
    second.get(attribute, op, value);
    EXPECT_EQ(attribute, 7);
    EXPECT_EQ(op, 3);
    EXPECT_EQ(value, " two  blanks");
}

TEST_F(Constraints, ParameterLineIgnoresAttributeAndOperator) {
    for (int attribute : {1, 0, 42}) {
        short rc;
        ZYRAtomicConstraint constraint(rc, attribute,
                                       static_cast<ZYR_ConstraintOperator>(attribute), "New York ");
        std::ostringstream out;
        constraint.writeParameters(out);
        EXPECT_EQ(out.str(), "equal New York \n");
    }
}

TEST_F(Constraints, DefaultsStateAndRefusals) {
    ZYRAtomicConstraint fresh;
    EXPECT_EQ(fresh.getRc(), -2);
    int attribute = 0;
    // Start values that differ from the defaults, so the checks show that get wrote all three
    // outputs.
    ZYR_ConstraintOperator op = static_cast<ZYR_ConstraintOperator>(9);
    std::string value = "x";
    EXPECT_EQ(fresh.get(attribute, op, value), 0);
    EXPECT_EQ(attribute, 1);
    EXPECT_EQ(op, 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(fresh.update(2, ZYR_ConstraintEqual, "milk"), 0);
    EXPECT_EQ(fresh.getRc(), 0);

    short rc = 0;
    ZYRAtomicConstraint broken(rc, 1, ZYR_ConstraintEqual, "a\nb");
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(broken.getRc(), -2);
    ZYR_ExceptionType type;
    long number = 0;
    ZYRBase::pcvException->get(type, number);
    EXPECT_EQ(number, 1017);
    // A refused update must leave the earlier valid value in place.
    EXPECT_EQ(fresh.update(3, ZYR_ConstraintEqual, "x\ry"), -1);
    fresh.get(attribute, op, value);
    EXPECT_EQ(value, "milk");

    // A stream that fails keeps the constraint invalid.
    for (const char* text : {"", "1\n", "x 0 milk\n"}) {
        // The three texts fail at different points: no attribute, no operator, and an attribute
        // that is not an integer.
        std::istringstream in(text);
        EXPECT_EQ(ZYRAtomicConstraint(in).getRc(), -2) << text;
    }
    // The line ends right after the operator. If its line break were taken as the separator, the
    // value would be "next" from the following line.
    std::istringstream empty("1 0\nnext\n");
    ZYRAtomicConstraint emptyValue(empty);
    emptyValue.get(attribute, op, value);
    EXPECT_EQ(emptyValue.getRc(), 0);
    EXPECT_EQ(value, "");
}

} // namespace
