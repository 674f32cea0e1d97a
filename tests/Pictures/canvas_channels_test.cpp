// The channel list of a canvas: the composite entry made with the canvas and after a rebuild, the order
// that new entries keep, the current channel, and entries freed with the canvas.
#include "pictures_test_support.h"

#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

using namespace pictest;

namespace {

// The list is a ring whose head is part of the canvas and is not an entry, so the walk stops when
// it meets the head again; an empty list gives an empty vector. The cast relies on the list node
// being at the start of channel_entry.
std::vector<channel_entry*> entries(canvas* c) {
    std::vector<channel_entry*> out;
    for (list_node* n = c->channels.next; n != &c->channels; n = n->next)
        out.push_back(reinterpret_cast<channel_entry*>(n));
    return out;
}

// Builds a Pascal string in buf, which needs room for the text and one length byte. The result is
// buf itself, so the next call with the same buffer overwrites the name.
unsigned char* pname(unsigned char* buf, const char* s) {
    buf[0] = static_cast<unsigned char>(std::strlen(s));
    std::memcpy(buf + 1, s, buf[0]);
    return buf;
}

// The name is compared with the string resource, not a literal, so the check holds for whatever
// text the resource has. A failed ASSERT here leaves this helper only; the calling test goes on.
void expect_composite_only(canvas* c) {
    const auto list = entries(c);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->kind, channel_composite);
    EXPECT_EQ(list[0]->selected, 1);
    EXPECT_EQ(c->current_channel, list[0]);
    unsigned char expected[256] = {};
    get_indexed_pstring(expected, kChannelNamesList, kCompositeChannelName);
    EXPECT_EQ(pstring_text(list[0]->name), pstring_text(expected));
}

class CanvasChannels : public ::testing::Test {
  protected:
    void SetUp() override { ensure_library(); }
    // Both globals are reset here because a failed ASSERT can leave a test before its own reset,
    // and a countdown still running would then fail an allocation in a later test.
    void TearDown() override {
        set_memory_fail_countdown(0);
        current_canvas = nullptr;
    }
};

TEST_F(CanvasChannels, NewCanvasHasTheCompositeEntryCurrent) {
    canvas_holder h(new_canvas(20, 30, nullptr, 0xffffffffu, false));
    ASSERT_NE(h.c, nullptr);
    expect_composite_only(h.c);
}

// Creation order is m1, m2, l1, l2, lm, and the list must read composite, lm, l1, l2, m1, m2. A
// layer mask precedes the layer's own masks, canvas masks come last, and entries of one kind stay
// in the order they were made.
TEST_F(CanvasChannels, EntriesKeepTheirOrderWhateverTheOrderOfCreation) {
    canvas_holder h(new_canvas(20, 30, nullptr, 0xffffffffu, false));
    canvas* c = h.c;
    picture* layer = make_layer(10, 10, 0, 0);
    append(c, layer);
    unsigned char n[64];
    // Canvas masks, then masks of the layer, then its layer mask: each finds its own place.
    channel_entry* m1 = new_channel_entry(c, c, channel_canvas_mask, pname(n, "m1"), nullptr);
    channel_entry* m2 = new_channel_entry(c, c, channel_canvas_mask, pname(n, "m2"), nullptr);
    channel_entry* l1 = new_channel_entry(c, layer, channel_layer_own_mask, pname(n, "l1"), nullptr);
    channel_entry* l2 = new_channel_entry(c, layer, channel_layer_own_mask, pname(n, "l2"), nullptr);
    channel_entry* lm = new_channel_entry(c, layer, channel_layer_mask, nullptr, nullptr);
    ASSERT_TRUE(m1 && m2 && l1 && l2 && lm);
    const auto list = entries(c);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0]->kind, channel_composite);
    EXPECT_EQ(list[1], lm);
    EXPECT_EQ(list[2], l1);
    EXPECT_EQ(list[3], l2);
    EXPECT_EQ(list[4], m1);
    EXPECT_EQ(list[5], m2);
    EXPECT_EQ(lm->layer, layer);
    EXPECT_EQ(l1->layer, layer);
    // The canvas was passed as the owner of m1, but an entry for a canvas mask stores no layer.
    EXPECT_EQ(m1->layer, nullptr);
    EXPECT_EQ(count_channel_entries(c), 6);
}

TEST_F(CanvasChannels, RefusedKindsAndMemoryGiveNoEntry) {
    canvas_holder h(new_canvas(20, 30, nullptr, 0xffffffffu, false));
    const int16_t refused[] = {-1, channel_transparency, channel_layer_mask + 1};
    for (int16_t kind : refused)
        EXPECT_EQ(new_channel_entry(h.c, h.c, kind, nullptr, nullptr), nullptr) << kind;
    // A countdown of 1 refuses the very next allocation and 0 turns refusal off. The count of 1
    // afterwards shows that no failed attempt left an entry linked in the list.
    set_memory_fail_countdown(1);
    EXPECT_EQ(new_channel_entry(h.c, h.c, channel_canvas_mask, nullptr, nullptr), nullptr);
    set_memory_fail_countdown(0);
    EXPECT_EQ(count_channel_entries(h.c), 1);
}

TEST_F(CanvasChannels, GeneratedNamesCountUpAndNeverReuse) {
    canvas_holder h(new_canvas(20, 30, nullptr, 0xffffffffu, false));
    canvas* c = h.c;
    EXPECT_EQ(c->next_mask_number, 1);
    channel_entry* a = new_channel_entry(c, c, channel_canvas_mask, nullptr, nullptr);
    // Removing the entry does not give its number back: a used 1, b gets 2, and the counter stands
    // at 3.
    remove_channel_entry(c, a);
    channel_entry* b = new_channel_entry(c, c, channel_canvas_mask, nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    const std::string name = pstring_text(b->name);
    EXPECT_EQ(name.substr(name.size() - 2), " 2");
    EXPECT_EQ(c->next_mask_number, 3);
    // A name longer than the entry holds is cut, not written past it.
    unsigned char longname[256];
    longname[0] = 200;
    std::memset(longname + 1, 'x', 200);
    channel_entry* cut = new_channel_entry(c, c, channel_canvas_mask, longname, nullptr);
    ASSERT_NE(cut, nullptr);
    // The first byte is the length, so the 200 characters were cut to 67.
    EXPECT_EQ(cut->name[0], 67);
}

// Removing the current entry passes the role to the next entry or, at the end of the list, to the
// previous one. Setting null is allowed and leaves no entry current or selected.
TEST_F(CanvasChannels, OnlyTheCurrentEntryIsSelectedAndRemovalHandsItOn) {
    canvas_holder h(new_canvas(20, 30, nullptr, 0xffffffffu, false));
    canvas* c = h.c;
    channel_entry* composite = entries(c)[0];
    channel_entry* m1 = new_channel_entry(c, c, channel_canvas_mask, nullptr, nullptr);
    channel_entry* m2 = new_channel_entry(c, c, channel_canvas_mask, nullptr, nullptr);
    set_current_channel(c, m1);
    EXPECT_EQ(composite->selected + m1->selected + m2->selected, 1);
    EXPECT_EQ(m1->selected, 1);
    remove_channel_entry(c, m1); // the next entry takes over
    EXPECT_EQ(c->current_channel, m2);
    EXPECT_EQ(m2->selected, 1);
    remove_channel_entry(c, m2); // the last one: its previous entry takes over
    EXPECT_EQ(c->current_channel, composite);
    set_current_channel(c, nullptr);
    EXPECT_EQ(c->current_channel, nullptr);
    EXPECT_EQ(composite->selected, 0);
}

// Without clearing, three entries remain: the composite and the two canvas masks added below. The
// row with height 25 does not ask for a clear but gets one, because a changed size drops the old
// channels anyway.
TEST_F(CanvasChannels, RebuildWithClearLeavesOnlyACurrentComposite) {
    struct row {
        int16_t height, width;
        bool clear;
        size_t entries_after;
    } rows[] = {{20, 30, false, 3}, {20, 30, true, 1}, {25, 30, false, 1}};
    for (const auto& r : rows) {
        canvas_holder h(new_canvas(20, 30, nullptr, 0xffffffffu, false));
        current_canvas = h.c;
        // This gives the masks list something to lose, so the later check for an empty list means
        // something. It adds no channel entry by itself, which is why the unclear row counts three
        // and not four.
        ASSERT_NE(new_mask_channel(h.c, h.c, nullptr), nullptr);
        channel_entry* m = new_channel_entry(h.c, h.c, channel_canvas_mask, nullptr, nullptr);
        ASSERT_NE(new_channel_entry(h.c, h.c, channel_canvas_mask, nullptr, nullptr), nullptr);
        set_current_channel(h.c, m);
        ASSERT_EQ(rebuild_current_canvas(r.height, r.width, nullptr, r.clear), h.c);
        EXPECT_EQ(entries(h.c).size(), r.entries_after) << r.height << " " << r.clear;
        if (r.entries_after == 1) {
            expect_composite_only(h.c);
            EXPECT_TRUE(list_is_empty(&h.c->masks));
        } else {
            EXPECT_EQ(h.c->current_channel, m);
        }
        current_canvas = nullptr;
    }
}

// Round k refuses the k-th allocation, so the failure moves one step deeper into new_canvas each
// time. A null result is a valid outcome; a canvas without its composite entry is not.
TEST_F(CanvasChannels, CanvasRefusedMemoryAnywhereIsEitherWholeOrNotHandedOut) {
    // Refusing each allocation in turn: a canvas that is handed out always has its composite entry.
    int made = 0;
    for (int32_t k = 1; k <= 40; ++k) {
        set_memory_fail_countdown(k);
        canvas* c = new_canvas(20, 30, nullptr, 0xffffffffu, false);
        // Refusal is turned off before the result is looked at, so the checks and the disposal run
        // with normal memory.
        set_memory_fail_countdown(0);
        if (c == nullptr) continue;
        ++made;
        canvas_holder h(c);
        expect_composite_only(c);
    }
    // Without this the test would pass even if each round had returned null.
    EXPECT_GT(made, 0);
}

} // namespace
