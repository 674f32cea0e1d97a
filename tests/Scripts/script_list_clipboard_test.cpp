// Whole commands cut, copied, pasted and cleared in the listed library script through the script list's
// own clipboard.
#include "script_list_fixture.h"

#include "Scripts/param_descriptions.h"
#include "Scripts/script_list_clipboard.h"
#include "Scripts/script_list_commands.h"

namespace {

using namespace script_list_test;

// Commands of the rows used below: A (8 bytes), B (16), C (8), D (16), E (8).
const Bytes kA = header(132, 0, 8);
const Bytes kB = join({header(54, 0, 16), {0, 1, 0, 2, 0, 3, 0, 4}});
const Bytes kC = header(132, 0, 8);
const Bytes kD = join({header(105, 0, 16), {0, 0, 0, 5, 0, 0, 0, 6}});
const Bytes kE = header(132, 0, 8);

Bytes selected(Bytes token) {
    token[2] |= 0x40;
    return token;
}

using ScriptListClipboard = ScriptListLibraryTest;

// Cutting two separate runs removes both, one after the other; the clipboard keeps the first run only,
// the second being reported as not following it.
TEST_F(ScriptListClipboard, CuttingTwoRunsRemovesBoth) {
    listed_script = store(join({kA, selected(kB), selected(kC), kD, selected(kE)}));
    const int boxes = message_boxes();
    cut_script_items();
    EXPECT_EQ(message_boxes(), boxes + 1);
    EXPECT_EQ(stored(listed_script), join({kA, kD}));
    EXPECT_EQ(script_list_clipboard_size(), int32_t(kB.size() + kC.size()));
    EXPECT_EQ(has_selection, 0);

    // Pasted before the one selected row, the run comes back in its place, still selected.
    ASSERT_TRUE(select_script_list_row(1));
    paste_script_items();
    EXPECT_EQ(stored(listed_script), join({kA, selected(kB), selected(kC), kD}));
}

TEST_F(ScriptListClipboard, PastingNeedsOneSelectedRowUnlessTheScriptIsEmpty) {
    const int16_t source = store(join({selected(kD), kA}));
    listed_script = source;
    copy_script_items();
    ASSERT_EQ(script_list_clipboard_size(), int32_t(kD.size()));
    // Copying leaves the script as it was.
    EXPECT_EQ(stored(source), join({selected(kD), kA}));

    // Two rows selected: nothing happens.
    listed_script = store(join({selected(kA), selected(kC)}));
    paste_script_items();
    EXPECT_EQ(stored(listed_script), join({selected(kA), selected(kC)}));
    // No row selected: nothing happens either.
    listed_script = store(join({kA, kC}));
    paste_script_items();
    EXPECT_EQ(stored(listed_script), join({kA, kC}));
    // An empty script takes the rows at its start.
    listed_script = store({});
    paste_script_items();
    EXPECT_EQ(stored(listed_script), selected(kD));
    // No listed script: nothing.
    listed_script = -1;
    paste_script_items();
    cut_script_items();
}

// Clearing removes every selected command with its parameters, also when the command is opened and its
// parameter rows lie between it and the next selected command; the clipboard is left alone.
TEST_F(ScriptListClipboard, ClearingRemovesOpenedCommandsWhole) {
    listed_script = store(join({kA, kB}));
    ASSERT_TRUE(select_script_list_row(0));
    copy_script_items();
    const int32_t copied = script_list_clipboard_size();
    Bytes opened = selected(kB);
    opened[2] |= 0x80;
    listed_script = store(join({selected(kA), opened, kC, kD}));
    ASSERT_EQ(total_script_list_rows(), 8);
    clear_script_items();
    EXPECT_EQ(stored(listed_script), join({kC, kD}));
    EXPECT_EQ(script_list_clipboard_size(), copied);
    // With nothing selected, clearing changes nothing.
    clear_script_items();
    EXPECT_EQ(stored(listed_script), join({kC, kD}));
}

} // namespace
