// The scripts of script library files copied, renamed and deleted, directly and in the mover, whose sides
// then hold script libraries: a copy carries every byte and the preview and replaces a script of that name
// only once it is whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppShell/shell_hooks.h"
#include "Controls/alerts.h"
#include "Controls/current_script_library.h"
#include "Libraries/library_item_operations.h"
#include "Libraries/library_kinds.h"
#include "Libraries/library_mover.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Display/display.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "library_dialog_fixture.h"
#include "mover_input.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/file_dialog_input.h"
#include "support/pstring.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int16_t kMoverDialog = 45;

Bytes pattern(size_t n, uint8_t seed) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = uint8_t(i * 7 + seed + i / 251);
    return out;
}

class ScriptLibraryItems : public LibraryDialogFixture {
  protected:
    void SetUp() override {
        LibraryDialogFixture::SetUp();
        install_shell_hooks();
        load_standard_dialog_filter();
        set_alerts_silenced(true);
        kept_current_ = get_current_script_library();
        a_ = make("A.SSD");
        b_ = make("B.SSD");
        ASSERT_NE(a_, nullptr);
        ASSERT_NE(b_, nullptr);
    }
    void TearDown() override {
        set_current_script_library(kept_current_);
        script_storage_kind = session_kind_resource_chain;
        for (script_library* library : {a_, b_})
            if (library) close_script_library(library);
        set_alerts_silenced(false);
        LibraryDialogFixture::TearDown();
    }
    script_library* make(const std::string& name) {
        if (create_script_library(volume_, folder_, P(name)) != noErr) return nullptr;
        return open_script_library(P(name), volume_, folder_, fsRdWrPerm);
    }
    // A script of those bytes, with a preview of one colour unless it is 0.
    void store(script_library* library, const std::string& name, const Bytes& bytes, uint32_t preview = 0) {
        set_current_script_library(library);
        script_session* s = create_session(session_kind_library_script, chain_kind_script);
        ASSERT_NE(s, nullptr);
        write_library_script(s, bytes.data(), int32_t(bytes.size()));
        const int16_t entry = s->entry;
        ASSERT_EQ(dispose_session(s), noErr);
        set_library_script_name(library, entry, P(name));
        if (preview != 0) {
            Handle h = NewHandle(kLibraryPreviewBytes);
            ASSERT_NE(h, nullptr);
            const Rect r{0, 0, 64, 64};
            std::memcpy(*h, &r, 8);
            auto* px = reinterpret_cast<uint32_t*>(*h + 8);
            std::fill(px, px + 64 * 64, preview);
            ASSERT_TRUE(write_library_script_preview(library, entry, h));
            free_handle(h);
        }
        set_current_script_library(kept_current_);
    }
    static std::vector<std::string> names(script_library* library) {
        std::vector<std::string> out;
        for (int16_t n = 0, count = library_script_count(library); n < count; ++n) {
            unsigned char name[32] = {};
            bool has_preview = false;
            if (get_library_script_name(library, nth_library_script(library, n), name, &has_preview))
                out.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
        }
        return out;
    }
    Bytes bytes_of(script_library* library, const std::string& name) {
        Bytes out;
        const int16_t entry = find_library_script(library, P(name));
        if (entry < 0) return out;
        set_current_script_library(library);
        if (script_session* s =
                open_session(session_kind_library_script, entry, chain_kind_script, nullptr)) {
            uint8_t byte;
            while (session_get_bytes(s, &byte, 1, script_data_raw) == session_read_ok)
                out.push_back(byte);
            release_session_data(s);
            EXPECT_EQ(dispose_session(s), noErr);
        }
        set_current_script_library(kept_current_);
        return out;
    }
    static uint32_t preview_colour(script_library* library, const std::string& name) {
        const int16_t entry = find_library_script(library, P(name));
        Handle h = NewHandle(kLibraryPreviewBytes);
        uint32_t colour = 0;
        if (entry >= 0 && h && read_library_script_preview(library, entry, h))
            colour = reinterpret_cast<const uint32_t*>(*h + 8)[64 * 32 + 32];
        if (h) free_handle(h);
        return colour;
    }
    script_library* reopened(script_library*& library, const std::string& name) {
        close_script_library(library);
        library = open_script_library(P(name), volume_, folder_, fsRdWrPerm);
        return library;
    }
    script_library* kept_current_ = nullptr;
    script_library* a_ = nullptr;
    script_library* b_ = nullptr;
};

// A copy brings all of a script of two blocks and its preview, replacing the target's script of that name;
// rename and delete keep to the script named; all of it is in the files when they are opened again.
TEST_F(ScriptLibraryItems, CopyRenameAndDeleteBetweenTwoLibraries) {
    const Bytes sketch = pattern(70000, 1), ink = pattern(300, 2);
    store(a_, "sketch", sketch, 0x00CC3300);
    store(a_, "ink", ink);
    store(b_, "sketch", pattern(10, 3));

    EXPECT_TRUE(copy_library_script(a_, b_, P("sketch")));
    EXPECT_TRUE(copy_library_script(a_, b_, P("ink")));
    // The copy that replaced the old sketch took a new entry; ink took the one the old sketch left.
    EXPECT_EQ(names(b_), (std::vector<std::string>{"ink", "sketch"}));
    EXPECT_EQ(bytes_of(b_, "sketch"), sketch);
    EXPECT_EQ(bytes_of(b_, "ink"), ink);
    EXPECT_EQ(preview_colour(b_, "sketch"), 0x00CC3300u);
    EXPECT_EQ(names(a_), (std::vector<std::string>{"sketch", "ink"})) << "the source keeps its scripts";

    EXPECT_FALSE(copy_library_script(a_, b_, P("missing")));
    EXPECT_FALSE(copy_library_script(a_, a_, P("ink")));
    EXPECT_EQ(names(a_), (std::vector<std::string>{"sketch", "ink"}));

    EXPECT_TRUE(rename_library_script(b_, P("ink"), P("india")));
    EXPECT_FALSE(rename_library_script(b_, P("missing"), P("other")));
    EXPECT_TRUE(rename_library_script(b_, P("india"), P(std::string(40, 'n'))));
    EXPECT_EQ(names(b_), (std::vector<std::string>{std::string(31, 'n'), "sketch"}));

    EXPECT_TRUE(delete_library_script_named(b_, P("sketch")));
    EXPECT_FALSE(delete_library_script_named(b_, P("sketch")));
    ASSERT_NE(reopened(b_, "B.SSD"), nullptr);
    EXPECT_EQ(names(b_), (std::vector<std::string>{std::string(31, 'n')}));
    EXPECT_EQ(bytes_of(b_, std::string(31, 'n')), ink);
}

using mover_input::cell_centre;
using mover_input::drag;

// With new recordings kept in script library files, the Script Mover shows the current script library on
// the left and opens another on the right: a drag copies a script across, Delete takes one, and Done leaves
// the current library open.
TEST_F(ScriptLibraryItems, MoverWorksOnScriptLibraryFiles) {
    store(a_, "sketch", pattern(500, 4), 0x0033AA55);
    store(a_, "ink", pattern(40, 5));
    script_storage_kind = session_kind_library_script;
    set_current_script_library(a_);
    close_script_library(b_);
    b_ = nullptr;

    PreparedFileReply right;
    right.folder = dir_;
    right.name = "B.SSD";
    queue_file_dialog_reply(right);
    std::vector<std::string> left_shown, right_shown;
    WindowPtr mover = nullptr;
    dialog_answers::when_shown(kMoverDialog, [&](WindowPtr dialog) {
        mover = dialog;
        left_shown = mover_side_names(0);
        dialog_input::click_item(dialog, 5); // the right side's Open
    });
    after_file_dialogs([&] {
        drag(mover, cell_centre(mover, 0, 0, 0), cell_centre(mover, 1, 0, 0)); // sketch to the right
        dialog_input::click_at(mover, cell_centre(mover, 0, 0, 1));            // ink, on the left
        dialog_input::press_key(VK_DELETE, 127);
        dialog_input::press_escape();
    });
    run_library_mover(library_kind_script);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(left_shown, (std::vector<std::string>{"sketch", "ink"}));
    EXPECT_EQ(names(a_), (std::vector<std::string>{"sketch"}));
    EXPECT_EQ(get_current_script_library(), a_);
    EXPECT_NE(library_script_count(a_), 0) << "the current library stays open and readable";
    b_ = open_script_library(P("B.SSD"), volume_, folder_, fsRdWrPerm);
    ASSERT_NE(b_, nullptr);
    EXPECT_EQ(names(b_), (std::vector<std::string>{"sketch"}));
    EXPECT_EQ(bytes_of(b_, "sketch"), pattern(500, 4));
    EXPECT_EQ(preview_colour(b_, "sketch"), 0x0033AA55u);
}

} // namespace
