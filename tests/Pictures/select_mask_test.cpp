// Channels addressed by kind and number in scripts: "select_mask" compiled, printed and played (the chosen
// channel made current and recorded), channels that do not exist leaving the current one, damaged tokens.
#include <string>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/select_mask.h"
#include "SelectionOps/mask_script_commands.h"

using namespace pictest;

namespace {

// A document whose channel list holds the composite and two canvas masks.
struct SelectMask : ::testing::Test, layer_scripts {
    void SetUp() override {
        ensure_library();
        c = make_canvas(32, 32);
        current_canvas = c;
        composite = reinterpret_cast<channel_entry*>(c->channels.next);
        ASSERT_NE(composite, nullptr);
        for (channel_entry*& m : masks) {
            m = new_channel_entry(c, c, channel_canvas_mask, nullptr, new_mask_channel(c, c, nullptr));
            ASSERT_NE(m, nullptr);
        }
        set_current_channel(c, composite);
        start("select_mask");
    }
    void TearDown() override {
        stop();
        current_canvas = nullptr;
        dispose_layer(c);
    }
    canvas* c = nullptr;
    channel_entry* composite = nullptr;
    channel_entry* masks[2] = {nullptr, nullptr};
};

TEST_F(SelectMask, KindAndNumberNameTheChannels) {
    EXPECT_EQ(channel_kind_index(c, composite), 1);
    EXPECT_EQ(channel_kind_index(c, masks[0]), 1);
    EXPECT_EQ(channel_kind_index(c, masks[1]), 2);
    EXPECT_EQ(channel_kind_index(c, nullptr), -1);
    struct row {
        int16_t kind, index;
        channel_entry* found;
    } rows[] = {
        {channel_canvas_mask, 1, masks[0]}, {channel_canvas_mask, 2, masks[1]},
        {channel_canvas_mask, 3, nullptr},  {channel_canvas_mask, 0, composite},
        {channel_composite, 0, nullptr},    {channel_composite, 1, composite},
        {channel_layer_mask, 1, nullptr},   {channel_canvas_mask, -1, nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + " " + std::to_string(r.index));
        EXPECT_EQ(find_channel_by_kind_index(c, r.kind, r.index), r.found);
    }
}

TEST_F(SelectMask, PlayedTheChannelBecomesCurrentAndIsRecordedAgain) {
    const int16_t id = compile("select_mask mask_type 2 index 2\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(printed(id), "select_mask mask_type 2 index 2\n");
    int16_t recorded = -1;
    script_session* recorder = start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(play(id));
    EXPECT_EQ(c->current_channel, masks[1]);
    // Made current (recorded) and then recorded once more, as a played choice always is.
    ASSERT_TRUE(play(id));
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(printed(recorded), "select_mask mask_type 2 index 2\nselect_mask mask_type 2 index 2\n"
                                 "select_mask mask_type 2 index 2\n");
    // A channel that does not exist changes nothing; values out of range are held to it when compiled.
    ASSERT_TRUE(play(compile("select_mask mask_type 3 index 1\n")));
    EXPECT_EQ(c->current_channel, masks[1]);
    // A layer mask's kind (4), which choosing it records, compiles back as itself.
    EXPECT_EQ(printed(compile("select_mask mask_type 9 index 99\n")), "select_mask mask_type 4 index 32\n");
    EXPECT_EQ(printed(compile("select_mask mask_type 4 index 1\n")), "select_mask mask_type 4 index 1\n");
    EXPECT_LT(compile("select_mask index 1 mask_type 2\n"), 0);
    // A token of the wrong length is refused.
    script_token header{static_cast<uint16_t>(kSelectMaskCommand), 0, kScriptTokenHeaderSize};
    EXPECT_FALSE(select_mask_command(script_mode_execute, nullptr, &header, nullptr, 0));
}

} // namespace
