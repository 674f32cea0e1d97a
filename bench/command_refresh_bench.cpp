// The two roads that give commands their state, with a 20-layer document whose layers half are
// selected (the conditions of the selection groups walk them on every call): the refresh that runs after
// every dispatched command (every registered menu and linked control enabled, then the 173 command
// groups given their conditions), and the state procedures of every GUID command run on a menu item, as
// before a menu of GUID items is shown.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/menu_refresh.h"
#include "CommandRegistry/menu_registry.h"
#include "Commands/command_links.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr int kMenus = 12;
constexpr int kItemsPerMenu = 24;
constexpr int kLayers = 20;

void empty_ring(list_node* head) {
    head->next = head;
    head->prev = head;
}

struct bench_document {
    std::unique_ptr<canvas> doc = std::make_unique<canvas>();
    std::vector<std::unique_ptr<picture>> layers;

    bench_document() {
        for (list_node* ring :
             {&doc->children, &doc->friskets, &doc->masks, &doc->undo_list, &doc->redo_list})
            empty_ring(ring);
        doc->is_canvas = 1;
        for (int i = 0; i < kLayers; ++i) {
            layers.push_back(std::make_unique<picture>());
            picture* layer = layers.back().get();
            empty_ring(&layer->children);
            empty_ring(&layer->friskets);
            empty_ring(&layer->masks);
            layer->kind = picture_kind_pixel;
            layer->selected = i % 2;
            list_insert_after(doc->children.prev, reinterpret_cast<list_node*>(layer));
        }
        doc->current_layer = layers[1].get();
    }
};

// Menus of named items, each item needing one group and barred by another, every fourth with a check
// mark group, so that every group holds links.
void register_menus() {
    init_menu_registry();
    int group = 0;
    for (int m = 0; m < kMenus; ++m) {
        unsigned char title[] = {1, 'M'};
        MenuHandle menu = create_menu(static_cast<int16_t>(500 + m), title);
        for (int i = 1; i <= kItemsPerMenu; ++i) {
            const std::string text = "Item " + std::to_string(i) + "|Command " + std::to_string(m * 100 + i);
            unsigned char p[256];
            set_pstring(p, text);
            unsigned char placeholder[] = {1, 'x'};
            append_menu(menu, placeholder);
            set_menu_item_text(menu, count_menu_items(menu), p);
        }
        insert_menu(menu, kHierarchicalMenu);
        build_menu_item_table(menu);
        registered_menu* entry = find_registered_menu(static_cast<int16_t>(500 + m));
        for (int16_t i = 1; i <= kItemsPerMenu; ++i) {
            add_command_link(static_cast<int16_t>(group++ % kCommandGroupCount),
                             new_command_link(entry, i, 0, 2, nullptr));
            add_command_link(static_cast<int16_t>(group++ % kCommandGroupCount),
                             new_command_link(entry, i, 0, 1, nullptr));
            if (i % 4 == 0)
                add_command_link(static_cast<int16_t>(group++ % kCommandGroupCount),
                                 new_command_link(entry, i, 1, 0, nullptr));
        }
    }
}

void BM_RefreshAllCommands(benchmark::State& state) {
    static bool registered = false;
    if (!registered) {
        register_menus();
        registered = true;
    }
    bench_document document;
    current_canvas = document.doc.get();
    for (auto _ : state)
        refresh_all_commands();
    current_canvas = nullptr;
}
BENCHMARK(BM_RefreshAllCommands)->Unit(benchmark::kMicrosecond);

// The records of every GUID command, each referring to the manager's item of its GUID.
std::vector<menu_item_record> guid_item_records(int16_t menu_id) {
    get_shortcut_manager().CreateTable("bench");
    std::vector<menu_item_record> records;
    for (const guid_command_entry& entry : guid_command_table().Entries()) {
        if (!find_command_by_guid(entry.guid)) add_command_item_data(new CommandItemData{entry.guid, ""});
        records.push_back({1, menu_id, 1, command_item_reference(find_command_by_guid(entry.guid))});
    }
    return records;
}

void BM_GuidItemStates(benchmark::State& state) {
    constexpr int16_t kMenuId = 600;
    unsigned char title[] = {1, 'G'};
    MenuHandle menu = create_menu(kMenuId, title);
    unsigned char text[] = {4, 'i', 't', 'e', 'm'};
    append_menu(menu, text);
    insert_menu(menu, kHierarchicalMenu);
    std::vector<menu_item_record> records = guid_item_records(kMenuId);
    bench_document document;
    current_canvas = document.doc.get();
    for (auto _ : state)
        for (menu_item_record& record : records)
            update_command_by_guid(&record);
    current_canvas = nullptr;
    state.counters["commands"] = static_cast<double>(records.size());
}
BENCHMARK(BM_GuidItemStates)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
