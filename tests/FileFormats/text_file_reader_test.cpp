// The text file reader: files read whole and handed out line by line (line ends, empty lines, a last line
// without an end, lines longer than the caller's buffer), the whole text copied, the open dialog's types
// and its cancel, and seeded texts of random bytes cut into buffers of random sizes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "AppShell/file_dialogs.h"
#include "FileFormats/text_file_reader.h"
#include "stream_fixture.h"

namespace {

// The reader keeps its text and its dialog function between calls, so TearDown frees the one and
// puts ask_open_file back as the other before the folder goes.
class TextFileReader : public StreamFixture {
  protected:
    void TearDown() override {
        free_text_file();
        set_text_file_dialog(ask_open_file);
        StreamFixture::TearDown();
    }
    // The null prompt makes the reader open the named file instead of asking; the name is widened
    // to 64 bytes, the size of the name buffer used with the dialog.
    text_read_result read(const std::string& text) {
        write_file_bytes("text.txt", Bytes(text.begin(), text.end()));
        Bytes name = pstr("text.txt");
        name.resize(64);
        int16_t volume = volume_;
        int32_t folder = folder_;
        return read_text_file(name.data(), &volume, &folder, nullptr, four_cc("TEXT"), sf_slot_default, false);
    }
    // Reads from the current position to the end of the text. The buffer has 8 bytes of '#' beyond
    // the capacity, which show any write past it.
    std::vector<std::string> lines(size_t capacity) {
        std::vector<std::string> out;
        std::vector<char> buffer(capacity + 8, '#');
        while (next_text_line(buffer.data(), capacity) == 0) {
            out.emplace_back(buffer.data());
            // Nothing is written past the capacity given.
            for (size_t i = capacity; i < buffer.size(); ++i)
                EXPECT_EQ(buffer[i], '#');
            // Stops a reader that never reports the end of its text.
            if (out.size() > 10000) break;
        }
        return out;
    }
};

TEST_F(TextFileReader, LinesOfATextFile) {
    using L = std::vector<std::string>;
    // The capacity counts the terminating zero: 5 bytes hold "abcd" whole, 4 bytes cut "abcdefgh"
    // to "abc", and 1 byte leaves each line empty though it still counts as a line.
    const struct {
        const char* name;
        std::string text;
        size_t capacity;
        L lines;
    } cases[] = {
        {"a run of line ends ends one line", "a\r\n\r\nb", 64, L{"a", "b"}},
        {"a leading line end gives an empty line", "\nfirst\rsecond\n", 64, L{"", "first", "second"}},
        {"a last line without an end", "one\ntwo", 64, L{"one", "two"}},
        {"an empty file", "", 64, L{}},
        {"a line as long as the buffer holds", "abcd\nef", 5, L{"abcd", "ef"}},
        {"a longer line is cut, its rest skipped", "abcdefgh\r\nij\nklmnop", 4, L{"abc", "ij", "klm"}},
        {"a buffer of one byte", "xyz\nw", 1, L{"", ""}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(read(k.text), text_read_ok);
        EXPECT_EQ(lines(k.capacity), k.lines);
        // Rewound, the same lines come again.
        rewind_text();
        EXPECT_EQ(lines(k.capacity), k.lines);
        free_text_file();
    }
    char none[4];
    // With the text freed, the answer is the same 1 that ends the loop in lines.
    EXPECT_EQ(next_text_line(none, sizeof none), 1) << "no text is read";
}

TEST_F(TextFileReader, WholeTextCopiedWhenItFits) {
    ASSERT_EQ(read("ab\ncd"), text_read_ok);
    // Reading all lines first leaves the position at the end, so the last check below can pass
    // only if the copy moves it back.
    std::vector<std::string> first = lines(64);
    char exact[5];
    EXPECT_EQ(copy_whole_text(exact, 5), 1) << "one more byte is needed for the terminating zero";
    char room[6];
    EXPECT_EQ(copy_whole_text(room, 6), 0);
    EXPECT_STREQ(room, "ab\ncd");
    EXPECT_EQ(lines(64), first) << "copying puts the position back to the start";
}

TEST_F(TextFileReader, FilesAskedForAndFilesMissing) {
    // Static, so that the lambda can use them without a capture.
    static std::vector<OSType> offered;
    static bool cancel = false;
    static FSSpec answer{};
    set_text_file_dialog([](FSSpec* spec, OSType*, ConstStringPtr, int16_t count, const OSType* types, void*, void*,
                            folder_location*) {
        offered.assign(types, types + count);
        if (cancel) return false;
        *spec = answer;
        return true;
    });
    write_file_bytes("colours.pcs", Bytes{'r', '\n', 'g'});
    Bytes chosen = pstr("colours.pcs");
    answer.vRefNum = volume_;
    answer.parID = folder_;
    std::copy(chosen.begin(), chosen.end(), answer.name);
    // A Pascal string: 0x0c is 12, the length of "Open colours".
    const unsigned char prompt[] = "\x0c" "Open colours";
    unsigned char name[64] = {};
    // These start at zero and the name empty, so the values checked after the read must have come
    // from the dialog's answer.
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(read_text_file_pcst(name, &volume, &folder, prompt, sf_slot_color_sets), text_read_ok);
    EXPECT_EQ(offered, (std::vector<OSType>{four_cc("TEXT"), four_cc("PCST")}));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "colours.pcs");
    EXPECT_EQ(volume, volume_);
    EXPECT_EQ(folder, folder_);
    EXPECT_EQ(lines(16), (std::vector<std::string>{"r", "g"}));
    EXPECT_EQ(get_text_file_length(name, volume, folder), 3);

    // TEXT is offered first and the asked type after it; asking for TEXT itself does not list it
    // twice, and the only flag leaves TEXT out.
    const struct {
        OSType type;
        bool only;
        std::vector<OSType> types;
    } kinds[] = {
        {four_cc("TEXT"), false, {four_cc("TEXT")}},
        {four_cc("MSWT"), true, {four_cc("MSWT")}},
        {four_cc("SCRT"), false, {four_cc("TEXT"), four_cc("SCRT")}},
    };
    // Only the types offered matter here, so the result of the read is dropped.
    for (const auto& k : kinds) {
        (void)read_text_file(name, &volume, &folder, prompt, k.type, sf_slot_default, k.only);
        EXPECT_EQ(offered, k.types);
    }
    cancel = true;
    EXPECT_EQ(read_text_file(name, &volume, &folder, prompt, four_cc("TEXT"), sf_slot_default, false),
              text_read_cancelled);
    cancel = false;
    Bytes missing = pstr("missing.txt");
    missing.resize(64);
    // The true folder with a null prompt: the read fails because the name is not there, without
    // the dialog stepping in.
    volume = volume_;
    folder = folder_;
    EXPECT_EQ(read_text_file(missing.data(), &volume, &folder, nullptr, four_cc("TEXT"), sf_slot_default, false),
              text_read_cannot_open);
    EXPECT_EQ(get_text_file_length(missing.data(), volume, folder), 0);
}

// Texts of random bytes, rich in line ends, read into buffers of random sizes give the lines of the text
// cut at the buffer's size, and never write past it.
TEST_F(TextFileReader, SeededTextsInBuffersOfEverySize) {
    // The fixed seed gives the same texts on every run, so a failing round can be repeated from
    // its number.
    std::mt19937 random(2207);
    for (int round = 0; round < 200; ++round) {
        std::string text(size_t(random() % 300), ' ');
        for (char& c : text) {
            const uint32_t r = random() % 16;
            // Byte values run from 1 to 255; a zero would end the line early when lines copies it
            // out as a C string.
            c = r == 0 ? '\r' : r == 1 ? '\n' : static_cast<char>(1 + random() % 255);
        }
        const size_t capacity = 1 + random() % 40;
        // Works out the expected lines independently of the reader. With "ab\r\ncd" and capacity
        // 2, the first stop is 2 and "a" is kept, then the position jumps over both line ends to 4
        // and gives "c".
        std::vector<std::string> expected;
        size_t at = 0;
        while (at < text.size()) {
            size_t stop = text.find_first_of("\r\n", at);
            if (stop == std::string::npos) stop = text.size();
            expected.push_back(text.substr(at, std::min(stop - at, capacity - 1)));
            at = text.find_first_not_of("\r\n", stop);
            // Line ends that close the text add no empty line after them.
            if (at == std::string::npos) at = text.size();
        }
        SCOPED_TRACE(testing::Message() << "round " << round << ", capacity " << capacity);
        ASSERT_EQ(read(text), text_read_ok);
        EXPECT_EQ(lines(capacity), expected);
        free_text_file();
    }
}

} // namespace
