// One enable rule per command, read by both roads: the rule table's rows name real commands and GUIDs,
// and in every representative state of the program the GUID road (a GUID command's state procedure on a
// menu item) and the named road (a registered item carrying the command's name, after a refresh) give each
// command on both roads the same enabled state and mark. Pinned verdicts for the commands whose two roads
// used to differ, and the states in which the GUID road's own procedures still read what no group answers.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Brushes/brush_commands.h"
#include "Brushes/brush_library.h"
#include "Brushes/clone_state.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "CommandRegistry/menu_refresh.h"
#include "Commands/command_rules.h"
#include "Commands/menu_item_states.h"
#include "Controls/command_names.h"
#include "DocumentWindows/tracing_paper.h"
#include "Scripts/playback_state.h"
#include "Platform/Tollix/tollix_string.h"
#include "Selections/channel_entry.h"
#include "bare_document.h"
#include "command_test_support.h"
#include "support/saved_globals.h"
#include "support/shipped_library.h"

namespace {

using namespace commandtest;

struct verdict {
    bool enabled;
    bool marked;
    bool operator==(const verdict&) const = default;
};

std::ostream& operator<<(std::ostream& out, const verdict& v) {
    return out << (v.enabled ? "enabled" : "disabled") << (v.marked ? ", marked" : "");
}

// The states the verdicts are compared in: each builds its document (none for the first) and sets the
// program's flags.
struct program_state {
    const char* what;
    std::function<canvas*(bare_document&)> make;
    bool modal = false;
    bool script_playing = false;
};

canvas* with_current(bare_document& doc, layer_header* layer) {
    doc.get()->current_layer = static_cast<picture*>(layer);
    return doc.get();
}

canvas* pixel_layer_current(bare_document& doc) {
    doc.add(picture_kind_pixel, false);
    return with_current(doc, doc.add(picture_kind_pixel, true));
}

const program_state kStates[] = {
    {"no document", [](bare_document&) -> canvas* { return nullptr; }},
    {"a document with its canvas only", [](bare_document& doc) { return doc.get(); }},
    {"a pixel layer current", pixel_layer_current},
    {"a group current",
     [](bare_document& doc) {
         picture* group = doc.add(picture_kind_group, true);
         doc.add(picture_kind_pixel, false, 0, group);
         return with_current(doc, group);
     }},
    {"a shape layer current", [](bare_document& doc) { return with_current(doc, doc.add_shape(true)); }},
    {"a mask channel current",
     [](bare_document& doc) {
         static channel_entry mask{nullptr, nullptr, channel_canvas_mask, nullptr};
         mask.selected = 1;
         doc.get()->current_channel = &mask;
         return pixel_layer_current(doc);
     }},
    {"a rectangular selection",
     [](bare_document& doc) {
         doc.get()->selection_active = 1;
         doc.get()->selection_is_rect = 1;
         return pixel_layer_current(doc);
     }},
    {"a modal dialog open", pixel_layer_current, true},
    {"a script playing", pixel_layer_current, false, true},
};

constexpr int16_t kGuidMenuId = 4810;
constexpr int16_t kFirstNamedMenuId = 4811;
constexpr int kItemsPerNamedMenu = 50;

class CommandRules : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        kept_.keep(current_canvas, playing, clone_source, tracing_paper_on, current_tool_kind);
        current_canvas = nullptr;
        ASSERT_NO_FATAL_FAILURE(give_the_variant_a_file());
        guid_menu_ = make_menu(kGuidMenuId, {"Old"});
        // The shortcut manager knows every command, as the program's command-bar file makes it.
        for (const guid_command_entry& entry : guid_command_table().Entries())
            known_command(entry.guid);
        // Every named command as an item of a registered menu, which links it to the groups of its rule.
        std::vector<std::string> names;
        for (const command_rule& rule : command_rules())
            if (rule.name) names.push_back(rule.name);
        for (size_t first = 0; first < names.size(); first += kItemsPerNamedMenu) {
            const int16_t id = static_cast<int16_t>(kFirstNamedMenuId + first / kItemsPerNamedMenu);
            MenuHandle menu = make_menu(id, {});
            for (size_t i = first; i < names.size() && i < first + kItemsPerNamedMenu; ++i) {
                unsigned char placeholder[] = {1, 'x'};
                append_menu(menu, placeholder);
                const std::string text = "x|" + names[i];
                Str255 p{};
                p[0] = static_cast<unsigned char>(text.size());
                std::copy(text.begin(), text.end(), p + 1);
                const int16_t item = count_menu_items(menu);
                set_menu_item_text(menu, item, p);
                named_items_[names[i]] = {menu, item};
            }
            build_menu_item_table(menu);
        }
    }
    void TearDown() override {
        g_app.menus_modal = 0;
        library_.tear_down();
        kept_.put_back();
        CommandTest::TearDown();
    }

    // The current variant is a shipped one that the user saved, which gives it a variant file of its own:
    // only the GUID road asks whether it has one (delete_variant_state).
    void give_the_variant_a_file() {
        ASSERT_NO_FATAL_FAILURE(library_.set_up());
        const auto set_name = [](uint8_t* out, const std::string& name) {
            out[0] = static_cast<uint8_t>(name.size());
            std::copy(name.begin(), name.end(), out + 1);
        };
        set_name(brush_library_state.library_name, "Gessary Brushes");
        set_name(brush_library_state.category_name, "Blenders");
        set_name(brush_library_state.variant_name, "Soft Blender");
        ASSERT_TRUE(variant_file_missing()) << "the shipped file is the program's";
        TQXString1023 saved;
        ASSERT_TRUE(variant_file_path(brush_library_state.library_name, brush_library_state.category_name,
                                      brush_library_state.variant_name, saved, kUserRoot));
        const std::filesystem::path file(saved.StrGet());
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "<brush/>";
        ASSERT_FALSE(variant_file_missing());
    }
    // The state procedure of the GUID command on an enabled, unmarked item.
    verdict guid_verdict(const std::string& guid) {
        enable_menu_item(guid_menu_, 1);
        check_menu_item(guid_menu_, 1, 0);
        menu_item_record record{1, kGuidMenuId, 1, command_item_reference(known_command(guid))};
        update_command_by_guid(&record);
        return {is_menu_item_enabled(guid_menu_, 1), get_menu_item_mark(guid_menu_, 1) != 0};
    }
    // Every named item unmarked, then the refresh that runs after every named command.
    void refresh_named_items() {
        for (const auto& [name, at] : named_items_)
            check_menu_item(at.menu, at.item, 0);
        refresh_all_commands();
    }
    verdict named_verdict(const std::string& name) const {
        const auto& at = named_items_.at(name);
        return {is_menu_item_enabled(at.menu, at.item), get_menu_item_mark(at.menu, at.item) != 0};
    }
    struct item_at {
        MenuHandle menu;
        int16_t item;
    };
    std::map<std::string, item_at> named_items_;
    MenuHandle guid_menu_ = nullptr;
    shipped_library library_;
    ScopedGuidCommandTable program_table_{&guid_command_table()};
    saved_globals kept_;
};

// The name of the command a GUID command is the twin of, when that command has a named rule.
const char* named_twin(const guid_command_entry& entry) {
    if (entry.command_id < 0 || entry.command_id > kLastCommandId) return nullptr;
    const command_rule* rule = command_rule_of_id(static_cast<int16_t>(entry.command_id));
    return rule ? rule->name : nullptr;
}

// A document whose clone source another picture of its size is, so that tracing paper can show it.
canvas* with_clone_source(bare_document& doc, picture& source, uint8_t tracing_paper) {
    source.width = doc.get()->width;
    source.height = doc.get()->height;
    clone_source = &source;
    tracing_paper_on = tracing_paper;
    return doc.get();
}

bool has_enabling_part(const command_rule& rule) {
    for (const rule_part& part : rule.parts.part)
        if (part.kind == rule_part_kind::needs || part.kind == rule_part_kind::barred ||
            part.kind == rule_part_kind::is_one)
            return true;
    return false;
}

} // namespace

TEST(CommandRuleTable, RowsNameRealCommandsAndTheGuidCommandsThatReadThem) {
    std::set<int16_t> ids;
    std::set<std::string> guids;
    int named = 0;
    for (const command_rule& rule : command_rules()) {
        const std::string what = rule.name ? rule.name : rule.guid ? rule.guid : "?";
        SCOPED_TRACE(what);
        ASSERT_TRUE(rule.name || rule.guid);
        int16_t id = -1;
        if (rule.name) {
            ++named;
            id = find_command_id(rule.name);
            ASSERT_GE(id, 0) << "no command name";
            EXPECT_TRUE(ids.insert(id).second) << "a second rule for the command";
            EXPECT_EQ(command_rule_of_id(id), &rule);
            EXPECT_GE(rule.main_group, 0);
            EXPECT_LT(rule.main_group, kCommandGroupCount);
        }
        for (const char* guid : {rule.guid, rule.second_guid}) {
            if (!guid) continue;
            EXPECT_TRUE(guids.insert(guid).second) << guid << " in two rules";
            EXPECT_EQ(command_rule_of_guid(guid), &rule);
            const guid_command_entry* entry = guid_command_table().Find(guid);
            ASSERT_NE(entry, nullptr) << guid;
            // A GUID command reads the rule of its named twin, not another command's.
            if (rule.name) {
                EXPECT_EQ(entry->command_id, id) << guid;
            }
        }
        for (const rule_part& part : rule.parts.part) {
            if (part.kind == rule_part_kind::end) break;
            EXPECT_GE(part.group, 0);
            EXPECT_LT(part.group, kCommandGroupCount);
            // A part no link can carry belongs to the GUID road alone.
            if (part.kind == rule_part_kind::is_one) {
                EXPECT_EQ(rule.name, nullptr);
            }
        }
    }
    EXPECT_EQ(named, 276);
    // Every GUID command whose state is its rule has one.
    for (const guid_command_entry& entry : guid_command_table().Entries()) {
        if (entry.state == condition_rule_state || entry.state == float_selection_state ||
            entry.state == clear_state || entry.state == delete_variant_state) {
            EXPECT_NE(command_rule_of_guid(entry.guid), nullptr) << entry.guid;
        }
    }
}

TEST_F(CommandRules, BothRoadsGiveEveryCommandTheSameVerdictInEveryState) {
    // The commands on both roads: GUID commands whose named twin has a rule.
    std::vector<const guid_command_entry*> both;
    for (const guid_command_entry& entry : guid_command_table().Entries())
        if (named_twin(entry)) both.push_back(&entry);
    EXPECT_EQ(both.size(), 241u);
    // The Last Effect items of the named road follow the item of the effect they repeat
    // (refresh_last_effect_items); that of the GUID road runs the effect's own procedure.
    const std::map<std::string, std::string> follows = {
        {kGuidEffectsLastEffect, last_effect_guid()}, {kGuidEffects2ndLastEffect, second_last_effect_guid()}};
    for (const program_state& state : kStates) {
        SCOPED_TRACE(state.what);
        bare_document doc;
        current_canvas = state.make(doc);
        playing = state.script_playing ? 1 : 0;
        refresh_named_items();
        g_app.menus_modal = state.modal ? 1 : 0;
        for (const guid_command_entry* entry : both) {
            std::string guid = entry->guid;
            const auto effect = follows.find(guid);
            if (effect != follows.end()) guid = effect->second;
            const char* name = named_twin(*guid_command_table().Find(guid));
            ASSERT_NE(name, nullptr) << guid;
            SCOPED_TRACE(name);
            verdict expected = named_verdict(name);
            // While a modal dialog holds the menus the named road is not refreshed, and the GUID road's
            // default frame disables the item: only a rule that applies then too goes on, and only its
            // enabling parts enable the item again.
            const command_rule* rule = command_rule_of_guid(guid);
            if (state.modal && !(rule && (rule->flags & kAlsoWhileModal))) expected = {false, false};
            if (state.modal && rule && !has_enabling_part(*rule)) expected.enabled = false;
            EXPECT_EQ(guid_verdict(entry->guid), expected);
        }
        g_app.menus_modal = 0;
        current_canvas = nullptr;
    }
}

// Commands whose two roads used to read different rules: the verdict both give now.
TEST_F(CommandRules, PinnedVerdictsOfTheRulesMadeOne) {
    picture source{};
    struct row {
        const char* what;
        const char* name;
        const char* guid;
        std::function<canvas*(bare_document&)> make;
        verdict expected;
    };
    const row rows[] = {
        {"Undo needs a document",
         "Undo",
         kGuidEditUndo,
         [](bare_document&) -> canvas* { return nullptr; },
         {false, false}},
        {"Make Nozzle From Group needs a group",
         "Make Nozzle From Group",
         kGuidNozzlesMakeNozzleFromGroup,
         pixel_layer_current,
         {false, false}},
        {"Make Nozzle From Group with a group",
         "Make Nozzle From Group",
         kGuidNozzlesMakeNozzleFromGroup,
         kStates[3].make,
         {true, false}},
        {"Check Out Pattern makes a document of its own",
         "Check Out Pattern",
         kGuidPatternsCheckOutPattern,
         [](bare_document&) -> canvas* { return nullptr; },
         {true, false}},
        {"Make Fractal Pattern makes a document of its own",
         "Make Fractal Pattern",
         kGuidPatternsMakeFractalPattern,
         [](bare_document&) -> canvas* { return nullptr; },
         {true, false}},
        {"Set Shape Attributes waits for a shape to work on",
         "Set Shape Attributes",
         kGuidShapesSetShapeAttributes,
         [](bare_document&) -> canvas* { return nullptr; },
         {false, false}},
        {"Define Pattern marked while the document wraps around",
         "Define Pattern",
         kGuidPatternsDefinePattern,
         [](bare_document& doc) {
             doc.get()->wrap_on = 1;
             return doc.get();
         },
         {true, true}},
        {"Tracing Paper without a usable clone source",
         "Tracing Paper",
         kGuidCanvasTracingPaperCanvas,
         pixel_layer_current,
         {false, false}},
        {"Tracing Paper shown",
         "Tracing Paper",
         kGuidCanvasTracingPaperCanvas,
         [&](bare_document& doc) { return with_clone_source(doc, source, 1); },
         {true, true}},
        {"Canvas Toggle Tracing Paper can turn tracing paper on",
         "Canvas Toggle Tracing Paper",
         kGuidCanvasTracingPaper,
         [&](bare_document& doc) { return with_clone_source(doc, source, 0); },
         {true, false}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        bare_document doc;
        clone_source = nullptr;
        tracing_paper_on = 0;
        current_canvas = r.make(doc);
        refresh_named_items();
        EXPECT_EQ(named_verdict(r.name), r.expected) << "named road";
        EXPECT_EQ(guid_verdict(r.guid), r.expected) << "GUID road";
    }
    current_canvas = nullptr;
}

// What the named road's links cannot read stays with the GUID road's own procedures: the kind of the
// current layer under a selection to float, and whether the current variant has a file of its own.
TEST_F(CommandRules, WhatNoGroupAnswersIsAskedByTheGuidRoadAlone) {
    bare_document doc;
    doc.get()->selection_active = 1;
    doc.get()->selection_is_rect = 1;
    doc.get()->current_layer = doc.add(picture_kind_water_color, true);
    current_canvas = doc.get();
    refresh_named_items();
    for (const auto& [name, guid] :
         {std::pair{"Float", kGuidSelectFloat},
          std::pair{"New Swatch Set from Selection", kGuidColorSetsMakeSelectionColorSet}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(named_verdict(name), (verdict{true, false}));
        EXPECT_EQ(guid_verdict(guid), (verdict{false, false}));
    }
    brush_library_state.variant_name[0] = 0;
    refresh_named_items();
    EXPECT_EQ(named_verdict("Delete Variant"), (verdict{true, false}));
    EXPECT_EQ(guid_verdict(kGuidBrushesDeleteVariant), (verdict{false, false}));
    current_canvas = nullptr;
}
