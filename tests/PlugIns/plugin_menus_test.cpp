// The plug-in menus and what their items run: the filter plug-ins as a submenu of the menu the shell
// gives, each item running its plug-in through the menu registry; the plug-in layer menu's message; the
// refusal while a networked session is open; the messages that name a plug-in not loaded.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "CommandRegistry/menu_registry.h"
#include "Network/network_script_streams.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/plugin_floater_menu.h"
#include "PlugIns/plugin_invocation.h"
#include "PlugIns/plugin_menus.h"
#include "PlugIns/plugin_startup.h"
#include "PlugIns/suite_plugins.h"
#include "support/dialog_fixture.h"

namespace {

// Every module of these tests logs into one list: which plug-in got which selector.
std::vector<std::string> g_calls;
// Entry point shared by the test plug-ins; the plug-in is found through the reference in the
// message header, with which every message starts. Names are Pascal strings, the length in byte 0
// and the text from byte 1, so a call is logged as "Glow: Plugin Floater Menu Hit". It returns 0,
// which the tests expect back as success.
int32_t log_entry(const char* selector, void* message) {
    auto* header = static_cast<suite_message*>(message);
    auto* plugin = static_cast<suite_plugin*>(header->plugin_reference);
    std::string call =
        std::string(reinterpret_cast<char*>(plugin->name + 1), plugin->name[0]) + ": " + selector;
    // The two reserved words must arrive null; if not, the suffix makes the comparison of the log
    // in the tests fail.
    if (std::strcmp(selector, kSelectorFilterGo) == 0) {
        const auto* filter = static_cast<plugin_filter_message*>(message);
        if (filter->reserved[0] != nullptr || filter->reserved[1] != nullptr) call += " (words not cleared)";
    }
    if (std::strcmp(selector, kSelectorSettingsChanged) == 0)
        call += " " + std::to_string(static_cast<settings_changed_message*>(message)->flags);
    g_calls.push_back(call);
    return 0;
}

// The host's calls of its own, left out of the logs compared.
std::vector<std::string> runs() {
    std::vector<std::string> out;
    for (const std::string& c : g_calls)
        if (c.find(kSelectorReload) == std::string::npos && c.find(kSelectorUnload) == std::string::npos)
            out.push_back(c);
    return out;
}

class PluginMenus : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        open_program_resources();
        init_menu_registry();
        ASSERT_TRUE(register_plugin_module("menu test module", log_entry));
        g_calls.clear();
        // The literal is split because a hex escape takes in every hex digit that follows:
        // unsplit, the length byte would run on through "Effec". The S, L and N that follow the
        // other lengths are no hex digits.
        static const uint8_t kEffects[] = "\x07"
                                          "Effects";
        parent_ = create_menu(200, kEffects);
        static const uint8_t kItem[] = "\x0bSome Effect";
        // One item to begin with, so a count of 1 later means that nothing was added, and 3 that a
        // line and a submenu item were.
        append_menu(parent_, kItem);
    }
    void TearDown() override {
        // The menus go before the plug-ins their items stand for, and the module after the
        // plug-ins made from it. The loop ends because disposing the first plug-in takes it off
        // the list.
        free_plugin_menus();
        while (suite_plugin* plugin = nth_suite_plugin(1))
            dispose_suite_plugin(plugin);
        free_menu(parent_);
        unregister_plugin_module("menu test module");
        network_script_state.in_session = 0;
        init_menu_registry();
        DialogFixture::TearDown();
    }
    // The kind is set before the plug-in is added, and a layer plug-in is also entered as one,
    // which is what the layer menu and invoke_plugin_floater count through. The caller does not
    // free the result: TearDown disposes whatever is on the list.
    suite_plugin* add(const char* name, int16_t kind, const char* menu_text = nullptr) {
        suite_plugin* plugin = new_suite_plugin("menu test module", name, menu_text ? menu_text : name);
        EXPECT_NE(plugin, nullptr);
        plugin->kind = kind;
        add_suite_plugin(plugin);
        if (kind == kLayerPluginKind) add_layer_plugin(plugin);
        return plugin;
    }
    static std::string text_of(MenuHandle menu, int16_t item) {
        Str255 text{};
        get_menu_item_text(menu, item, text);
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    }
    MenuHandle parent_ = nullptr;
};

TEST_F(PluginMenus, TheFilterPlugInsAreASubmenuWhoseItemsRunThem) {
    add("Colour", kColorPluginKind);
    add("Ripple", kFilterPluginKind, "Ripple...");
    add("Layer", kLayerPluginKind);
    // In the Menu Manager's item markup '(' disables an item, ';' ends it and '/' gives it a key,
    // so reading this text as markup would change the count of 2, the text or the enabled state
    // checked below.
    add("Odd", kFilterPluginKind, "(Odd;-/X");
    build_plugin_menus(parent_);

    MenuHandle filters = get_menu_by_id(kPluginFilterMenuId);
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(last_plugin_menu_id, kPluginFilterMenuId);
    ASSERT_EQ(count_menu_items(filters), 2) << "the filters alone, in list order";
    EXPECT_EQ(text_of(filters, 1), "Ripple...");
    EXPECT_EQ(text_of(filters, 2), "(Odd;-/X") << "a plug-in's text is no menu markup";
    EXPECT_TRUE(is_menu_item_enabled(filters, 2));
    // The parent ends with a line and the item opening the filters.
    ASSERT_EQ(count_menu_items(parent_), 3);
    EXPECT_TRUE(is_menu_item_separator(parent_, 2));
    EXPECT_EQ(text_of(parent_, 3), "Plug-in Filters");
    EXPECT_EQ(get_menu_item_submenu(parent_, 3), filters);

    // Each item's command is "Invoke AI Filter Plugin", which runs the item's plug-in.
    registered_menu* entry = find_registered_menu(kPluginFilterMenuId);
    ASSERT_NE(entry, nullptr);
    for (int16_t item : {1, 2}) {
        item_name_record* record = registered_item_name(entry, item);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(record->command_name + 1), record->command_name[0]),
                  "Invoke AI Filter Plugin");
    }
    EXPECT_EQ(plugin_of_menu_item(kPluginFilterMenuId, 3), nullptr);
    EXPECT_EQ(plugin_of_menu_item(kPluginFilterMenuId + 1, 1), nullptr);

    // Here the item comes before the menu, the reverse of plugin_of_menu_item. Items 2 and 1 run
    // Odd and then Ripple; item 3 and the unknown menu 61 run nothing, so two calls are logged.
    invoke_ai_filter_plugin(2, kPluginFilterMenuId);
    invoke_ai_filter_plugin(1, kPluginFilterMenuId);
    invoke_ai_filter_plugin(3, kPluginFilterMenuId);
    invoke_ai_filter_plugin(1, 61);
    EXPECT_EQ(runs(), (std::vector<std::string>{"Odd: Plugin Filter Go", "Ripple: Plugin Filter Go"}));

    set_plugin_menus_enabled(false);
    EXPECT_FALSE(is_menu_item_enabled(filters, 1));
    set_plugin_menus_enabled(true);
    EXPECT_TRUE(is_menu_item_enabled(filters, 1));
    // A second build finds the menus in place and adds no further line or item to the parent.
    build_plugin_menus(parent_);
    EXPECT_EQ(count_menu_items(parent_), 3) << "built once";
}

TEST_F(PluginMenus, WithoutFilterPlugInsThereIsNoMenu) {
    add("Colour", kColorPluginKind);
    add("Layer", kLayerPluginKind);
    build_plugin_menus(parent_);
    EXPECT_EQ(get_menu_by_id(kPluginFilterMenuId), nullptr);
    EXPECT_EQ(find_registered_menu(kPluginFilterMenuId), nullptr);
    EXPECT_EQ(count_menu_items(parent_), 1);
    // One below the first id, so the range of plug-in menu ids is empty.
    EXPECT_EQ(last_plugin_menu_id, kFirstPluginMenuId - 1);
}

// Filters a 'PIPL' gives a category are grouped in that category's menu, hanging from the filter menu
// after the filters without one; each item runs its own plug-in.
TEST_F(PluginMenus, FiltersOfACategoryAreItsMenuUnderTheFilters) {
    // The category is filled in after the plug-in is on the list, which is early enough because
    // build_plugin_menus reads it later. An empty one leaves the filter in the main filter menu.
    auto filter = [&](const char* name, const char* category) {
        suite_plugin* plugin = add(name, kFilterPluginKind);
        set_pstring(plugin->category, category, sizeof plugin->category);
    };
    filter("Blur", "Soft");
    filter("Ripple", "");
    filter("Edge", "Lines");
    filter("Smear", "Soft");
    build_plugin_menus(parent_);
    // Categories get their ids in the order they first appear in the list: Blur brings Soft and
    // Edge brings Lines, while Smear joins the Soft menu already there.
    const int16_t soft = kFirstCategoryMenuId, lines = kFirstCategoryMenuId + 1;
    EXPECT_EQ(last_plugin_menu_id, lines);
    struct menu_case {
        int16_t id;
        std::vector<std::string> items;
    } menus[] = {
        {kPluginFilterMenuId, {"Ripple", "Soft", "Lines"}},
        {soft, {"Blur", "Smear"}},
        {lines, {"Edge"}},
    };
    for (const menu_case& m : menus) {
        SCOPED_TRACE(m.id);
        MenuHandle menu = get_menu_by_id(m.id);
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> items;
        for (int16_t i = 1; i <= count_menu_items(menu); ++i)
            items.push_back(text_of(menu, i));
        EXPECT_EQ(items, m.items);
    }
    MenuHandle filters = get_menu_by_id(kPluginFilterMenuId);
    EXPECT_EQ(get_menu_item_submenu(filters, 2), get_menu_by_id(soft));
    EXPECT_EQ(get_menu_item_submenu(filters, 3), get_menu_by_id(lines));
    EXPECT_EQ(plugin_of_menu_item(kPluginFilterMenuId, 2), nullptr) << "an item opening a category";
    EXPECT_EQ(plugin_of_menu_item(soft, 3), nullptr);
    // Item numbers count within their own menu: item 2 of Soft is Smear, the fourth plug-in in the
    // list.
    invoke_ai_filter_plugin(2, soft);
    invoke_ai_filter_plugin(1, lines);
    invoke_ai_filter_plugin(1, kPluginFilterMenuId);
    EXPECT_EQ(runs(), (std::vector<std::string>{"Smear: Plugin Filter Go", "Edge: Plugin Filter Go",
                                                "Ripple: Plugin Filter Go"}));
    set_plugin_menus_enabled(false);
    EXPECT_FALSE(is_menu_item_enabled(get_menu_by_id(soft), 1)) << "category menus are plug-in menus";
    set_plugin_menus_enabled(true);
}

// The plug-in layer plug-ins are the Layers menu's "Plug-in Layers": choosing the n-th tells the n-th;
// in a networked session none is told.
TEST_F(PluginMenus, ThePlugInLayersMenuTellsTheChosenPlugIn) {
    // The filter stands first in the plug-in list but is not counted in this menu: Ink is item 1
    // and Glow item 2.
    add("Filter", kFilterPluginKind);
    add("Ink", kLayerPluginKind, "Ink Layer");
    add("Glow", kLayerPluginKind);
    static const uint8_t kLayers[] = "\x06Layers";
    MenuHandle layers = create_menu(201, kLayers);
    static const uint8_t kItem[] = "\x09New Layer";
    append_menu(layers, kItem);
    build_plugin_menus(parent_, layers);

    MenuHandle menu = get_menu_by_id(kPluginLayerMenuId);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(count_menu_items(menu), 2);
    EXPECT_EQ(text_of(menu, 1), "Ink Layer");
    EXPECT_EQ(text_of(menu, 2), "Glow");
    ASSERT_EQ(count_menu_items(layers), 3);
    EXPECT_TRUE(is_menu_item_separator(layers, 2));
    EXPECT_EQ(text_of(layers, 3), "Plug-in Layers");
    EXPECT_EQ(get_menu_item_submenu(layers, 3), menu);
    EXPECT_NE(find_registered_menu(kPluginLayerMenuId), nullptr);
    EXPECT_EQ(plugin_of_menu_item(kPluginLayerMenuId, 1), nullptr) << "no filter";

    // The result tells whether the menu is handled here, not whether a plug-in was told: item 2
    // reaches Glow, and item 3 is past the end but still gives true.
    EXPECT_TRUE(run_plugin_menu_choice(kPluginLayerMenuId, 2));
    EXPECT_FALSE(run_plugin_menu_choice(kPluginFilterMenuId, 1)) << "the filters' items are commands";
    EXPECT_TRUE(run_plugin_menu_choice(kPluginLayerMenuId, 3)) << "past the end: the menu's, nothing told";
    // In the session the choice of Ink still counts as handled but raises one message and no call,
    // which is why the log below holds Glow alone.
    network_script_state.in_session = 1;
    const int before = layer_alerts_shown(nullptr);
    EXPECT_TRUE(run_plugin_menu_choice(kPluginLayerMenuId, 1));
    EXPECT_EQ(layer_alerts_shown(nullptr), before + 1) << "message 544";
    network_script_state.in_session = 0;
    EXPECT_EQ(runs(), (std::vector<std::string>{"Glow: Plugin Floater Menu Hit"}));
    free_plugin_menus();
    EXPECT_EQ(get_menu_by_id(kPluginLayerMenuId), nullptr);
    free_menu(layers);
}

// In a networked session no plug-in runs: its work is not recorded for the peers. Message 544 says so.
TEST_F(PluginMenus, NoPlugInRunsInANetworkedSession) {
    add("Ripple", kFilterPluginKind);
    build_plugin_menus(parent_);
    network_script_state.in_session = 1;
    // The two invoke_plugin rows are refused although the test adds no plug-in of those kinds, so
    // the refusal does not depend on finding one.
    struct refusal_case {
        const char* what;
        void (*run)();
    } cases[] = {
        {"a filter plug-in", [] { invoke_ai_filter_plugin(1, kPluginFilterMenuId); }},
        {"a Photoshop-format filter", [] { invoke_plugin(2, 1, kPluginFilterMenuId, nullptr); }},
        {"an acquire plug-in", [] { invoke_plugin(0, 1, 0, nullptr); }},
    };
    for (const refusal_case& k : cases) {
        SCOPED_TRACE(k.what);
        const int before = layer_alerts_shown(nullptr);
        k.run();
        layer_alert_record last;
        ASSERT_EQ(layer_alerts_shown(&last), before + 1);
        EXPECT_NE(std::strstr(last.text, "networked session"), nullptr) << last.text;
    }
    EXPECT_TRUE(runs().empty());
    network_script_state.in_session = 0;
    const int before = layer_alerts_shown(nullptr);
    // The same call that was refused above now shows no message, so the refusal came from the
    // session and not from the missing plug-in.
    invoke_plugin(2, 1, kPluginFilterMenuId, nullptr);
    EXPECT_EQ(layer_alerts_shown(nullptr), before)
        << "outside a session: no Photoshop-format plug-ins, nothing";
    invoke_ai_filter_plugin(1, kPluginFilterMenuId);
    EXPECT_EQ(runs(), (std::vector<std::string>{"Ripple: Plugin Filter Go"}));
}

TEST_F(PluginMenus, ThePlugInLayerMenuTellsTheNthLayerPlugIn) {
    add("Filter", kFilterPluginKind);
    add("Ink", kLayerPluginKind);
    add("Glow", kLayerPluginKind);
    // Indexes count from 1 among the layer plug-ins, leaving out the filter: 2 is Glow and 1 is
    // Ink. 0, 3 and -1 lie outside the list and tell nobody.
    for (int16_t index : {2, 1, 0, 3, -1})
        invoke_plugin_floater(index);
    EXPECT_EQ(runs(),
              (std::vector<std::string>{"Glow: Plugin Floater Menu Hit", "Ink: Plugin Floater Menu Hit"}));
}

// The change flags reach the plug-ins that are loaded, once; no module is loaded to hear them.
TEST_F(PluginMenus, ChangesAreHandedOnToLoadedPlugInsOnce) {
    suite_plugin* kept = add("Kept", kFilterPluginKind);
    add("Asleep", kFilterPluginKind);
    // Locking loads the plug-in and keeps it loaded; Asleep names the same module but is not
    // loaded, so it must not hear the change.
    ASSERT_EQ(send_plugin_selector(kept, kSelectorLock, nullptr), 0);
    take_suite_changes();
    EXPECT_EQ(hand_on_suite_changes(), 0) << "nothing changed";
    report_suite_changes(kSuitePaperChanged);
    report_suite_changes(kSuiteVariantChanged);
    // The two reports are joined into one set of flags and sent in one message, logged with the
    // value 132. The result is the number of plug-ins told, here Kept alone.
    EXPECT_EQ(hand_on_suite_changes(), 1);
    EXPECT_EQ(hand_on_suite_changes(), 0) << "handed on, the flags are cleared";
    EXPECT_EQ(loaded_plugin_module_count(), 1);
    EXPECT_EQ(runs(), (std::vector<std::string>{"Kept: AI Lock Plug-in", "Kept: Host Settings Changed 132"}));
    send_plugin_selector(kept, kSelectorUnlock, nullptr);
}

// A plug-in left out at start-up is named in a message that says why.
TEST_F(PluginMenus, APlugInNotLoadedIsNamedInAMessage) {
    char pattern[] = "/tmp/plugin_message_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    ::chmod(folder.c_str(), 0755);
    std::FILE* f = std::fopen((folder + "/Broken.rsr").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a resource file", f);
    std::fclose(f);
    // The library is an empty file, but it is there and made executable. The modes are set by hand
    // because mkdtemp gives the folder 0700 and those of the new files depend on the umask.
    f = std::fopen((folder + "/Broken.so").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ::chmod((folder + "/Broken.rsr").c_str(), 0644);
    ::chmod((folder + "/Broken.so").c_str(), 0755);
    const int before = layer_alerts_shown(nullptr);
    EXPECT_EQ(load_plugins_from_folder(folder), 0);
    layer_alert_record last;
    // One message is shown for the pair of files, naming the resource file, whose plain text
    // cannot be read as resources.
    ASSERT_EQ(layer_alerts_shown(&last), before + 1);
    EXPECT_NE(std::strstr(last.text, "\"Broken.rsr\""), nullptr) << last.text;
    EXPECT_NE(std::strstr(last.text, "damaged"), nullptr) << last.text;
    std::remove((folder + "/Broken.rsr").c_str());
    std::remove((folder + "/Broken.so").c_str());
    ::rmdir(folder.c_str());
}

} // namespace
