// The file commands in scripts: text compiled to tokens and printed back, the stored byte layout, damaged
// tokens refused, and playing save_as and open on documents.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Base/current_document.h"
#include "doc_fixture.h"
#include "native_test_support.h"
#include "Pictures/picture_lifecycle.h"
#include "support/layer_frame.h"
#include "support/stored_scripts.h"

#include "Controls/alerts.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_types.h"
#include "FileFormats/file_commands.h"
#include "Network/session_folder.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"
#include "WetMedia/script_library_refnum.h"

namespace {

using Bytes = std::vector<uint8_t>;

class FileCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        doctest::ensure_library();
        frame.start();
        dir = doctest::make_temp_folder("doc_commands");
        ASSERT_EQ(create_resource_file_path(dir + "/Scripts.rsr", four_cc("rsrc"), four_cc("RUVI")), noErr);
        ref = open_resource_file_path(dir + "/Scripts.rsr", fsRdWrPerm);
        ASSERT_GE(ref, 0);
        set_script_library_refnum(ref);
        ASSERT_TRUE(register_script_commands());
        for (script_command_handler h : {open_file_command, save_file_command, save_as_file_command,
                                         revert_file_command, close_file_command})
            h(script_mode_register, nullptr, nullptr, nullptr, 0);
        set_alerts_silenced(true);
        ASSERT_EQ(path_to_folder(dir, &volume, &folder), noErr);
    }
    void TearDown() override {
        while (!open_document_list().empty()) {
            canvas* c = open_document_list().back();
            close_document_window(c);
            dispose_picture(c);
        }
        current_canvas = nullptr;
        set_alerts_silenced(false);
        set_script_library_refnum(-1);
        while (get_current_resource_file() != -1)
            close_resource_file(get_current_resource_file());
        frame.stop();
        std::filesystem::remove_all(dir);
    }

    // Saves "Start.rif" from doc and opens it as a document window: the document the played commands work
    // on. Null when that failed.
    canvas* open_saved_start(nativetest::document_holder& doc) {
        doc.c->has_file = 1;
        FSSpec start{};
        if (!doctest::save_document_with(doc.c) ||
            FSMakeFSSpec(volume, folder, reinterpret_cast<const unsigned char*>("\x09Start.rif"), &start) !=
                noErr ||
            !open_document_file(&start, 0, 1, 0))
            return nullptr;
        return current_canvas;
    }

    // Compiles text into a new script; its id, or -1 when compiling failed.
    int16_t compile(const std::string& text) { return stored_scripts::compile(text); }
    Bytes bytes_of(int16_t id) { return stored_scripts::bytes_of(id); }
    std::string printed(int16_t id) { return stored_scripts::printed(id); }
    int16_t store(const Bytes& bytes) {
        static int16_t next = 300;
        int16_t saved = get_current_resource_file();
        set_current_resource_file(ref);
        Handle h = NewHandle(int32_t(bytes.size()));
        std::memcpy(*h, bytes.data(), bytes.size());
        AddResource(h, four_cc("RECS"), next, reinterpret_cast<const unsigned char*>("\x03raw"));
        write_resource(h);
        release_resource(h);
        set_current_resource_file(saved);
        return next++;
    }
    // Plays every token of a stored script through its handler.
    bool play(int16_t id) {
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        if (!s) return false;
        bool ok = true;
        script_token t{};
        while (ok && session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
            const script_opcode_entry* e = script_opcode_entry_of(t.opcode);
            ok = e && e->handler && e->handler(script_mode_execute, s, &t, nullptr, 0);
        }
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return ok;
    }

    layer_frame frame;
    std::string dir;
    int16_t ref = -1;
    int16_t volume = 0;
    int32_t folder = 0;
};

TEST_F(FileCommands, TextCompilesAndPrintsBack) {
    struct row {
        const char* text;
        const char* printed;
    } cases[] = {
        {"gessary5_open convert_paths 2 \"/pictures/a.rif\"\n",
         "gessary5_open convert_paths 2 \"/pictures/a.rif\"\n"},
        {"open \"/pictures/b.rif\"\n", "gessary5_open convert_paths 0 \"/pictures/b.rif\"\n"},
        {"save_as \"/p/c.tif\" type 2 flags 3\n", "save_as \"/p/c.tif\" type 2 flags 3\n"},
        {"save whatever follows\n", "save\n"},
        {"revert\n", "revert\n"},
        {"close\n", "close\n"},
    };
    for (const row& r : cases) {
        int16_t id = compile(r.text);
        ASSERT_GE(id, 0) << r.text;
        EXPECT_EQ(printed(id), r.printed) << r.text;
    }
}

TEST_F(FileCommands, StoredLayout) {
    int16_t id = compile("save_as \"C:\\a.rif\" type 1 flags 2\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(bytes_of(id),
              (Bytes{0, 141, 0, 0, 0, 0, 0, 22, 8, 'C', ':', ':', 'a', '.', 'r', 'i', 'f', 0, 0, 1, 0, 2}));
    id = compile("gessary5_open convert_paths 1 \"ab\"\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(bytes_of(id), (Bytes{0, 55, 0, 1, 0, 0, 0, 14, 0, 1, 2, 'a', 'b', 0}));
    id = compile("save\n");
    EXPECT_EQ(bytes_of(id), (Bytes{0, 140, 0, 0, 0, 0, 0, 8}));
}

TEST_F(FileCommands, BadLinesAndDamagedTokensAreRefused) {
    for (const char* text : {"revert now\n", "save_as \"x.rif\" type 1\n", "gessary5_open \"x.rif\"\n",
                             "close please\n", "open\n"})
        EXPECT_EQ(compile(text), -1) << text;
    // A name whose length runs past the token, and a payload longer than any the command writes.
    int16_t short_name = store({0, 141, 0, 0, 0, 0, 0, 12, 9, 'a', 'b', 'c'});
    EXPECT_FALSE(play(short_name));
    Bytes huge = {0, 55, 0, 1, 0, 0, 0x04, 0x08};
    huge.resize(0x408, 'x');
    EXPECT_FALSE(play(store(huge)));
    EXPECT_TRUE(open_document_list().empty());
}

TEST_F(FileCommands, PlayingSaveAsAndOpen) {
    nativetest::document_holder doc(nativetest::make_document(volume, folder, "Start.rif", 8, 8));
    canvas* current = open_saved_start(doc);
    ASSERT_NE(current, nullptr);

    // A recorded name without extension is saved as a native document.
    int16_t id = compile("save_as \"" + dir + "/Played\" type 1 flags 2\n");
    ASSERT_GE(id, 0);
    ASSERT_TRUE(play(id));
    EXPECT_TRUE(std::filesystem::exists(dir + "/Played.RIF"));
    EXPECT_EQ(pstring_text(current->file_name), "Played.RIF");
    EXPECT_TRUE(canvas_save_uncompressed(current));

    id = compile("close\n");
    ASSERT_TRUE(play(id));
    EXPECT_TRUE(open_document_list().empty());

    id = compile("gessary5_open convert_paths 1 \"" + dir + "/Played.RIF\"\n");
    ASSERT_TRUE(play(id));
    ASSERT_EQ(open_document_list().size(), 1u);
    EXPECT_EQ(convert_paths_answer, 1);
    doc.c->header_byte = 1; // played with flags 2: stored raw
    nativetest::expect_same_document(doc.c, current_canvas);

    // Revert reads the file again into the same document, without asking.
    canvas* reopened = current_canvas;
    uint32_t changed = 0x00ABCDEF;
    slot_database(reopened->image_plane)->pb_put(2, 2, 1, &changed);
    ASSERT_TRUE(play(compile("revert\n")));
    EXPECT_EQ(current_canvas, reopened);
    nativetest::expect_same_document(doc.c, reopened);
}

// A played close leaves a changed document open, whichever mark its change left: an edit's, or a stroke's
// paint (its thumbnails to draw again).
TEST_F(FileCommands, PlayedCloseLeavesAChangedDocumentOpen) {
    struct row {
        uint8_t changed, thumbnails_dirty;
    };
    for (const row r : {row{1, 0}, row{0, 1}}) {
        SCOPED_TRACE(int(r.changed));
        nativetest::document_holder doc(nativetest::make_document(volume, folder, "Start.rif", 8, 8));
        canvas* current = open_saved_start(doc);
        ASSERT_NE(current, nullptr);
        current->changed = r.changed;
        current->thumbnails_dirty = r.thumbnails_dirty;
        ASSERT_TRUE(play(compile("close\n")));
        ASSERT_EQ(open_document_list().size(), 1u);
        current->changed = 0;
        current->thumbnails_dirty = 0;
        ASSERT_TRUE(play(compile("close\n")));
        EXPECT_TRUE(open_document_list().empty());
    }
}

// A recorded name longer than a document holds is refused: cut short, it would name another file.
TEST_F(FileCommands, PlayingSaveAsWithANameTooLongWritesNothing) {
    nativetest::document_holder doc(nativetest::make_document(volume, folder, "Start.rif", 8, 8));
    canvas* current = open_saved_start(doc);
    ASSERT_NE(current, nullptr);
    const std::string long_name = std::string(66, 'n') + ".rif";
    const std::string cut = long_name.substr(0, 63);
    std::ofstream(dir + "/" + cut) << "an unrelated file";

    EXPECT_FALSE(play(compile("save_as \"" + dir + "/" + long_name + "\" type 1 flags 2\n")));
    EXPECT_EQ(pstring_text(current->file_name), "Start.rif");
    std::ifstream in(dir + "/" + cut);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "an unrelated file");
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + long_name));
}

// While a session runs, a played token's file is the session folder's of its last name: a path that
// climbs out or names another folder reaches nothing else, and a name that is no plain name is refused.
TEST_F(FileCommands, DuringASessionPlayedFilesAreTheSessionFoldersOnly) {
    nativetest::document_holder doc(nativetest::make_document(volume, folder, "Start.rif", 8, 8));
    canvas* current = open_saved_start(doc);
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(open_network_file_folder());
    const std::string session = network_file_folder_path();
    ASSERT_FALSE(session.empty());

    ASSERT_TRUE(play(compile("save_as \"" + dir + "/../Escaped\" type 1 flags 2\n")));
    EXPECT_TRUE(std::filesystem::exists(session + "/Escaped.RIF"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/../Escaped.RIF"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/Escaped.RIF"));
    EXPECT_FALSE(play(compile("save_as \"" + dir + "/..\" type 1 flags 2\n")));
    EXPECT_EQ(pstring_text(current->file_name), "Escaped.RIF");

    // The document beside the script is not the session's: opening it by its path finds nothing.
    ASSERT_TRUE(play(compile("close\n")));
    ASSERT_TRUE(open_document_list().empty());
    EXPECT_FALSE(play(compile("gessary5_open convert_paths 1 \"" + dir + "/Start.rif\"\n")));
    EXPECT_TRUE(open_document_list().empty());
    ASSERT_TRUE(play(compile("gessary5_open convert_paths 1 \"/elsewhere/Escaped.RIF\"\n")));
    ASSERT_EQ(open_document_list().size(), 1u);
    EXPECT_EQ(current_canvas->file_directory, network_file_folder.dirID);
    close_network_file_folder();
}

} // namespace
