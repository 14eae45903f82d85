// Sharing, appending and the heap helpers of the generators' string.
#include "kernel/codegen/ZYRDUStdString.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "kernel/codegen/MyConcat.h"

TEST(codegen_string, CopiesShareAndAssignmentReleases) {
    ZYRDUStdString a("alpha");
    ZYRDUStdString b(a);
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a.shareCount(), 2);

    ZYRDUStdString c("gamma");
    b = c;
    EXPECT_EQ(a.shareCount(), 1);
    EXPECT_EQ(c.shareCount(), 2);
    EXPECT_STREQ(b.c_str(), "gamma");

    b = b; // same block: nothing changes
    EXPECT_EQ(c.shareCount(), 2);

    ZYRDUStdString empty;
    b = empty;
    EXPECT_EQ(b.c_str(), nullptr);
    EXPECT_EQ(b.mylength(), 0u);
    EXPECT_EQ(c.shareCount(), 1);

    b.discardRef();
    EXPECT_EQ(b.c_str(), nullptr);
    a.discardRef();
    EXPECT_EQ(a.c_str(), nullptr);
    EXPECT_EQ(ZYRDUStdString(nullptr).c_str(), nullptr);
    EXPECT_STREQ(ZYRDUStdString("").c_str(), "");
}

TEST(codegen_string, AppendLeavesOtherSharersAlone) {
    ZYRDUStdString a("price");
    ZYRDUStdString b(a);
    b.append(" in $");
    EXPECT_STREQ(a.c_str(), "price");
    EXPECT_STREQ(b.c_str(), "price in $");
    EXPECT_EQ(a.shareCount(), 1);
    EXPECT_EQ(b.shareCount(), 1);
    EXPECT_EQ(b.mylength(), 10u);

    ZYRDUStdString e;
    e.append("x");
    EXPECT_STREQ(e.c_str(), "x");
    e.append(nullptr);
    EXPECT_STREQ(e.c_str(), "x");

    std::ostringstream out;
    out << b << ZYRDUStdString() << a;
    EXPECT_EQ(out.str(), "price in $price");
}

TEST(codegen_string, HeapHelpersAndConcat) {
    std::unique_ptr<char[]> s(ZYRDUStdString::newstr("abc"));
    EXPECT_STREQ(s.get(), "abc");
    EXPECT_EQ(ZYRDUStdString::newstr(nullptr), nullptr);
    std::unique_ptr<char[]> c(ZYRDUStdString::newstrcat("zyrModel", "Input"));
    EXPECT_STREQ(c.get(), "zyrModelInput");
    std::unique_ptr<char[]> n(ZYRDUStdString::newstrcat(nullptr, "x"));
    EXPECT_STREQ(n.get(), "x");
    MyConcat joined("ZYRModel", "PredictedClass");
    EXPECT_STREQ(joined.c_str(), "ZYRModelPredictedClass");
}
