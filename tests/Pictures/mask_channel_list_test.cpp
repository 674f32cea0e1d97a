// Mask channels and the channel list: new masks hidden, the 33rd refused, generated names,
// which channels show and what showing one hides, the display bytes, positions and numbers of entries,
// the list following its masks, and the channel menu.
#include <string>
#include <vector>

#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/select_mask.h"

using namespace pictest;

namespace {

class MaskChannelList : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        set_alerts_silenced(true);
        c = make_canvas(20, 30);
        current_canvas = c;
        composite = get_channel_entry_at(c, 0);
    }
    void TearDown() override {
        current_canvas = nullptr;
        dispose_layer(c);
        set_alerts_silenced(false);
    }
    channel_entry* canvas_mask() {
        mask_channel* m = new_mask_channel(c, c, nullptr);
        EXPECT_NE(m, nullptr);
        return new_channel_entry(c, c, channel_canvas_mask, m->name, m);
    }
    canvas* c = nullptr;
    channel_entry* composite = nullptr;
};

TEST_F(MaskChannelList, NewMasksAreHiddenNamedAndAtMostThirtyTwo) {
    for (int16_t width : {5, 8, 9}) {
        canvas_holder h(make_canvas(4, width));
        mask_channel* m = new_mask_channel(h.c, h.c, nullptr);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(slot_database(m->plane)->GetXTiles(), 1);
        EXPECT_EQ(m->active, 0) << "a new mask is hidden";
        EXPECT_EQ(m->view_masked, 0);
        EXPECT_EQ(uint16_t(m->value16), 0x8000);
        EXPECT_EQ(uint32_t(m->value32), 0xFFFF0000u);
    }
    // Generated names go on counting after a deletion.
    channel_entry* one = canvas_mask();
    channel_entry* two = canvas_mask();
    const std::string first = pstring_text(one->name), second = pstring_text(two->name);
    EXPECT_EQ(first.substr(first.size() - 2), " 1");
    EXPECT_EQ(second.substr(second.size() - 2), " 2");
    mask_channel* gone = one->mask;
    remove_channel_entry(c, one);
    free_mask_channel(c, gone);
    const std::string third = pstring_text(canvas_mask()->name);
    EXPECT_EQ(third.substr(third.size() - 2), " 3");
    while (count_mask_channels(c) < kMaxMaskChannels)
        ASSERT_NE(new_mask_channel(c, c, nullptr), nullptr);
    EXPECT_EQ(new_mask_channel(c, c, nullptr), nullptr);
    EXPECT_EQ(count_mask_channels(c), kMaxMaskChannels);
}

TEST_F(MaskChannelList, ShowingAndHidingChannels) {
    picture* layer = make_layer(10, 10, 0, 0);
    append(c, layer);
    c->current_layer = layer;
    ASSERT_TRUE(new_layer_mask(layer, Rect{0, 0, 10, 10}, 0));
    mask_channel* own = new_mask_channel(c, layer, nullptr);
    ASSERT_NE(own, nullptr);
    channel_entry* layer_mask = new_channel_entry(c, layer, channel_layer_mask, nullptr, nullptr);
    channel_entry* layer_own = new_channel_entry(c, layer, channel_layer_own_mask, own->name, own);
    channel_entry* a = canvas_mask();
    channel_entry* b = canvas_mask();
    // The order: composite, layer mask, the layer's masks, the canvas's masks.
    EXPECT_EQ(get_channel_entry_at(c, 1), layer_mask);
    EXPECT_EQ(get_channel_entry_at(c, 2), layer_own);
    EXPECT_EQ(get_channel_entry_at(c, 3), a);
    EXPECT_EQ(get_channel_entry_at(c, 5), nullptr);
    EXPECT_EQ(get_channel_entry(1, false), layer_mask);
    EXPECT_EQ(get_channel_entry(1, true), layer_own);
    EXPECT_EQ(get_channel_entry(0, false), nullptr);
    EXPECT_EQ(find_channel_entry_of_mask(b->mask), b);

    // Hiding the composite needs exactly one shown mask.
    EXPECT_EQ(set_channel_visible(c, composite, false), 0);
    EXPECT_EQ(c->mask_alone, 0);
    EXPECT_EQ(set_channel_visible(c, a, true), 1);
    EXPECT_EQ(c->channel_view, 1);
    EXPECT_EQ(c->masks_tinted, 1);
    set_channel_visible(c, composite, false);
    EXPECT_EQ(c->mask_alone, 1);
    EXPECT_FALSE(is_channel_visible(composite));
    EXPECT_EQ(c->masks_tinted, 0);
    // A second shown mask shows the composite again; a canvas mask hides no other.
    EXPECT_EQ(set_channel_visible(c, b, true), 2);
    EXPECT_EQ(c->mask_alone, 0);
    EXPECT_TRUE(is_channel_visible(a));
    EXPECT_EQ(set_channel_visible(c, composite, false), 2);
    EXPECT_EQ(c->mask_alone, 0);
    // Layer channels: showing one hides the other.
    set_channel_visible(c, layer_own, true);
    EXPECT_TRUE(is_channel_visible(layer_own));
    EXPECT_EQ(layer->channel_view, 1);
    set_channel_visible(c, layer_mask, true);
    EXPECT_TRUE(is_channel_visible(layer_mask));
    EXPECT_FALSE(is_channel_visible(layer_own));
    EXPECT_EQ(set_channel_visible(c, a, false), 2); // b and the layer mask
    set_channel_visible(c, b, false);
    set_channel_visible(c, layer_mask, false);
    EXPECT_EQ(update_mask_display_flags(), 0);
    EXPECT_EQ(c->channel_view + c->mask_alone + c->masks_tinted, 0);
    EXPECT_EQ(layer->channel_view, 0);

    // Choosing a hidden canvas mask shows it alone and makes it current.
    choose_channel(b, false);
    EXPECT_EQ(c->current_channel, b);
    EXPECT_TRUE(is_channel_visible(b));
    EXPECT_FALSE(is_channel_visible(composite));
    choose_channel(b, true);
    EXPECT_FALSE(is_channel_visible(b));
    EXPECT_TRUE(is_channel_visible(composite));
    c->current_layer = nullptr;
}

TEST_F(MaskChannelList, TheListFollowsItsMasks) {
    // Masks without entries (read from a file, put back by undo) get them; the current channel is kept.
    mask_channel* m1 = new_mask_channel(c, c, nullptr);
    mask_channel* m2 = new_mask_channel(c, c, nullptr);
    sync_channel_list();
    ASSERT_EQ(count_channel_entries(c), 3);
    EXPECT_EQ(get_channel_entry_at(c, 1)->mask, m1);
    EXPECT_EQ(get_channel_entry_at(c, 2)->mask, m2);
    set_current_channel(c, get_channel_entry_at(c, 2));
    list_remove(as_node(m1));
    sync_channel_list();
    ASSERT_EQ(count_channel_entries(c), 2);
    EXPECT_EQ(static_cast<channel_entry*>(c->current_channel)->mask, m2);
    list_insert_after(&c->masks, as_node(m1));
    sync_channel_list();
    ASSERT_EQ(count_channel_entries(c), 3);
    EXPECT_EQ(get_channel_entry_at(c, 1)->mask, m1);
    EXPECT_EQ(static_cast<channel_entry*>(c->current_channel)->mask, m2);
    // The only mask taken away and put back again.
    free_mask_channel(c, m2);
    list_remove(as_node(m1));
    sync_channel_list();
    EXPECT_EQ(count_channel_entries(c), 1);
    EXPECT_EQ(c->current_channel, composite);
    list_insert_after(&c->masks, as_node(m1));
    sync_channel_list();
    EXPECT_EQ(count_channel_entries(c), 2);
    // A current layer's layer mask joins the list, and goes with the layer.
    picture* layer = make_layer(10, 10, 0, 0);
    append(c, layer);
    ASSERT_TRUE(new_layer_mask(layer, Rect{0, 0, 10, 10}, 0));
    c->current_layer = layer;
    sync_channel_list();
    ASSERT_EQ(count_channel_entries(c), 3);
    EXPECT_EQ(get_channel_entry_at(c, 1)->kind, channel_layer_mask);
    c->current_layer = nullptr;
    sync_channel_list();
    EXPECT_EQ(count_channel_entries(c), 2);
}

TEST_F(MaskChannelList, TheChannelMenuListsEveryEntry) {
    canvas_mask();
    channel_entry* second = canvas_mask();
    set_current_channel(c, second);
    MenuHandle menu = create_menu(183, nullptr);
    ASSERT_NE(menu, nullptr);
    const unsigned char fixed[] = "\x03New";
    append_menu(menu, fixed);
    EXPECT_EQ(fill_channel_menu(menu), 3);
    ASSERT_EQ(count_menu_items(menu), 5); // the fixed item, a separator, three channels
    unsigned char text[256] = {};
    get_menu_item_text(menu, 5, text);
    EXPECT_EQ(pstring_text(text), pstring_text(second->name));
    free_menu(menu);
}

} // namespace
