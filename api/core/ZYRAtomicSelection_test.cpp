// Record-selection conditions: operand encoding, the mining-base form and
// the refusal of line breaks.
#include "api/core/ZYRAtomicSelection.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sstream>

namespace {

typedef std::vector<std::string> Operands;

long numberOf(ZYRException* e) {
    if (e == nullptr)
        return -1;
    ZYR_ExceptionType type;
    long number = 0;
    e->get(type, number);
    return number;
}

class Selections : public ::testing::Test {
protected:
    void TearDown() override { ZYRException::clear(ZYRBase::pcvException); }
};

TEST_F(Selections, SavesTheWorkedExampleAndLoadsItBack) {
    short rc = -9;
    ZYRAtomicSelection selection(rc, 1, ">=", "AGE", " num 40");
    EXPECT_EQ(rc, 0);
    std::ostringstream out;
    EXPECT_EQ(selection.save(out), 0);
    EXPECT_EQ(out.str(), "1 >= 2\nAGE\n num 40\n");

    std::istringstream in(out.str());
    ZYRAtomicSelection* back = nullptr;
    ASSERT_EQ(ZYRAtomicSelection::load(in, back), 0);
    ASSERT_NE(back, nullptr);
    int sign = -1;
    std::string predicate;
    Operands operands;
    EXPECT_EQ(back->get(sign, predicate, operands), 0);
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(predicate, ">=");
    EXPECT_EQ(operands, (Operands{"AGE", " num 40"}));
    delete back;
}

TEST_F(Selections, SignsAsTheyLoad) {
    const std::pair<const char*, int> cases[] = {
        {"0 = 0\n", 0}, {"1 = 0\n", 1}, {"2 = 0\n", 0}, {"yes = 0\n", 0}};
    for (const auto& [text, expected] : cases) {
        std::istringstream in(text);
        ZYRAtomicSelection* loaded = nullptr;
        ASSERT_EQ(ZYRAtomicSelection::load(in, loaded), 0) << text;
        int sign = -1;
        std::string predicate;
        Operands operands;
        loaded->get(sign, predicate, operands);
        EXPECT_EQ(sign, expected) << text;
        EXPECT_TRUE(operands.empty());
        delete loaded;
    }
    // Any non-zero sign is saved so that it loads as kept, not negated.
    short rc;
    ZYRAtomicSelection kept(rc, 5, "=", Operands{"A"});
    std::ostringstream out;
    kept.save(out);
    EXPECT_EQ(out.str(), "1 = 1\nA\n");
}

TEST_F(Selections, AStreamThatEndsEarlyGivesNoSelection) {
    for (const char* text : {"1 = 2\nAGE\n", "1 =", "1 = x\nAGE\n", ""}) {
        std::istringstream in(text);
        ZYRAtomicSelection* loaded = reinterpret_cast<ZYRAtomicSelection*>(&in);
        EXPECT_EQ(ZYRAtomicSelection::load(in, loaded), -2) << text;
        EXPECT_EQ(loaded, nullptr);
        EXPECT_EQ(numberOf(ZYRBase::pcvException), 1600);
    }
}

TEST_F(Selections, LineBreaksAreRefused) {
    short rc = 0;
    ZYRAtomicSelection broken(rc, 1, "=", "A\nB", " num 1");
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1017);
    EXPECT_EQ(broken.getRc(), -2);
    int sign;
    std::string predicate;
    Operands operands;
    EXPECT_EQ(broken.get(sign, predicate, operands), -2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1600);

    ZYRAtomicSelection valid(rc, 0, "<>", Operands{"A", " cat x"});
    EXPECT_EQ(valid.update(1, "=\r", Operands{"A"}), -1);
    EXPECT_EQ(valid.get(sign, predicate, operands), 0);
    EXPECT_EQ(predicate, "<>");
    EXPECT_EQ(ZYRAtomicSelection::checkParameters("=", Operands{"", " odd"}), 0);
    EXPECT_EQ(ZYRAtomicSelection::checkParameters("anything", Operands{"A"}), -1);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1601);

    ZYRAtomicSelection fresh;
    EXPECT_EQ(fresh.getRc(), -2);
    EXPECT_EQ(fresh.update(0, "<", Operands{}), 0);
    EXPECT_EQ(fresh.getRc(), 0);
}

TEST_F(Selections, OperandEncoding) {
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(ZYRAtomicSelection::encode(3.5), " num 3.5");
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "C");
    EXPECT_EQ(ZYRAtomicSelection::encode(0.1), " num 0.1");
    EXPECT_EQ(ZYRAtomicSelection::encode("New York "), " cat New York ");

    struct Case {
        std::string operand;
        int result;
        std::string value;
        int literal;
        ZYR_FieldDataType type;
    } cases[] = {
        {ZYRAtomicSelection::encode(3.5), 1, "3.5", 1, ZYR_NumericData},
        {ZYRAtomicSelection::encode(" two  blanks "), 1, " two  blanks ", 1, ZYR_CategoricalData},
        {"AGE", 1, "AGE", 0, ZYR_FieldNameData},
        {" num", 1, "", 1, ZYR_NumericData},
        {" xyz 1", 0, "", 0, ZYR_CategoricalData},
        {" numx 1", 0, "", 0, ZYR_CategoricalData},
        {"", 0, "", 0, ZYR_CategoricalData}};
    for (const Case& c : cases) {
        std::string value;
        int literal = -1;
        ZYR_FieldDataType type = ZYR_CategoricalData;
        EXPECT_EQ(ZYRAtomicSelection::decode(c.operand, value, literal, type), c.result)
            << '"' << c.operand << '"';
        if (c.result == 1) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(literal, c.literal);
            EXPECT_EQ(type, c.type);
        }
    }
    EXPECT_EQ(ZYRAtomicSelection::isFieldName("AGE"), 1);
    EXPECT_EQ(ZYRAtomicSelection::isFieldName(""), 0);
    EXPECT_EQ(ZYRAtomicSelection::isFieldName(" num 1"), 0);
}

TEST_F(Selections, KernelArguments) {
    const std::pair<const char*, const char*> dacc[] = {{"AGE", "FAGE"},
                                                        {" num 40", "Cnum 40"},
                                                        {" cat \"New York  \"", "Ccat New York"},
                                                        {" cat plain text", "Ccat plain text"}};
    for (const auto& [operand, expected] : dacc)
        EXPECT_EQ(ZYRAtomicSelection::daccArg(operand), expected) << operand;

    const std::pair<const char*, const char*> delimiters[] = {
        {"\"a b \t\"", "a b"}, {"\"", "\""}, {"\"\"", ""}, {"a\"", "a\""}, {"plain", "plain"}};
    for (const auto& [text, expected] : delimiters)
        EXPECT_EQ(ZYRAtomicSelection::removeStringDelimiters(text), expected) << text;
}

TEST_F(Selections, PredicateNames) {
    EXPECT_EQ(ZYRAtomicSelection::getPredicateNames(),
              (std::set<std::string>{"=", "<>", ">", "<", "<=", ">="}));
}

} // namespace
