// A colour formula run over every frame of a movie: each frame is changed and stored, and the stack comes
// back to the frame it started on.
#include <gtest/gtest.h>

#include <vector>

#include "Color/colour_formula.h"
#include "EditOps/formula_document.h"
#include "FileFormats/frame_stack_operations.h"
#include "frame_stack_fixture.h"

namespace {

using namespace framestacktest;

// A formula of red = 1.0.
const formula_instruction* red_to_one(int16_t* count) {
    static list_node head;
    static formula_token tokens[3]{};
    list_init(&head);
    const int16_t codes[3] = {formula_target_channels, formula_assign, formula_number};
    for (int i = 0; i < 3; ++i) {
        tokens[i] = formula_token{};
        tokens[i].code = codes[i];
        tokens[i].value = i == 2 ? int16_t(kFormulaOne) : int16_t(0);
        list_insert_after(head.prev, as_node(&tokens[i]));
    }
    const formula_instruction* code = nullptr;
    EXPECT_TRUE(compile_formula(&head, &code, count));
    return code;
}

TEST_F(FrameStackOps, AFormulaRunsOverEveryFrameAndComesBackToTheFirst) {
    answer_dialogs("formula.fs");
    ASSERT_TRUE(new_frame_stack_from_picture(3));
    follow_current_document();
    ASSERT_TRUE(go_to_frame(stack(), 1, false));
    int16_t count = 0;
    const formula_instruction* code = red_to_one(&count);
    ASSERT_GT(count, 0);
    run_formula_over_frames(code, count);
    EXPECT_EQ(stack()->current_frame, 1) << "back on the frame it started on";
    for (int32_t f = 0; f < 3; ++f) {
        const std::vector<uint32_t> pixels = frame(f);
        std::vector<uint32_t> expected = f == 0 ? seed_pixels(1) : paper();
        for (uint32_t& p : expected)
            p |= 0x00FF0000u;
        EXPECT_EQ(pixels, expected) << "frame " << f;
    }
}

} // namespace
