// The selection saved into mask channels and loaded back: each operation for both polarities against the
// values worked out here, the three commands compiled, printed, compiled again and played, undo giving
// back every pixel and mask value, the menu items, and damaged tokens refused without a change.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/select_mask.h"
#include "Selections/selection_masks.h"
#include "Selections/selection_store.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"

using namespace pictest;

namespace {

constexpr int16_t kHeight = 24, kWidth = 30;

// The selection byte a test gives each pixel: every value 0..255 somewhere, differing by row and column.
uint8_t selection_at(int x, int y) {
    return static_cast<uint8_t>((x * 37 + y * 11) & 0xFF);
}
// The value a test gives each mask position.
uint8_t mask_at(int x, int y) {
    return static_cast<uint8_t>((x * 13 + y * 29 + 7) & 0xFF);
}

std::vector<uint32_t> plane(picture* p) {
    std::vector<uint32_t> out;
    IPictureDatabase* db = slot_database(p->image_plane);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            out.push_back(pixel_at(db, x, y));
    return out;
}

std::vector<uint8_t> values(mask_channel* m, int width = kWidth, int height = kHeight) {
    std::vector<uint8_t> out(static_cast<size_t>(width * height));
    IPictureDatabase* db = slot_database(m->plane);
    for (int y = 0; y < height; ++y)
        db->pb_get_mask_packed(static_cast<short>(y), 0, static_cast<short>(width), &out[size_t(y * width)],
                               false);
    return out;
}

void set_values(mask_channel* m, uint8_t (*f)(int, int)) {
    std::vector<uint8_t> row(kWidth);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            row[size_t(x)] = f(x, y);
        slot_database(m->plane)->pb_put_mask_packed(static_cast<short>(y), 0, kWidth, row.data());
    }
}

void set_selection(canvas* c, uint8_t (*f)(int, int)) {
    paint(slot_database(c->image_plane), kWidth, kHeight, [f](int x, int y) {
        return (uint32_t(f(x, y)) << 24) | (hash(uint32_t(x), uint32_t(y), 5) & 0x00FFFFFFu);
    });
}

std::vector<channel_entry*> masks_of(canvas* c) {
    std::vector<channel_entry*> out;
    for (int16_t i = 0; channel_entry* e = get_channel_entry_at(c, i); ++i)
        if (e->kind == channel_canvas_mask) out.push_back(e);
    return out;
}

class SelectionStore : public ::testing::Test, public layer_scripts {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(kHeight, kWidth);
        current_canvas = c;
        set_selection(c, selection_at);
        start("selection_store");
    }
    void TearDown() override {
        stop();
        current_canvas = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    // A canvas mask of the given polarity holding mask_at, with its entry.
    channel_entry* stored_mask(uint8_t view_masked) {
        mask_channel* m = new_mask_channel(c, c, nullptr);
        EXPECT_NE(m, nullptr);
        m->view_masked = view_masked;
        set_values(m, mask_at);
        return new_channel_entry(c, c, channel_canvas_mask, m->name, m);
    }
    canvas* c = nullptr;
};

// The two tables of combines, written out as sums on selected amounts: a selection byte t selects 255 - t,
// a value v of polarity 0 selects v and of polarity 1 selects 255 - v.
TEST_F(SelectionStore, EachOperationCombinesAsItsTableSays) {
    auto amount = [](uint8_t v, uint8_t polarity) { return polarity ? 255 - v : int(v); };
    auto stored = [](int a, uint8_t polarity) { return uint8_t(polarity ? 255 - a : a); };
    auto combined = [](int16_t op, int d, int s) {
        switch (op) {
        case selection_op_add:
            return std::min(d + s, 255);
        case selection_op_subtract:
            return std::max(d - s, 0);
        case selection_op_intersect:
            return (d * s + 127) / 255;
        default:
            return s;
        }
    };
    for (int16_t op = 0; op <= 3; ++op) {
        for (uint8_t polarity : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE("op " + std::to_string(op) + " polarity " + std::to_string(polarity));
            // Saving: the destination is the mask.
            channel_entry* e = stored_mask(polarity);
            const std::vector<uint8_t> before = values(e->mask);
            choose_selection_op(op);
            ASSERT_TRUE(copy_picture_to_mask_tiles(c, e->mask, Rect{0, 0, kHeight, kWidth}));
            const std::vector<uint8_t> after = values(e->mask);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const size_t i = size_t(y * kWidth + x);
                    const int want = combined(op, amount(before[i], polarity), 255 - selection_at(x, y));
                    ASSERT_EQ(after[i], stored(want, polarity)) << x << "," << y;
                }
            // Loading: the destination is the selection; the colour bytes stay.
            set_selection(c, selection_at);
            const std::vector<uint32_t> pixels = plane(c);
            ASSERT_TRUE(combine_mask_into_picture(c, e->mask, Rect{0, 0, kHeight, kWidth}));
            const std::vector<uint32_t> loaded = plane(c);
            for (size_t i = 0; i < loaded.size(); ++i) {
                const int want = combined(op, 255 - int(pixels[i] >> 24), amount(after[i], polarity));
                ASSERT_EQ(loaded[i] >> 24, uint32_t(255 - want)) << i;
                ASSERT_EQ(loaded[i] & 0xFFFFFF, pixels[i] & 0xFFFFFF) << i;
            }
            set_selection(c, selection_at);
        }
    }
    // The cases worked by hand: op 1 into 100 from t = 200 gives 155 (polarity 0) and 45 (polarity 1);
    // op 2 from t = 128 into 255 gives 128; op 3 from t = 0 keeps v, from t = 255 gives 0 or 255.
    EXPECT_EQ(save_combine(selection_op_add, 0, 100, 200), 155);
    EXPECT_EQ(save_combine(selection_op_add, 1, 100, 200), 45);
    EXPECT_EQ(save_combine(selection_op_subtract, 0, 255, 128), 128);
    EXPECT_EQ(save_combine(selection_op_intersect, 0, 77, 0), 77);
    EXPECT_EQ(save_combine(selection_op_intersect, 0, 77, 255), 0);
    EXPECT_EQ(save_combine(selection_op_intersect, 1, 77, 255), 255);
    EXPECT_EQ(save_combine(selection_op_replace, 0, 3, 0), 255);
    EXPECT_EQ(load_combine(selection_op_replace, 0, 200, 255), 0);
}

// Every command: its text compiles, prints as the same text, that text compiles to the same bytes, and
// the token plays with its effect; undo then gives back every pixel, selection byte and mask value.
TEST_F(SelectionStore, EveryCommandCompilesPrintsRecompilesPlaysAndUndoes) {
    // Entries are made again when the list follows its masks (after undo), so the test holds the mask.
    mask_channel* first = stored_mask(0)->mask;
    picture* layer = make_layer(10, 12, 5, 4);
    append(c, layer);
    paint(slot_database(layer->image_plane), 12, 10,
          [](int x, int y) { return uint32_t((x * 20 + y) & 0xFF) << 24; });
    struct row {
        const char* text;
        const char* printed; // null: as written
        size_t masks_after;  // canvas masks once played
        bool selection_changes;
    } rows[] = {
        {"save_selection mask_type 2 index 0 op 0 record_name_code 0\n", nullptr, 2, false},
        {"save_selection mask_type 2 index 0 op 0 record_name_code 1 \"Kept\"\n", nullptr, 2, false},
        {"save_selection mask_type 2 index 1 op 1 record_name_code 0\n", nullptr, 1, false},
        {"save_selection mask_type 2 index 1 op 2 record_name_code 0\n", nullptr, 1, false},
        {"save_selection mask_type 2 index 1 op 3 record_name_code 0\n", nullptr, 1, false},
        {"load_selection mask_type 2 index 1 op 0\n", nullptr, 1, true},
        {"load_selection mask_type 2 index 1 op 1\n", nullptr, 1, true},
        {"load_selection mask_type 2 index 1 op 2\n", nullptr, 1, true},
        {"load_selection mask_type 2 index 1 op 3\n", nullptr, 1, true},
        {"load_selection_from_layer op 0\n", nullptr, 1, true},
        {"load_selection_from_layer op 3\n", nullptr, 1, true},
        // Values beyond their ranges are held to them; a layer mask's kind stays 4.
        {"load_selection mask_type 9 index 40 op 7\n", "load_selection mask_type 4 index 32 op 3\n", 1,
         false},
        {"save_selection mask_type 4 index 1 op 0 record_name_code 0\n", nullptr, 1, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        c->current_layer = layer;
        const int16_t id = compile(r.text);
        ASSERT_GE(id, 0);
        const std::string text = printed(id);
        EXPECT_EQ(text, r.printed ? r.printed : r.text);
        EXPECT_EQ(bytes_of(compile(text)), bytes_of(id));
        const std::vector<uint32_t> pixels = plane(c);
        const std::vector<uint8_t> stored = values(first);
        ASSERT_TRUE(play(id));
        EXPECT_EQ(masks_of(c).size(), r.masks_after);
        EXPECT_EQ(plane(c) != pixels, r.selection_changes);
        if (r.masks_after == 2) {
            EXPECT_EQ(masks_of(c)[1]->mask->view_masked, 0);
            if (std::strstr(r.text, "Kept") != nullptr) {
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(masks_of(c)[1]->name + 1), 4), "Kept");
            }
        }
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(masks_of(c).size(), 1u);
        EXPECT_EQ(plane(c), pixels);
        EXPECT_EQ(values(first), stored);
        set_selection(c, selection_at);
    }
    c->current_layer = nullptr;
}

// A layer without pixels of its own current: loading its transparency leaves the selection as it is.
TEST_F(SelectionStore, LoadingFromALayerWithoutPixelsChangesNothing) {
    shape_layer* shape = make_polygon_shape({{3, 2}, {15, 2}, {15, 12}, {3, 12}}, 0x00CC2211, 0x00113355);
    ASSERT_NE(shape, nullptr);
    append(c, as_picture(shape));
    picture* group = make_group(false);
    append(c, group);
    for (picture* layer : {as_picture(shape), group}) {
        SCOPED_TRACE(layer->kind);
        c->current_layer = layer;
        const std::vector<uint32_t> pixels = plane(c);
        const int16_t id = compile("load_selection_from_layer op 0\n");
        ASSERT_GE(id, 0);
        ASSERT_TRUE(play(id));
        EXPECT_EQ(plane(c), pixels);
    }
    c->current_layer = nullptr;
}

// A live save records what plays it again: a new mask as index 0, so that playing makes another.
TEST_F(SelectionStore, LiveOperationsRecordTheirTokens) {
    int16_t recorded = -1;
    script_session* recorder = start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    save_selection_to_mask(c, nullptr, selection_op_replace, nullptr);
    ASSERT_EQ(masks_of(c).size(), 1u);
    save_selection_to_mask(c, masks_of(c)[0], selection_op_add, nullptr);
    load_mask_as_selection(c, masks_of(c)[0], selection_op_intersect);
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(printed(recorded), "save_selection mask_type 2 index 0 op 0 record_name_code 0\n"
                                 "save_selection mask_type 2 index 1 op 1 record_name_code 0\n"
                                 "load_selection mask_type 2 index 1 op 3\n");
    ASSERT_TRUE(play(recorded));
    EXPECT_EQ(masks_of(c).size(), 2u);
}

// A name longer than a mask holds is cut to 63 characters when compiled, so the printed line compiles
// back to the same token and the mask takes the whole of it.
TEST_F(SelectionStore, LongNamesAreCutToWhatAMaskHolds) {
    const std::string name(100, 'n');
    const int16_t id =
        compile("save_selection mask_type 2 index 0 op 0 record_name_code 1 \"" + name + "\"\n");
    ASSERT_GE(id, 0);
    const std::string text = printed(id);
    EXPECT_EQ(text,
              "save_selection mask_type 2 index 0 op 0 record_name_code 1 \"" + name.substr(0, 63) + "\"\n");
    EXPECT_EQ(bytes_of(compile(text)), bytes_of(id));
    ASSERT_TRUE(play(id));
    ASSERT_EQ(masks_of(c).size(), 1u);
    EXPECT_EQ(masks_of(c)[0]->mask->name[0], 63);
    EXPECT_EQ(masks_of(c)[0]->name[0], 63);
}

// Tokens with bytes changed at random: each is refused or plays, never crashes, and one refused leaves
// the document as it was.
TEST_F(SelectionStore, DamagedTokensAreRefusedAndChangeNothing) {
    stored_mask(1);
    const char* texts[] = {"save_selection mask_type 2 index 1 op 1 record_name_code 1 \"abc\"\n",
                           "load_selection mask_type 2 index 1 op 2\n", "load_selection_from_layer op 1\n"};
    std::mt19937 random(36);
    // Every text is compiled before any damaged script is stored: a new script takes the id after them.
    std::vector<Bytes> goods;
    for (const char* text : texts) {
        const int16_t id = compile(text);
        ASSERT_GE(id, 0);
        goods.push_back(bytes_of(id));
    }
    int16_t next_id = 20000;
    for (size_t t = 0; t < goods.size(); ++t) {
        const char* text = texts[t];
        const Bytes& good = goods[t];
        for (int round = 0; round < 200; ++round) {
            Bytes bad = good;
            const int flips = 1 + int(random() % 3);
            for (int k = 0; k < flips; ++k)
                bad[size_t(random() % bad.size())] = static_cast<uint8_t>(random());
            if (random() % 4 == 0) bad.resize(1 + size_t(random() % bad.size()));
            const std::vector<uint32_t> pixels = plane(c);
            const size_t masks = masks_of(c).size();
            const int16_t damaged = next_id++;
            stored_scripts::store_raw(ref, damaged, bad);
            const bool played = play(damaged);
            if (!played) {
                EXPECT_EQ(plane(c), pixels) << text << " round " << round;
                EXPECT_EQ(masks_of(c).size(), masks) << text << " round " << round;
            }
            while (masks_of(c).size() > 1) {
                channel_entry* e = masks_of(c).back();
                mask_channel* m = e->mask;
                remove_channel_entry(c, e);
                free_mask_channel(c, m);
            }
            set_selection(c, selection_at);
        }
    }
}

// Select > Save Selection makes a new mask while the composite is current and saves into the current
// mask otherwise; Load Selection loads the current mask, or the newest while the composite is current.
TEST_F(SelectionStore, TheMenuItemsSaveAndLoadTheCurrentChannel) {
    save_selection_menu_command();
    ASSERT_EQ(masks_of(c).size(), 1u);
    mask_channel* saved = masks_of(c)[0]->mask;
    EXPECT_EQ(c->current_channel, get_channel_entry_at(c, 0));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(values(saved)[size_t(y * kWidth + x)], 255 - selection_at(x, y));
    const std::vector<uint32_t> pixels = plane(c);
    set_selection(c, mask_at);
    load_selection_menu_command();
    EXPECT_EQ(plane(c), pixels);
    EXPECT_EQ(c->selection_active, 1);
    // With the mask current, saving goes into it.
    set_current_channel(c, masks_of(c)[0]);
    set_selection(c, mask_at);
    save_selection_menu_command();
    EXPECT_EQ(masks_of(c).size(), 1u);
    EXPECT_EQ(values(saved)[1], 255 - mask_at(1, 0));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(values(saved)[1], 255 - selection_at(1, 0));
}

} // namespace
