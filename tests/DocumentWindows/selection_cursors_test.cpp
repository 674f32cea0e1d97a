// The cursors the selection adjuster, the rectangle and oval tools and the layer adjuster show are in the
// program's resource file, so none of them falls back to the arrow.
#include <gtest/gtest.h>

#include "Platform/DAR32_14/dar_cursors.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/dialog_fixture.h"

namespace {

struct SelectionCursors : DialogFixture {};

TEST_F(SelectionCursors, EveryCursorTheSelectionToolsShowIsShipped) {
    ASSERT_NO_FATAL_FAILURE(open_program_resources());
    const struct {
        const char* what;
        int16_t id;
    } rows[] = {
        {"scale by the top-right handle", 116}, {"scale by the top-left handle", 117},
        {"scale across", 118},                  {"scale down", 119},
        {"scale by the bottom-left handle", 120}, {"scale by the bottom-right handle", 121},
        {"skew down", 122},                     {"skew across", 123},
        {"add to the selection", 156},          {"take from the selection", 157},
        {"move friskets", 216},                 {"turn friskets", 217},
        {"move layers", 224},                   {"copy layers", 402},
        {"copy friskets", 405},
    };
    for (const auto& r : rows) {
        Handle cursor = get_cursor(r.id);
        EXPECT_NE(cursor, nullptr) << r.what << " (" << r.id << ")";
        if (cursor) free_handle(cursor);
    }
}

} // namespace
