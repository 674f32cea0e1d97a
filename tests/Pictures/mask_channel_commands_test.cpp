// Mask channel commands: a new mask, deleting one, copying one into a new mask or another, the current
// mask as the current layer's coverage and a mask's attributes, each compiled, printed, compiled again to
// the same bytes, played, and undone back to every value; damaged tokens refused without a change.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_channel_commands.h"
#include "Selections/select_mask.h"

using namespace pictest;

namespace {

constexpr int16_t kHeight = 16, kWidth = 20;

uint8_t ramp(int x, int y) {
    return static_cast<uint8_t>((x * 12 + y * 5) & 0xFF);
}

std::vector<uint8_t> values(const mask_channel* m) {
    std::vector<uint8_t> out(size_t(kWidth * kHeight));
    IPictureDatabase* db = slot_database(m->plane);
    for (int y = 0; y < kHeight; ++y)
        db->pb_get_mask_packed(static_cast<short>(y), 0, kWidth, &out[size_t(y * kWidth)], false);
    return out;
}

std::vector<uint32_t> plane(picture* p) {
    std::vector<uint32_t> out;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            out.push_back(pixel_at(slot_database(p->image_plane), x, y));
    return out;
}

// What a test compares before and after: the masks in order with their values and attributes.
struct mask_state {
    const mask_channel* mask;
    std::vector<uint8_t> values;
    uint8_t view_masked, visible;
    int16_t opacity;
    int32_t colour;
    std::string name;
    bool operator==(const mask_state&) const = default;
};

std::vector<mask_state> masks_of(canvas* c) {
    std::vector<mask_state> out;
    for (list_node* n = c->masks.next; n != &c->masks; n = n->next) {
        auto* m = reinterpret_cast<mask_channel*>(n);
        out.push_back(
            {m, values(m), m->view_masked, m->active, m->value16, m->value32, pstring_text(m->name)});
    }
    return out;
}

class MaskChannelCommands : public ::testing::Test, public layer_scripts {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        build();
        start("mask_channel_commands");
    }
    // The document: a canvas with one layer and one canvas mask holding the ramp.
    void build() {
        c = make_canvas(kHeight, kWidth);
        current_canvas = c;
        layer = make_layer(kHeight, kWidth, 0, 0);
        append(c, layer);
        mask_channel* m = new_mask_channel(c, c, nullptr);
        std::vector<uint8_t> row(kWidth);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = ramp(x, y);
            slot_database(m->plane)->pb_put_mask_packed(static_cast<short>(y), 0, kWidth, row.data());
        }
        m->value32 = 0x00123456;
        new_channel_entry(c, c, channel_canvas_mask, m->name, m);
    }
    void TearDown() override {
        stop();
        current_canvas = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    canvas* c = nullptr;
    picture* layer = nullptr;
};

TEST_F(MaskChannelCommands, EveryCommandCompilesPrintsRecompilesPlaysAndUndoes) {
    struct row {
        const char* text;
        const char* printed;     // null: as written
        bool current_layer;      // played with the layer current
        bool first_mask_current; // played with the first mask as the current channel
        size_t masks_after;
        bool layer_changes;
    } rows[] = {
        {"new_mask mask_type 2 index 2\n", nullptr, false, false, 2, false},
        {"delete_mask mask_type 2 index 1\n", nullptr, false, false, 0, false},
        {"copy_mask src_mask_type 2 index 1 dest_mask_type 2 index 0\n", nullptr, false, false, 2, false},
        {"copy_mask_to_floater\n", nullptr, true, true, 1, true},
        {"mask_attributes \"Renamed\" mask_type 2 index 1 red 1 green 2 blue 3 opacity -32768 visibility 0 "
         "viewMasked 1 enabled 1\n",
         nullptr, false, false, 1, false},
        // Values beyond their ranges are held to them; the layer mask's kind stays 4.
        {"delete_mask mask_type 7 index 50\n", "delete_mask mask_type 4 index 32\n", false, false, 1, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        c->current_layer = r.current_layer ? layer : nullptr;
        sync_channel_list();
        set_current_channel(c,
                            r.first_mask_current ? get_channel_entry_at(c, 1) : get_channel_entry_at(c, 0));
        const int16_t id = compile(r.text);
        ASSERT_GE(id, 0);
        const std::string text = printed(id);
        EXPECT_EQ(text, r.printed ? r.printed : r.text);
        EXPECT_EQ(bytes_of(compile(text)), bytes_of(id));
        const std::vector<mask_state> before = masks_of(c);
        const std::vector<uint32_t> pixels = plane(layer);
        ASSERT_TRUE(play(id));
        EXPECT_EQ(masks_of(c).size(), r.masks_after);
        EXPECT_EQ(plane(layer) != pixels, r.layer_changes);
        if (std::strncmp(r.text, "copy_mask src", 13) == 0) {
            ASSERT_EQ(masks_of(c).size(), 2u);
            EXPECT_EQ(masks_of(c)[1].values, before[0].values);
            EXPECT_EQ(masks_of(c)[1].colour, before[0].colour);
        }
        if (std::strncmp(r.text, "copy_mask_to", 12) == 0) {
            EXPECT_EQ(plane(layer)[3] >> 24, ramp(3, 0));
        }
        if (std::strncmp(r.text, "mask_attributes", 15) == 0) {
            EXPECT_EQ(masks_of(c)[0].name, "Renamed");
            EXPECT_EQ(masks_of(c)[0].colour, 0x010203);
            EXPECT_EQ(masks_of(c)[0].values[5], 255 - before[0].values[5])
                << "the polarity turned the values";
        }
        if (r.masks_after != before.size() || masks_of(c) != before || plane(layer) != pixels) {
            ASSERT_TRUE(perform_undo(false));
        }
        sync_channel_list();
        EXPECT_EQ(masks_of(c), before);
        EXPECT_EQ(plane(layer), pixels);
    }
    c->current_layer = nullptr;
}

// New Mask from the menu records what plays it again: the same kind and number, else the script stops.
TEST_F(MaskChannelCommands, LiveOperationsRecordTheirTokens) {
    int16_t recorded = -1;
    script_session* recorder = start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    new_mask_operation();
    EXPECT_EQ(count_mask_channels(c), 2);
    copy_mask(true, nullptr);
    delete_mask_operation(static_cast<channel_entry*>(c->current_channel));
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(printed(recorded), "new_mask mask_type 2 index 2\n"
                                 "copy_mask src_mask_type 2 index 2 dest_mask_type 2 index 0\n"
                                 "delete_mask mask_type 2 index 2\n");
    // Played on a document that has two masks already, the new mask is the third, not the second.
    EXPECT_EQ(count_mask_channels(c), 2);
    EXPECT_FALSE(play(recorded));
}

// An entry's name is cut to 67 characters in the attributes token, so its line compiles back alike.
TEST_F(MaskChannelCommands, LongEntryNamesAreCutToWhatAnEntryHolds) {
    const std::string name(90, 'e');
    const std::string line =
        "mask_attributes \"" + name +
        "\" mask_type 2 index 1 red 0 green 0 blue 0 opacity 0 visibility 0 viewMasked 0 "
        "enabled 1\n";
    const int16_t id = compile(line);
    ASSERT_GE(id, 0);
    const std::string text = printed(id);
    EXPECT_NE(text.find("\"" + name.substr(0, 67) + "\""), std::string::npos);
    EXPECT_EQ(text.find(name.substr(0, 68)), std::string::npos);
    EXPECT_EQ(bytes_of(compile(text)), bytes_of(id));
    ASSERT_TRUE(play(id));
    EXPECT_EQ(get_channel_entry_at(c, 1)->name[0], 67);
}

// A mask name holding double quotes prints with each quote written twice, so the printed line compiles
// back to the same token and plays the name as it was.
TEST_F(MaskChannelCommands, NamesWithQuotesPrintLinesThatCompileBack) {
    const std::string names[] = {"\"", "a \"b\" c", "\"\"", std::string(62, 'q') + "\""};
    for (const std::string& name : names) {
        std::string quoted = "\"";
        for (char ch : name) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        quoted += '"';
        const std::string lines[] = {
            "save_selection mask_type 2 index 0 op 0 record_name_code 1 " + quoted + "\n",
            "mask_attributes " + quoted +
                " mask_type 2 index 1 red 1 green 2 blue 3 opacity 5 visibility 1 viewMasked 0 enabled 1\n",
        };
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            const int16_t id = compile(line);
            ASSERT_GE(id, 0);
            const std::string text = printed(id);
            EXPECT_EQ(text, line);
            const int16_t again = compile(text);
            ASSERT_GE(again, 0) << text;
            EXPECT_EQ(bytes_of(again), bytes_of(id));
        }
        const int16_t id = compile(lines[1]);
        ASSERT_TRUE(play(id));
        EXPECT_EQ(masks_of(c)[0].name, name);
        ASSERT_TRUE(perform_undo(false));
    }
}

TEST_F(MaskChannelCommands, DamagedTokensAreRefusedAndChangeNothing) {
    const char* texts[] = {
        "new_mask mask_type 2 index 2\n", "delete_mask mask_type 2 index 1\n",
        "copy_mask src_mask_type 2 index 1 dest_mask_type 2 index 0\n",
        "mask_attributes \"a\" mask_type 2 index 1 red 1 green 2 blue 3 opacity 5 visibility 1 "
        "viewMasked 1 enabled 1\n"};
    std::vector<Bytes> goods;
    for (const char* text : texts) {
        const int16_t id = compile(text);
        ASSERT_GE(id, 0);
        goods.push_back(bytes_of(id));
    }
    std::mt19937 random(125);
    int16_t next_id = 21000;
    for (size_t t = 0; t < goods.size(); ++t) {
        for (int round = 0; round < 150; ++round) {
            Bytes bad = goods[t];
            for (int k = 0, flips = 1 + int(random() % 3); k < flips; ++k)
                bad[size_t(random() % bad.size())] = static_cast<uint8_t>(random());
            if (random() % 4 == 0) bad.resize(1 + size_t(random() % bad.size()));
            const std::vector<mask_state> before = masks_of(c);
            const int16_t damaged = next_id++;
            stored_scripts::store_raw(ref, damaged, bad);
            if (!play(damaged)) {
                EXPECT_EQ(masks_of(c), before) << texts[t] << " round " << round;
            }
            // The document as the test began, whatever was played.
            current_canvas = nullptr;
            dispose_layer(c);
            reset_undo_pool_for_testing();
            build();
        }
    }
}

} // namespace
