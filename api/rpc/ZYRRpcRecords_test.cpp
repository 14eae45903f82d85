// The wire form of the protocol records, byte for byte, and the password
// scrambling.
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRPassword.h"
#include "api/rpc/zyr_rpc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

class RpcRecords : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failed;
        ASSERT_EQ(setConverter(failed), 0) << failed;
    }

    // The record as XDR writes it; empty when encoding fails.
    template <class T> std::vector<unsigned char> encode(bool_t (*filter)(XDR*, T*), T& record) {
        // A record that outgrows this buffer also fails to encode and would look like a refused
        // field, so test records must stay well below it.
        std::vector<unsigned char> buffer(16384);
        XDR xdrs;
        xdrmem_create(&xdrs, reinterpret_cast<char*>(buffer.data()), buffer.size(), XDR_ENCODE);
        if (!filter(&xdrs, &record))
            return {};
        buffer.resize(xdr_getpos(&xdrs));
        return buffer;
    }

    // Network form of a local text; the buffer is freed with the fixture.
    char* network(const std::string& text, u_int& length) {
        // toUCS takes the pointer by reference and replaces it with a buffer of its own, so the
        // text's bytes are not written to despite the cast. The length counts the terminator: "ab"
        // gives 6.
        char* bytes = const_cast<char*>(text.c_str());
        unsigned n = 0;
        EXPECT_EQ(toUCS(bytes, n), 0);
        owned_.push_back(bytes);
        length = n;
        return bytes;
    }

    void TearDown() override {
        for (char* p : owned_)
            std::free(p);
    }

    std::vector<char*> owned_;
};

std::vector<unsigned char> bytes(std::initializer_list<unsigned> values) {
    std::vector<unsigned char> out;
    for (unsigned v : values)
        out.push_back(static_cast<unsigned char>(v));
    return out;
}

TEST_F(RpcRecords, UserRecordCarriesUcs2TextsAndTheScrambledPassword) {
    // Sixteen characters and the terminator have 17 low bytes, and each takes one key byte.
    ASSERT_GE(zyr_password_key_length, 17u);
    zyr_user user{};
    user.user_name.user_name_val = network("ab", user.user_name.user_name_len);
    user.password.password_val = network("pw", user.password.password_len);
    encodePwd(user.password.password_val, user.password.password_len);

    const unsigned char* k = zyr_password_key;
    // Each text is a four-byte length, its bytes and zeros up to a multiple of four: 6 bytes of
    // text are followed by 2 of padding. Only the low byte of each password character is combined
    // with the key. The terminator is scrambled as well, the padding is not.
    const auto expected = bytes({0,    0,
                                 0,    6,
                                 0x00, 0x61,
                                 0x00, 0x62,
                                 0,    0,
                                 0,    0,
                                 0,    0,
                                 0,    6,
                                 0x00, 0x70u ^ k[0],
                                 0x00, 0x77u ^ k[1],
                                 0x00, 0x00u ^ k[2],
                                 0,    0});
    EXPECT_EQ(encode(xdr_zyr_user, user), expected);
}

TEST_F(RpcRecords, EmptyTextIsTwoBytesAndMissingTextNone) {
    zyr_user user{};
    user.user_name.user_name_val = network("", user.user_name.user_name_len);
    // The empty text still has its terminator, hence length 2, two zero bytes and two of padding.
    // The password was never set and is just a length of zero.
    EXPECT_EQ(encode(xdr_zyr_user, user), bytes({0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RpcRecords, FileBlockHasCountShortKindOpaqueAndCode) {
    char data[] = "abc";
    zyr_ft_buffer block{};
    block.count = 3;
    block.block.kind = 0;
    block.block.zyr_buffertype_u.binary.binary_val = data;
    block.block.zyr_buffertype_u.binary.binary_len = 3;
    // XDR widens the short kind to four bytes, and the three data bytes get one byte of padding,
    // so the record takes 20 bytes.
    const auto expected =
        bytes({0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 3, 0x61, 0x62, 0x63, 0, 0, 0, 0, 0});
    EXPECT_EQ(encode(xdr_zyr_ft_buffer, block), expected);
}

TEST_F(RpcRecords, BlockKindOtherThanBinaryOrTextDoesNotDecode) {
    // The block of the test above with kind 2 in place of 0.
    auto wire = bytes({0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 3, 0x61, 0x62, 0x63, 0, 0, 0, 0, 0});
    zyr_ft_buffer block{};
    XDR xdrs;
    xdrmem_create(&xdrs, reinterpret_cast<char*>(wire.data()), wire.size(), XDR_DECODE);
    EXPECT_FALSE(xdr_zyr_ft_buffer(&xdrs, &block));
    // Releases whatever decoding had allocated before it failed; block starts zeroed, so untouched
    // pointers are null.
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_zyr_ft_buffer), reinterpret_cast<char*>(&block));
}

TEST_F(RpcRecords, FieldsAboveTheirMaximumDoNotEncode) {
    std::vector<char> name(515, 'a');
    zyr_file_name file{};
    file.name.name_val = name.data();
    file.name.name_len = 515;
    EXPECT_TRUE(encode(xdr_zyr_file_name, file).empty());
    // 514 bytes is the longest name that encodes, room for 256 two-byte characters and a
    // terminator; one byte more fails.
    file.name.name_len = 514;
    EXPECT_FALSE(encode(xdr_zyr_file_name, file).empty());

    // Seventeen characters and the terminator do not fit a password field.
    zyr_user user{};
    user.password.password_val = network(std::string(17, 'p'), user.password.password_len);
    EXPECT_EQ(user.password.password_len, 36u);
    EXPECT_TRUE(encode(xdr_zyr_user, user).empty());
}

TEST_F(RpcRecords, ListsAreOptionalDataChains) {
    zyr_dir_result result{};
    result.rc = 5;
    // The absent list is a single zero word, followed by rc.
    EXPECT_EQ(encode(xdr_zyr_dir_result, result), bytes({0, 0, 0, 0, 0, 0, 0, 5}));

    zyr_dir_entry dot{};
    dot.name.name_val = network(".", dot.name.name_len);
    dot.kind = 2;
    result.entries = &dot;
    result.rc = 0;
    // A one in front says that an entry follows: length 4, the dot with its terminator, kind 2.
    // The zero after it ends the chain, and rc comes last.
    const auto expected =
        bytes({0, 0, 0, 1, 0, 0, 0, 4, 0, '.', 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(encode(xdr_zyr_dir_result, result), expected);
}

TEST(EncodePwd, ShortBuffersStayAndTwiceRestores) {
    char one[] = {'x'};
    // Lengths 0 and 1 contain no second byte, so there is nothing to scramble.
    encodePwd(one, 0);
    encodePwd(one, 1);
    EXPECT_EQ(one[0], 'x');

    std::mt19937 random(7);
    // The odd lengths 3 and 35 check a buffer that ends on an even position. The fixed seed makes
    // each run use the same bytes.
    for (unsigned length : {2u, 3u, 34u, 35u, 60u}) {
        std::vector<char> original(length);
        for (char& c : original)
            c = static_cast<char>(random());
        std::vector<char> buffer = original;
        encodePwd(buffer.data(), length);
        for (unsigned i = 0; i < length; i += 2)
            EXPECT_EQ(buffer[i], original[i]) << "even byte " << i;
        encodePwd(buffer.data(), length);
        EXPECT_EQ(buffer, original) << length;
    }
}

TEST(EncodePwd, BytesBeyondTheKeyStay) {
    // Key byte i belongs to buffer byte 2i + 1, so the key reaches 2 * zyr_password_key_length
    // bytes. The six bytes behind that show that it does not start over.
    const unsigned length = 2 * zyr_password_key_length + 6;
    std::vector<char> buffer(length, 'q');
    encodePwd(buffer.data(), length);
    for (unsigned i = 2 * zyr_password_key_length; i < length; ++i)
        EXPECT_EQ(buffer[i], 'q') << i;
}

} // namespace
