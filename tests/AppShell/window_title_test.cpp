// Window titles from the title formats: a document's name and zoom, a movie's name, frame and count, the
// "~" order, and formats whose conversions do not fit the values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AppShell/window_title.h"
#include "FileFormats/frame_stack_file.h"
#include "Pictures/picture.h"

namespace {

void set_name(unsigned char* field, const char* name) {
    field[0] = uint8_t(std::strlen(name));
    std::memcpy(field + 1, name, field[0]);
}

TEST(WindowTitle, DocumentNameAndZoom) {
    canvas c{};
    set_name(c.file_name, "Study.RIF");
    c.zoom = 0x8000;
    struct row {
        const char* format;
        const char* title;
    } rows[] = {
        {"%s @ %d%%", "Study.RIF @ 50%"},
        {"~%d%% - %s", "50% - Study.RIF"},
        {"%s (%s)", "Study.RIF (50%)"}, // the zoom as a label where the format takes text
        {"%s", "Study.RIF"},            // one conversion for two values: the name alone
        {"%s %d %d", "Study.RIF"},
        {"%s %n", "Study.RIF"}, // a conversion that is neither text nor number is never used
        {"", "Study.RIF"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(format_window_title(&c, "", r.format, "Untitled"), r.title) << r.format;
    c.file_name[0] = 0;
    EXPECT_EQ(format_window_title(&c, "", "%s @ %d%%", "Untitled"), "Untitled @ 50%");
}

TEST(WindowTitle, MovieFrameAndCount) {
    frame_stack stack{};
    set_name(stack.name, "Walk.FRM");
    stack.header.frame_count = 12;
    stack.current_frame = 4;
    canvas c{};
    c.frame_stack = &stack;
    EXPECT_EQ(format_window_title(&c, "%s: frame %d of %d", "", ""), "Walk.FRM: frame 5 of 12");
    EXPECT_EQ(format_window_title(&c, "~%d/%d %s", "", ""), "5/12 Walk.FRM");
    // A frame painted past the end counts one more.
    stack.current_frame = 12;
    EXPECT_EQ(format_window_title(&c, "%s: frame %d of %d", "", ""), "Walk.FRM: frame 13 of 13");
    EXPECT_EQ(format_window_title(&c, "Movie", "", ""), "Walk.FRM");
}

} // namespace
