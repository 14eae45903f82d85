// Tests of the payload codec: values at every byte offset read back
// unchanged and big-endian, and no write or read passes the buffer's end.
#include "mining/pmsg/ZYRPWire.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

// Leads 0 to 7 put the values at every offset modulo 8; at lead 0 the doubles start at 4, 16, 28
// and so on.
TEST(ZYRPWire, ValuesRoundTripAtUnalignedOffsets) {
    const int32_t ints[] = {0, 1, -1, INT32_MAX, INT32_MIN, 0x01020304};
    const double reals[] = {0.0, -0.0, 1.5, -DBL_MAX, DBL_MIN, 6.9};
    for (int lead = 0; lead < 8; ++lead) {
        SCOPED_TRACE(lead);
        // Exactly the lead plus six pairs of 4 + 8 bytes, so both ends must report 0 bytes
        // remaining.
        std::vector<char> buffer(lead + 6 * 12, 'x');
        ZYRPWireWriter out(buffer.data(), static_cast<long>(buffer.size()));
        std::vector<char> pad(lead, 'p');
        ASSERT_EQ(out.putBytes(pad.data(), lead), 0);
        for (int i = 0; i < 6; ++i) {
            ASSERT_EQ(out.putInt32(ints[i]), 0);
            ASSERT_EQ(out.putDouble(reals[i]), 0);
        }
        EXPECT_EQ(out.remaining(), 0);
        ZYRPWireReader in(buffer.data(), static_cast<long>(buffer.size()));
        const char* bytes = nullptr;
        ASSERT_EQ(in.getBytes(bytes, lead), 0);
        for (int i = 0; i < 6; ++i) {
            int32_t v = 0;
            // Starts at a value not in reals, so a read that leaves d untouched fails the
            // comparison.
            double d = 1.0;
            ASSERT_EQ(in.getInt32(v), 0);
            ASSERT_EQ(in.getDouble(d), 0);
            EXPECT_EQ(v, ints[i]);
            // -0.0 == 0.0 holds, so only the sign bit shows that a negative zero survived.
            EXPECT_EQ(std::signbit(d), std::signbit(reals[i]));
            EXPECT_EQ(d, reals[i]);
        }
        EXPECT_EQ(in.remaining(), 0);
    }
}

TEST(ZYRPWire, BytesAreBigEndian) {
    char buffer[12] = {};
    ZYRPWireWriter out(buffer, sizeof buffer);
    ASSERT_EQ(out.putInt32(0x01020304), 0);
    ASSERT_EQ(out.putDouble(1.0), 0);
    // The integer fills bytes 0 to 3; 1.0 is 0x3ff0000000000000 as an IEEE 754 double, high byte
    // first.
    const unsigned char expected[] = {1, 2, 3, 4, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(static_cast<unsigned char>(buffer[i]), expected[i]) << i;
    }
}

TEST(ZYRPWire, NoWriteOrReadPassesTheEnd) {
    for (long capacity = 0; capacity <= 12; ++capacity) {
        SCOPED_TRACE(capacity);
        // One byte more than the writer is told of: the last 'z' must survive, or a write ran past
        // capacity.
        std::vector<char> buffer(capacity + 1, 'z');
        ZYRPWireWriter out(buffer.data(), capacity);
        short rc = out.putInt32(7);
        // Capacities 0 to 3 already fail at the integer, 4 to 11 at the double; only 12 holds
        // both.
        if (rc == 0) {
            rc = out.putDouble(2.5);
        }
        EXPECT_EQ(rc, capacity >= 12 ? 0 : -2);
        EXPECT_EQ(buffer[capacity], 'z');
        EXPECT_LE(out.offset(), capacity);
        // A failed writer stays failed.
        EXPECT_EQ(out.putBytes("", 0), capacity >= 12 ? 0 : -2);

        ZYRPWireReader in(buffer.data(), capacity);
        int32_t v = 0;
        double d = 0;
        rc = in.getInt32(v);
        if (rc == 0) {
            rc = in.getDouble(d);
        }
        EXPECT_EQ(rc, capacity >= 12 ? 0 : -2);
        EXPECT_LE(in.offset(), capacity);
    }
    ZYRPWireReader in(nullptr, 5);
    const char* bytes = nullptr;
    // One byte is within the stated length of 5, so the null buffer itself must cause the refusal.
    EXPECT_EQ(in.getBytes(bytes, 1), -2);
    ZYRPWireReader negative("abc", 3);
    // -1 is less than the 3 bytes left, so an upper-bound check alone would accept it.
    EXPECT_EQ(negative.getBytes(bytes, -1), -2);
}
