// Damaged scripts: random and mutated token streams and text scripts fed to the token reader, the printer,
// the player and the text compiler, and damaged script library files read as streams. Nothing may crash or
// read out of bounds (the test build runs under the address and undefined-behaviour sanitizers); every
// refusal ends in a clear result.
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>

#include "Controls/current_script_library.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "script_test_support.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "support/pstring.h"
#include "Scripts/text_script_compile.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSeed = 20261217;
constexpr int kStreamCases = 250;
constexpr int kTextCases = 400;

const char kValidText[] = "label \"start here\"\n"
                          "dab 12 -7 2.5\n"
                          "opacity 37 percent\n"
                          "angle -45 degrees\n"
                          "count 1234\n"
                          "antialias checked\n"
                          "clear\n"
                          "layer_op\n"
                          "new_doc\n"
                          "undo\n"
                          "redo\n"
                          "dab -300000 65536 0.001\n";

class DamagedScripts : public ScriptLibraryTest {
  protected:
    Bytes mutate_stream(const Bytes& valid, std::mt19937& rng) {
        std::uniform_int_distribution<int> byte(0, 255);
        Bytes out = valid;
        switch (rng() % 6) {
        case 0: { // random bytes, sometimes starting like a current stream
            out.assign(rng() % 120, 0);
            for (uint8_t& b : out)
                b = uint8_t(byte(rng));
            if (!out.empty() && (rng() & 1)) out[0] = 0;
            break;
        }
        case 1: // flipped bytes
            for (int i = 0, n = 1 + int(rng() % 4); i < n && !out.empty(); ++i)
                out[rng() % out.size()] ^= uint8_t(1 + rng() % 255);
            break;
        case 2: // cut short
            out.resize(rng() % (out.size() + 1));
            break;
        case 3: { // a damaged length field
            size_t at = (rng() % (out.size() / 4)) * 4 & ~size_t(7);
            if (at + 8 <= out.size()) {
                out[at + 4] = uint8_t(byte(rng));
                out[at + 7] = uint8_t(byte(rng));
            }
            break;
        }
        case 4: { // an out-of-table value slot or opcode
            size_t at = (rng() % (out.size() / 8)) * 8 & ~size_t(7);
            if (at + 8 <= out.size()) {
                out[at + 1] = (rng() & 1) ? 5 : 6;
                out[at + 3] = uint8_t(byte(rng));
            }
            break;
        }
        default: // compact headers of an old stream
            if (!out.empty()) out[0] = uint8_t(1 + rng() % 255);
            break;
        }
        return out;
    }
};

TEST_F(DamagedScripts, StreamsNeverCrashTheReaderPrinterOrPlayer) {
    bool ok = false;
    int16_t valid_id = compile_text(kValidText, &ok);
    ASSERT_TRUE(ok);
    const Bytes valid = read_all(valid_id);
    ASSERT_GT(valid.size(), 64u);

    std::unique_ptr<canvas> document(new canvas{});
    list_init(&document->undo_list);
    list_init(&document->redo_list);
    current_canvas = document.get();
    std::mt19937 rng(kSeed);
    FILE* sink = tmpfile();
    ASSERT_NE(sink, nullptr);
    for (int i = 0; i < kStreamCases; ++i) {
        Bytes bytes = mutate_stream(valid, rng);
        int16_t id = int16_t(1000 + i);
        store_raw_script(id, bytes);
        SCOPED_TRACE(i);

        // The reader: header after header, each payload skipped, until the stream ends or is refused.
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        ASSERT_NE(s, nullptr);
        int tokens = 0;
        script_token token{};
        int16_t r = 0;
        while ((r = session_get_bytes(s, &token, 8, script_data_token)) == 0 && tokens < 1000) {
            ASSERT_GE(token.length, 8);
            ASSERT_EQ(token.length & 1, 0);
            ASSERT_LT(token.opcode, kScriptOpcodeCount);
            ++tokens;
            if (!skip_token_payload(s, &token)) break;
        }
        EXPECT_LE(tokens, int(bytes.size() / 4));
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);

        // The printer.
        s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        ASSERT_NE(s, nullptr);
        print_session_as_text(s, sink);
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);

        // The player, as the main loop steps it.
        ASSERT_TRUE(start_playback(id, chain_kind_script));
        int steps = 0;
        while (playing && steps < 1000) {
            ++steps;
            if (!play_script_step(playback_stack, false)) end_playback(true);
        }
        EXPECT_EQ(playback_stack, nullptr);
        EXPECT_LE(steps, int(bytes.size() / 4) + 1);
        current_canvas = document.get();
    }
    fclose(sink);
}

TEST_F(DamagedScripts, TextsNeverCrashTheCompiler) {
    std::mt19937 rng(kSeed + 1);
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz_0123456789 \t\"\r\n-+.eExX()[]%,;'\x01\x80\xff";
    const std::string valid = kValidText;
    for (int i = 0; i < kTextCases; ++i) {
        std::string text;
        switch (rng() % 4) {
        case 0: // random characters
            for (size_t n = rng() % 200; n > 0; --n)
                text += alphabet[rng() % alphabet.size()];
            break;
        case 1: // the valid script with characters changed
            text = valid;
            for (int k = 0, n = 1 + int(rng() % 6); k < n; ++k)
                text[rng() % text.size()] = alphabet[rng() % alphabet.size()];
            break;
        case 2: // lines longer than the line buffer, words longer than a name
            text = "label \"" + std::string(300 + rng() % 300, 'q') + "\"\n" +
                   std::string(100 + rng() % 300, 'w') + "\n";
            break;
        default: // the valid script cut anywhere, with a stray NUL
            text = valid.substr(0, rng() % valid.size());
            if (!text.empty()) text.insert(rng() % text.size(), 1, '\0');
            break;
        }
        SCOPED_TRACE(i);
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        ASSERT_NE(s, nullptr);
        int16_t id = s->next_id;
        bool ok = compile_text_script_text(s, text.data(), text.size());
        if (!ok) {
            EXPECT_NE(compile_error, 0);
        }
        EXPECT_EQ(dispose_session(s), noErr);
        if (!ok) continue;
        // Whatever compiled is a well-formed stream that reads to its end.
        script_session* r = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        if (!r) continue; // nothing was written
        script_token token{};
        int16_t result = 0;
        while ((result = session_get_bytes(r, &token, 8, script_data_token)) == 0)
            ASSERT_TRUE(skip_token_payload(r, &token));
        EXPECT_EQ(result, session_read_end);
        release_session_data(r);
        EXPECT_EQ(dispose_session(r), noErr);
    }
}

// A library with two scripts, its header area changed at random places (counts, offsets, directory
// entries, links, the bitmap): it is refused with a script error, or every script reads to an end within
// its chain.
TEST_F(DamagedScripts, LibraryFilesNeverLeadReadsAstray) {
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(dir_, &volume, &folder), noErr);
    const unsigned char name[] = {6, 'D', '.', 'l', 'i', 'b', 's'};
    ASSERT_EQ(create_script_library(volume, folder, name), noErr);
    script_library* library = open_script_library(name, volume, folder, fsRdWrPerm);
    ASSERT_NE(library, nullptr);
    set_current_script_library(library);
    for (int32_t size : {70000, 300}) {
        script_session* s = create_session(session_kind_library_script, chain_kind_script);
        ASSERT_NE(s, nullptr);
        std::vector<uint8_t> bytes(size_t(size), 0x5A);
        for (int32_t at = 0; at < size; at += 1000)
            session_put_bytes(s, bytes.data() + at, uint16_t(std::min(1000, size - at)), script_data_raw);
        EXPECT_EQ(dispose_session(s), noErr);
    }
    set_current_script_library(nullptr);
    close_script_library(library);
    const std::string path = dir_ + "/D.libs";
    std::ifstream in(path, std::ios::binary);
    const Bytes valid((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(valid.size(), 3u * 65536);

    // Places worth damaging: the header, the first directory entries and the start of the link table.
    const size_t places[][2] = {{0, 30}, {30, 30 + 2 * 52}, {41422, 41422 + 16}, {57344, 57345}};
    std::mt19937 rng(kSeed + 2);
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        Bytes damaged = valid;
        for (int k = 0, n = 1 + int(rng() % 4); k < n; ++k) {
            const auto& place = places[rng() % 4];
            damaged[place[0] + rng() % (place[1] - place[0])] = uint8_t(rng());
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
        script_library* lib = open_script_library(name, volume, folder, fsRdPerm);
        if (!lib) continue; // refused with its script error
        set_current_script_library(lib);
        script_library_header h{};
        ASSERT_TRUE(get_script_library_header(lib, &h));
        for (int16_t entry = 0; entry < int16_t(h.entry_count) && entry < 4; ++entry) {
            script_session* s = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
            if (!s) continue;
            int64_t read = 0;
            uint8_t chunk[4096];
            while (session_get_bytes(s, chunk, sizeof chunk, script_data_raw) == session_read_ok)
                read += int64_t(sizeof chunk);
            EXPECT_LE(read, int64_t(h.link_count) * 65536);
            release_session_data(s);
            EXPECT_EQ(dispose_session(s), noErr);
        }
        set_current_script_library(nullptr);
        close_script_library(lib);
    }
}

// A library with named scripts, previews and a carved slot block, mutated at random in its header,
// directory names, preview offsets, links, bitmap and preview slots, and 'SESP' blocks cut or given odd
// rectangles: opened read-only, listed, its previews and scripts read and played, every damage ends in a
// clear refusal or a bounded read, never a crash, and the file is left exactly as it was.
TEST_F(DamagedScripts, MutatedLibrariesAndPreviewsAreReadSafelyAndLeftAlone) {
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(dir_, &volume, &folder), noErr);
    const unsigned char name[] = {6, 'M', '.', 'l', 'i', 'b', 's'};
    ASSERT_EQ(create_script_library(volume, folder, name), noErr);
    script_library* library = open_script_library(name, volume, folder, fsRdWrPerm);
    ASSERT_NE(library, nullptr);
    set_current_script_library(library);
    script_storage_kind = session_kind_library_script;
    bool ok = false;
    for (int k = 0; k < 3; ++k) {
        script_session* s = create_session(session_kind_library_script, chain_kind_script);
        ASSERT_NE(s, nullptr);
        const int16_t entry = s->entry;
        ASSERT_TRUE(compile_text_script_text(s, kValidText, sizeof kValidText - 1));
        if (k == 1) {
            const Bytes filler(70000, 0x3C);
            for (size_t at = 0; at < filler.size(); at += 7000)
                session_put_bytes(s, filler.data() + at, 7000, script_data_raw);
        }
        EXPECT_EQ(dispose_session(s), noErr);
        const std::string script_name = "script " + std::to_string(k);
        set_library_script_name(library, entry, P(script_name));
        Handle preview = NewHandleClear(kLibraryPreviewBytes);
        const Rect frame{0, 0, 64, 64};
        std::memcpy(*preview, &frame, 8);
        ASSERT_TRUE(write_library_script_preview(library, entry, preview));
        free_handle(preview);
    }
    (void)ok;
    set_current_script_library(nullptr);
    close_script_library(library);
    const std::string path = dir_ + "/M.libs";
    std::ifstream in(path, std::ios::binary);
    const Bytes valid((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(valid.size(), 4u * 65536);

    // Header, directory names and links of the entries, the link table, the bitmap, and the preview
    // slots of block 1 (entry preview offsets sit at 30 + 52k + 40).
    const size_t places[][2] = {{0, 30},
                                {30, 30 + 3 * 52},
                                {30 + 40, 30 + 44},
                                {41422, 41422 + 32},
                                {57344, 57346},
                                {65536, 65540},
                                {65536 + 16392, 65536 + 16400},
                                {65536 + 32784, 65536 + 32792}};
    constexpr size_t kPlaces = sizeof places / sizeof places[0];
    std::unique_ptr<canvas> document(new canvas{});
    list_init(&document->undo_list);
    list_init(&document->redo_list);
    current_canvas = document.get();
    FILE* sink = tmpfile();
    ASSERT_NE(sink, nullptr);
    std::mt19937 rng(kSeed + 3);
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        Bytes damaged = valid;
        for (int k = 0, n = 1 + int(rng() % 4); k < n; ++k) {
            const auto& place = places[rng() % kPlaces];
            damaged[place[0] + rng() % (place[1] - place[0])] = uint8_t(rng());
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
        script_library* lib = open_script_library(name, volume, folder, fsRdPerm);
        if (lib) {
            set_current_script_library(lib);
            const int16_t count = library_script_count(lib);
            for (int16_t n = 0; n < count && n < 8; ++n) {
                const int16_t entry = nth_library_script(lib, n);
                unsigned char script_name[256];
                bool has_preview = false;
                if (!get_library_script_name(lib, entry, script_name, &has_preview)) continue;
                EXPECT_LE(script_name[0], 31);
                Handle preview = NewHandleClear(kLibraryPreviewBytes);
                read_library_script_preview(lib, entry, preview);
                free_handle(preview);
                script_session* s =
                    open_session(session_kind_library_script, entry, chain_kind_script, script_name);
                if (s) {
                    EXPECT_LE(script_name[0], 31);
                    print_session_as_text(s, sink);
                    release_session_data(s);
                    EXPECT_EQ(dispose_session(s), noErr);
                }
                if (n == 0) play_script_now(entry, chain_kind_script);
            }
            set_current_script_library(nullptr);
            close_script_library(lib);
        }
        std::ifstream after(path, std::ios::binary);
        EXPECT_TRUE(Bytes((std::istreambuf_iterator<char>(after)), {}) == damaged);
    }
    std::fclose(sink);
    current_canvas = nullptr;
    script_storage_kind = session_kind_resource_chain;

    // Stored 'SESP' blocks of every size and rectangle widen only when whole.
    std::mt19937 sizes(kSeed + 4);
    for (int i = 0; i < 200; ++i) {
        const int32_t size = int32_t(sizes() % (8 + 4 * 4096 + 16));
        Handle h = NewHandleClear(size);
        ASSERT_NE(h, nullptr);
        for (int32_t b = 0; b < std::min(size, 8); ++b)
            (*h)[b] = char(sizes());
        if (Handle out = convert_preview_to_32_bits(h)) {
            Rect r;
            std::memcpy(&r, *out, 8);
            const int64_t pixels = (int64_t(r.bottom) - r.top) * (int64_t(r.right) - r.left);
            EXPECT_GE(get_handle_size(out), 8 + 4 * pixels);
            free_handle(out);
        }
    }
}

} // namespace
