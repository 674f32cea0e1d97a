// The Layers palette's operations recorded as a user does them: each one, done on a document while a
// recorder runs, leaves its one token, and the recording played on a second copy of the document leaves
// that copy's layers as the first one's. A refused grouping records nothing; an ungrouping records even
// when nothing was ungrouped; the drop-with-mask setting is recorded as its value.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Palettes/layer_command_recorders.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_drop_commands.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_stacking.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"

using namespace pictest;

namespace {

// A document: canvas children, bottom to top, A B G{C D} E (G closed), each pixel layer painted over part of
// its rectangle; B is current and selected.
struct document {
    canvas* c = nullptr;
    std::map<picture*, std::string> names;
    picture* layer(const std::string& name) const {
        for (const auto& [l, n] : names)
            if (n == name) return l;
        return nullptr;
    }
};

document make_document() {
    document d;
    d.c = make_canvas(64, 64);
    const struct {
        const char* name;
        int16_t h, v;
    } layers[] = {{"A", 0, 0}, {"B", 6, 4}, {"C", 12, 10}, {"D", 20, 16}, {"E", 30, 20}};
    std::map<std::string, picture*> made;
    for (const auto& l : layers) {
        picture* p = make_layer(20, 20, l.h, l.v);
        // Only the middle of each layer is covered (the top byte is the inverted coverage), so that a trim
        // has something to take away.
        paint(slot_database(p->image_plane), 20, 20,
              [](int x, int y) { return x >= 5 && x < 15 && y >= 5 && y < 15 ? 0x00102030u : 0xFF000000u; });
        d.names[p] = l.name;
        made[l.name] = p;
    }
    picture* g = make_group(false);
    d.names[g] = "G";
    append(d.c, made["A"]);
    append(d.c, made["B"]);
    append(d.c, g);
    append(g, made["C"]);
    append(g, made["D"]);
    append(d.c, made["E"]);
    made["B"]->selected = 1;
    set_current_layer(d.c, made["B"]);
    return d;
}

// The layer tree, bottom to top, with each layer's rectangle; groups with their children in braces.
std::string tree(const document& d, picture* owner = nullptr) {
    list_node* head = layer_children(owner ? owner : d.c);
    std::string out;
    for (list_node* n = head->next; n != head; n = n->next) {
        picture* l = as_picture(as_layer(n));
        auto it = d.names.find(l);
        out += it != d.names.end() ? it->second : std::string("new");
        if (l->kind == picture_kind_group) {
            out += "{" + tree(d, l) + "}";
        } else {
            out += "(" + std::to_string(l->bounds.top) + "," + std::to_string(l->bounds.left) + "," +
                   std::to_string(l->bounds.bottom) + "," + std::to_string(l->bounds.right) + ")";
        }
        out += ' ';
    }
    return out;
}

struct LayerRecorders : ::testing::Test, layer_scripts {
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        start("layer_recorders");
    }
    void TearDown() override {
        stop();
        current_canvas = nullptr;
        g_current_layer = nullptr;
        for (canvas* c : made)
            dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    document fresh() {
        document d = make_document();
        made.push_back(d.c);
        current_canvas = d.c;
        return d;
    }
    // The tokens the action left while a recorder ran.
    Bytes record(const std::function<void()>& action) {
        int16_t id = -1;
        script_session* recorder = start_recorder(&id);
        action();
        EXPECT_EQ(dispose_session(recorder), noErr);
        return bytes_of(id);
    }
    // Records the action on one document and plays the recording on a second copy: both end alike.
    void replays_alike(const std::function<void(document&)>& prepare, const std::function<void()>& action,
                       const Bytes& token) {
        document live = fresh();
        prepare(live);
        const std::string before = tree(live);
        int16_t id = -1;
        script_session* recorder = start_recorder(&id);
        action();
        EXPECT_EQ(dispose_session(recorder), noErr);
        const std::string after = tree(live);
        EXPECT_NE(after, before) << "the action changed the document";
        EXPECT_EQ(bytes_of(id), token);

        document copy = fresh();
        prepare(copy);
        EXPECT_EQ(tree(copy), before);
        EXPECT_TRUE(play(id));
        EXPECT_EQ(tree(copy), after);
    }
    std::vector<canvas*> made;
};

TEST_F(LayerRecorders, EachLayerActionRecordedReplaysToTheSameLayers) {
    auto current = [](const std::string& name) {
        return [name](document& d) {
            picture* l = d.layer(name);
            d.layer("B")->selected = 0;
            l->selected = 1;
            set_current_layer(d.c, l);
        };
    };
    auto also_selected = [](const std::string& current, const std::string& other) {
        return [current, other](document& d) {
            d.layer(other)->selected = 1;
            d.layer(current)->selected = 1;
            set_current_layer(d.c, d.layer(current));
        };
    };
    const struct {
        const char* what;
        std::function<void(document&)> prepare;
        std::function<void()> action;
        Bytes token;
    } rows[] = {
        {"forward one", current("A"), move_current_layer_forward_one, {0, 95, 0, 1, 0, 0, 0, 8}},
        {"backward one", current("E"), move_current_layer_backward_one, {0, 95, 0, 0, 0, 0, 0, 8}},
        {"to the front", current("A"), bring_current_layer_to_front, {0, 94, 0, 1, 0, 0, 0, 8}},
        {"to the back", current("E"), send_current_layer_to_back, {0, 94, 0, 0, 0, 0, 0, 8}},
        {"trim", current("B"), trim_current_layer, {0, 134, 0, 0, 0, 0, 0, 8}},
        {"drop", current("B"), [] { drop_current_layer(); }, {0, 89, 0, 0, 0, 0, 0, 8}},
        {"group", also_selected("B", "A"), group_layers_and_record, {0, 93, 0, 1, 0, 0, 0, 8}},
        {"ungroup", current("G"), ungroup_layers_and_record, {0, 93, 0, 0, 0, 0, 0, 8}},
        {"collapse", current("G"), collapse_current_group, {0, 136, 0, 0, 0, 0, 0, 8}},
        {"drop all", [](document&) {}, drop_all_and_record, {0, 100, 0, 0, 0, 0, 0, 8}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        replays_alike(r.prepare, r.action, r.token);
    }
}

TEST_F(LayerRecorders, ARefusedGroupingRecordsNothingAndAnUngroupingAlwaysRecords) {
    document d = fresh();
    // Nothing selected: no group is made.
    d.layer("B")->selected = 0;
    const std::string before = tree(d);
    EXPECT_TRUE(record(group_layers_and_record).empty());
    EXPECT_EQ(tree(d), before);
    // B is no group: nothing is ungrouped, yet the token is recorded.
    d.layer("B")->selected = 1;
    EXPECT_EQ(record(ungroup_layers_and_record), (Bytes{0, 93, 0, 0, 0, 0, 0, 8}));
    EXPECT_EQ(tree(d), before);
    // A locked layer refuses the drop of all: nothing to replay.
    d.layer("A")->flags |= layer_flag_locked;
    EXPECT_TRUE(record(drop_all_and_record).empty());
    EXPECT_EQ(tree(d), before);
}

TEST_F(LayerRecorders, TheDropWithMaskSettingIsStoredAndRecordedAsItsValue) {
    const uint8_t kept = drop_with_mask;
    const Bytes on = record([] { set_drop_with_mask(nullptr, 1); });
    EXPECT_EQ(drop_with_mask, 1);
    const Bytes off = record([] { toggle_drop_with_mask(); });
    EXPECT_EQ(drop_with_mask, 0);
    ASSERT_EQ(on.size(), off.size());
    ASSERT_FALSE(on.empty());
    EXPECT_NE(on, off);
    EXPECT_EQ(on[1], off[1]) << "one value slot";
    drop_with_mask = kept;
}

} // namespace
