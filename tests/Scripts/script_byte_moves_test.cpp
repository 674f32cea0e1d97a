// Bytes removed from and inserted into the middle of a library script: moves in both directions across
// block boundaries, refusals that leave the script as it was, and a full file that refuses an insert before
// any byte has moved.
#include "script_test_support.h"

#include "Controls/current_script_library.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Scripts/script_byte_moves.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "support/pstring.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ScriptByteMoves : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        ASSERT_EQ(path_to_folder(dir_, &volume_, &folder_), noErr);
        ASSERT_EQ(create_script_library(volume_, folder_, P("Moves.lib")), noErr);
        library_ = open_script_library(P("Moves.lib"), volume_, folder_, fsRdWrPerm);
        ASSERT_NE(library_, nullptr);
        set_current_script_library(library_);
    }
    void TearDown() override {
        set_current_script_library(nullptr);
        if (library_) close_script_library(library_);
        ScriptLibraryTest::TearDown();
    }

    static Bytes pattern(size_t n, uint8_t salt = 0) {
        Bytes out(n);
        for (size_t i = 0; i < n; ++i)
            out[i] = uint8_t(i * 7 + i / 251 + salt);
        return out;
    }

    int16_t stored_script(const Bytes& data) {
        script_session* s = create_session(session_kind_library_script, chain_kind_script);
        EXPECT_NE(s, nullptr);
        if (!s) return -1;
        const int16_t entry = s->entry;
        if (!data.empty()) write_library_script(s, data.data(), int32_t(data.size()));
        EXPECT_EQ(dispose_session(s), noErr);
        return entry;
    }

    // The stored script opened for editing in place, as the script list opens it.
    static script_session* editing(int16_t entry) {
        script_session* s = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
        if (s) s->flags |= session_writing;
        return s;
    }

    Bytes read_back(int16_t entry) {
        script_session* s = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
        EXPECT_NE(s, nullptr);
        Bytes out;
        if (!s) return out;
        const int32_t n = library_script_remaining(s);
        out.resize(size_t(n));
        if (n > 0) {
            EXPECT_TRUE(read_library_script(s, out.data(), n));
        }
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return out;
    }

    uint32_t entry_length(int16_t entry) {
        script_library_entry e{};
        return get_library_entry(library_, entry, &e) ? e.length : 0xFFFFFFFFu;
    }

    int chain_length(int16_t entry) {
        script_library_entry e{};
        if (!get_library_entry(library_, entry, &e)) return -1;
        int n = 0;
        for (uint16_t link = e.first_link; link != 0 && n < 100; ++n) {
            uint16_t next = 0, block = 0;
            if (!get_library_link(library_, link, &next, &block)) return -1;
            link = next;
        }
        return n;
    }

    void fill_bitmap() {
        script_library_header h{};
        ASSERT_TRUE(get_script_library_header(library_, &h));
        std::memset(reinterpret_cast<uint8_t*>(*library_->header_area) + h.bitmap_offset, 0xFF, 8192);
    }

    int16_t volume_ = 0;
    int32_t folder_ = 0;
    script_library* library_ = nullptr;
};

struct move_case {
    int32_t length;
    int32_t at;
    int32_t count;
};

// Moves that start, end or cross 64 KiB blocks and the 32000-byte move buffer, both ways; the script reads
// back as the same edit of a plain byte vector, and the position is left at the edit.
TEST_F(ScriptByteMoves, InsertAndRemoveMatchAPlainEdit) {
    const move_case cases[] = {
        {10, 0, 1},          {10, 10, 6},           {10, 4, 70000},         {65536, 0, 1},
        {65536, 65536, 2},   {65536, 65535, 32001}, {70000, 65530, 10},     {70000, 1, 65536},
        {200000, 131072, 3}, {200000, 5, 131071},   {131072, 64000, 64000},
    };
    for (const move_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " at " << c.at << " count " << c.count);
        const Bytes original = pattern(size_t(c.length));
        const Bytes inserted = pattern(size_t(c.count), 101);

        const int16_t entry = stored_script(original);
        script_session* s = editing(entry);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(insert_script_bytes(s, c.at, inserted.data(), c.count));
        EXPECT_EQ(session_get_position(s), c.at + c.count);
        EXPECT_EQ(dispose_session(s), noErr);
        Bytes expected = original;
        expected.insert(expected.begin() + c.at, inserted.begin(), inserted.end());
        EXPECT_EQ(entry_length(entry), expected.size());
        EXPECT_EQ(read_back(entry), expected);

        // Removing the same bytes gives the original back, with the blocks it no longer needs freed.
        s = editing(entry);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(remove_script_bytes(s, c.at, c.count));
        EXPECT_EQ(session_get_position(s), c.at);
        EXPECT_EQ(dispose_session(s), noErr);
        EXPECT_EQ(read_back(entry), original);
        EXPECT_EQ(chain_length(entry), std::max(1, (c.length + 65535) / 65536));

        empty_library_script(library_, entry);
        delete_library_entry(library_, entry);
    }
}

// Places outside the script, negative counts and sessions not open for writing change nothing; a count of
// 0 succeeds without touching the script.
TEST_F(ScriptByteMoves, RefusedMovesLeaveTheScript) {
    const Bytes original = pattern(70000);
    const int16_t entry = stored_script(original);
    const Bytes data = pattern(100, 9);
    script_session* s = editing(entry);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(insert_script_bytes(s, 5, data.data(), 0));
    EXPECT_TRUE(remove_script_bytes(s, 5, 0));
    EXPECT_FALSE(insert_script_bytes(s, -1, data.data(), 10));
    EXPECT_FALSE(insert_script_bytes(s, 70001, data.data(), 10));
    EXPECT_FALSE(insert_script_bytes(s, 0, data.data(), -4));
    EXPECT_FALSE(remove_script_bytes(s, -1, 10));
    EXPECT_FALSE(remove_script_bytes(s, 69995, 6));
    EXPECT_FALSE(remove_script_bytes(s, 10, -1));
    EXPECT_EQ(dispose_session(s), noErr);

    script_session* reader = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
    ASSERT_NE(reader, nullptr);
    const int boxes = message_boxes();
    EXPECT_FALSE(insert_script_bytes(reader, 0, data.data(), 10));
    EXPECT_FALSE(remove_script_bytes(reader, 0, 10));
    EXPECT_EQ(message_boxes(), boxes + 2);
    release_session_data(reader);
    EXPECT_EQ(dispose_session(reader), noErr);
    EXPECT_EQ(read_back(entry), original);
}

// With no free block left, an insert that needs one more block fails with the library-full message before
// a single byte has moved: the script's bytes, length and chain are as before, and the session closes
// without a loss to report. An insert that fits in the last block's free room still works.
TEST_F(ScriptByteMoves, AFullFileRefusesAnInsertWithNothingMoved) {
    const Bytes original = pattern(130000);
    const int16_t entry = stored_script(original);
    fill_bitmap();
    const Bytes data = pattern(2000, 33);

    script_session* s = editing(entry);
    ASSERT_NE(s, nullptr);
    const int boxes = message_boxes();
    EXPECT_FALSE(insert_script_bytes(s, 10, data.data(), 2000));
    EXPECT_EQ(message_boxes(), boxes + 1);
    EXPECT_EQ(entry_length(entry), original.size());
    EXPECT_EQ(chain_length(entry), 2);
    EXPECT_EQ(dispose_session(s), noErr);
    EXPECT_EQ(read_back(entry), original);

    s = editing(entry);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(insert_script_bytes(s, 10, data.data(), 1000));
    EXPECT_EQ(dispose_session(s), noErr);
    Bytes expected = original;
    expected.insert(expected.begin() + 10, data.begin(), data.begin() + 1000);
    EXPECT_EQ(read_back(entry), expected);
}

// A chain that breaks in the middle: the move stops at the first read that fails, says so and answers
// false, and the bytes before the break are still the script's.
TEST_F(ScriptByteMoves, AReadFailureWhileMovingIsReported) {
    const Bytes original = pattern(200000);
    const int16_t entry = stored_script(original);
    // The second block's link now ends the chain although the entry still claims 200000 bytes.
    script_library_entry e{};
    ASSERT_TRUE(get_library_entry(library_, entry, &e));
    uint16_t second = 0, block = 0;
    ASSERT_TRUE(get_library_link(library_, e.first_link, &second, &block));
    uint16_t third = 0;
    ASSERT_TRUE(get_library_link(library_, second, &third, &block));
    ASSERT_TRUE(set_library_link(library_, second, 0, block));

    script_session* s = editing(entry);
    ASSERT_NE(s, nullptr);
    const int boxes = message_boxes();
    EXPECT_FALSE(remove_script_bytes(s, 100, 1000));
    EXPECT_EQ(message_boxes(), boxes + 1);
    EXPECT_EQ(dispose_session(s), noErr);
}

} // namespace
