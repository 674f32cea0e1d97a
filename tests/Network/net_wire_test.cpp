// The datagram's clear header and its seal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Network/net_wire.h"

namespace {

// These tests check the wire functions directly on byte buffers, with no socket or endpoint. They
// write a header and read it back, seal a frame and open it again, and derive keys from a password
// and a salt. Sizes are tried at each limit and one byte beyond it, and damage is made to one
// thing at a time, so that a refusal has a single cause.
TEST(net_wire, HeaderIsReadOnlyFromAWholeDatagramWithTheMagic) {
    struct row {
        const char* name;
        int32_t size;
        bool magic;
        bool read;
    };
    const row rows[] = {
        {"one byte short of a header", kDatagramHeaderSize - 1, true, false},
        {"just a header", kDatagramHeaderSize, true, true},
        {"a whole datagram", kDatagramLimit, true, true},
        {"one byte over a datagram", kDatagramLimit + 1, true, false},
        {"another magic", kDatagramHeaderSize, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<uint8_t> d(size_t(std::max(r.size, kDatagramHeaderSize)), 0);
        write_datagram_header(d.data(), {0x01020304, 0x0506, 0x0708090A, 0x0B0C0D0E});
        if (!r.magic) d[3] = 'J';
        datagram_header h;
        ASSERT_EQ(read_datagram_header(d.data(), r.size, &h), r.read);
        if (!r.read) continue;
        EXPECT_EQ(std::memcmp(d.data(), "RUVI", 4), 0);
        EXPECT_EQ(h.session, 0x01020304u);
        EXPECT_EQ(h.sender, 0x0506);
        EXPECT_EQ(h.sequence, 0x0708090Au);
        EXPECT_EQ(h.ack, 0x0B0C0D0Eu);
    }
}

TEST(net_wire, SealedFrameOpensOnlyWithItsKeyAndWhole) {
    session_key key{}, other{};
    // Two random keys, so the frame sealed with the first can be tried with a key that is well
    // formed but wrong.
    fill_random(key.bytes, kSessionKeySize);
    fill_random(other.bytes, kSessionKeySize);
    std::vector<uint8_t> body(kFrameBodyLimit);
    fill_random(body.data(), kFrameBodyLimit);
    uint8_t out[kDatagramLimit];
    // The largest body fills a datagram exactly; one more byte does not fit.
    EXPECT_EQ(seal_datagram(key, {1, 2, 3, 4}, 5, frame_piece_next, 6, body.data(), kFrameBodyLimit + 1, out),
              0);
    // The sealed size must equal the buffer, so header, seal and the largest body together leave
    // no byte over. The later checks reuse this datagram and its length.
    const int32_t n =
        seal_datagram(key, {1, 2, 3, 4}, 5, frame_piece_next, 6, body.data(), kFrameBodyLimit, out);
    ASSERT_EQ(n, kDatagramLimit);
    uint8_t plain[kDatagramLimit];
    datagram_header h;
    sealed_frame f;
    ASSERT_TRUE(open_datagram(key, out, n, &h, &f, plain));
    EXPECT_EQ(f.receiver, 5);
    EXPECT_EQ(f.kind, frame_piece_next);
    EXPECT_EQ(f.counter, 6u);
    ASSERT_EQ(f.body_size, kFrameBodyLimit);
    EXPECT_EQ(std::memcmp(f.body, body.data(), size_t(kFrameBodyLimit)), 0);
    EXPECT_FALSE(open_datagram(other, out, n, &h, &f, plain));
    EXPECT_FALSE(open_datagram(key, out, n - 1, &h, &f, plain));
    // Every byte, clear header included, is bound by the seal.
    for (int32_t at = 0; at < n; at += 17) {
        // The same flip is undone below, so each round tests one damaged byte, at offsets 0, 17,
        // 34 and so on. Without the undo, later rounds would fail to open because of earlier
        // damage and prove nothing.
        out[at] ^= 1;
        EXPECT_FALSE(open_datagram(key, out, n, &h, &f, plain)) << "byte " << at;
        out[at] ^= 1;
    }
    // Two seals of the same frame differ: the nonce is fresh each time.
    uint8_t again[kDatagramLimit];
    ASSERT_EQ(seal_datagram(key, {1, 2, 3, 4}, 5, frame_piece_next, 6, body.data(), kFrameBodyLimit, again),
              n);
    EXPECT_NE(std::memcmp(out, again, size_t(n)), 0);
}

TEST(net_wire, KeyDependsOnPasswordAndSalt) {
    // The salts differ in their first byte alone; the rest of each is zero.
    uint8_t salt[kSaltSize] = {1}, salt2[kSaltSize] = {2};
    session_key a{}, b{}, c{}, d{};
    ASSERT_TRUE(derive_session_key("paper", salt, &a));
    // The same inputs are derived twice, since two ends that share a password and salt must reach
    // the same key by themselves.
    ASSERT_TRUE(derive_session_key("paper", salt, &b));
    // Just the case of one letter changes, so passwords must not be folded to one case before use.
    ASSERT_TRUE(derive_session_key("Paper", salt, &c));
    ASSERT_TRUE(derive_session_key("paper", salt2, &d));
    EXPECT_EQ(std::memcmp(a.bytes, b.bytes, kSessionKeySize), 0);
    EXPECT_NE(std::memcmp(a.bytes, c.bytes, kSessionKeySize), 0);
    EXPECT_NE(std::memcmp(a.bytes, d.bytes, kSessionKeySize), 0);
}

} // namespace
