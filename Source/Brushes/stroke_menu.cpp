/*
 * Keeps a menu that mirrors the named stroke resources of the support file and uses the item text
 * as the key back to them. Rebuilding empties the menu and fills it in resource order; choosing an
 * item reads its text and loads the stroke of that name. Saving asks for a name, confirms a
 * replacement, stores the kept stroke, then rebuilds and checks the menu. The checked item is a
 * position, so it is reset whenever the items are thrown away.
 */
#include "Brushes/stroke_menu.h"

#include <cstring>

#include "Controls/dialog_step.h"
#include "AppShell/support_file_ref.h"
#include "Base/menu_state.h"
#include "Brushes/saved_strokes.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Strokes/kept_stroke.h"

uint8_t current_stroke_name[64] = {};
int16_t checked_stroke_item = 0;

namespace {

constexpr int16_t kUntitledMessage = 6;
constexpr int16_t kStrokeNameDialog = 318, kStrokeNameItem = 3;
constexpr int16_t kReplaceStrokeAlert = 319;
// A name is kept in current_stroke_name, after its length byte.
constexpr int kLongestStrokeName = int(sizeof current_stroke_name) - 1;
MenuHandle stroke_menu = nullptr;

// Runs with the support file current (where saved strokes live) and puts the previous file back.
template <typename F> void in_support_file(F body) {
    // Without a support file the body does not run, so callers give their results a starting value
    // (a count of 0, exists false) that then stands.
    if (support_resource_file == -1) return;
    const int16_t previous = get_current_resource_file();
    set_current_resource_file(support_resource_file);
    body();
    set_current_resource_file(previous);
}

} // namespace

MenuHandle get_stroke_menu() {
    // A failed creation leaves the pointer null, and the next call tries again.
    if (!stroke_menu) {
        static const uint8_t kTitle[] = {7, 'S', 't', 'r', 'o', 'k', 'e', 's'};
        stroke_menu = create_menu(kStrokeMenuId, kTitle);
    }
    return stroke_menu;
}

void free_stroke_menu() {
    free_menu(stroke_menu);
    // Back to null, so that the next get_stroke_menu makes a new menu instead of handing out the
    // freed one.
    stroke_menu = nullptr;
    checked_stroke_item = 0;
}

void rebuild_stroke_menu() {
    MenuHandle menu = get_stroke_menu();
    if (!menu) return;
    // Deletes from the last item up, so the numbers of the items still to go do not shift.
    for (int16_t n = count_menu_items(menu); n > 0; --n)
        delete_menu_item(menu, n);
    checked_stroke_item = 0;
    in_support_file([&] {
        const int16_t count = count_current_file_resources(kSavedStrokeType);
        for (int16_t i = 1; i <= count; ++i) {
            Handle h = get_current_file_indexed_resource(kSavedStrokeType, i);
            if (!h) continue;
            int16_t id = 0;
            ResType type = 0;
            Str255 name = {};
            // The name is copied out before the handle is released on the next line.
            get_resource_info(h, &id, &type, name);
            release_resource(h);
            // An item with no text cannot be chosen: a nameless stroke is listed under a space.
            if (name[0] == 0) {
                name[0] = 1;
                name[1] = ' ';
            }
            append_menu(menu, name);
        }
    });
}

int16_t check_stroke_menu_item(MenuHandle menu, uint32_t type, const uint8_t* name) {
    if (!menu || !name) return 0;
    int16_t count = 0;
    in_support_file([&] { count = count_current_file_resources(type); });
    // The menu can hold fewer items than there are resources, since rebuilding skips those that
    // give no handle.
    if (count > count_menu_items(menu)) count = count_menu_items(menu);
    int16_t checked = 0;
    for (int16_t item = 1; item <= count; ++item) {
        Str255 text = {};
        get_menu_item_text(menu, item, text);
        // Only the first match counts, so two strokes of one name leave a single check. The length
        // bytes are compared first, so "Wave" does not match "Waves"; upper and lower case differ.
        const bool same = !checked && text[0] == name[0] && std::memcmp(text + 1, name + 1, name[0]) == 0;
        check_menu_item(menu, item, same ? 1 : 0);
        if (same) checked = item;
    }
    return checked;
}

void select_stroke_menu_item(int16_t item, bool move_check) {
    MenuHandle menu = get_stroke_menu();
    if (!menu || item < 1 || item > count_menu_items(menu)) return;
    Str255 name = {};
    get_menu_item_text(menu, item, name);
    load_stroke_resource(name);
    if (!move_check) return;
    update_last_effect_items();
    // The old mark is cleared before the new one is set, which also works when both are the same
    // item. The range test covers a menu that has become shorter.
    if (checked_stroke_item > 0 && checked_stroke_item <= count_menu_items(menu))
        check_menu_item(menu, checked_stroke_item, 0);
    check_menu_item(menu, item, 1);
    checked_stroke_item = item;
}

int16_t save_current_stroke() {
    if (kept_stroke.count <= 0) return 0;
    Str255 name{};
    // Copies the length byte and the text, which the dialog then shows as the starting name.
    std::memcpy(name, current_stroke_name, size_t(current_stroke_name[0]) + 1);
    if (!run_name_dialog(kStrokeNameDialog, kStrokeNameItem, name, kLongestStrokeName)) return 0;
    bool exists = false;
    in_support_file([&] {
        if (Handle old = get_current_file_named_resource(kSavedStrokeType, name)) {
            exists = true;
            release_resource(old);
        }
    });
    if (exists) {
        set_param_texts(name, nullptr, nullptr, nullptr);
        // Answer 2 ends the save before anything is written, leaving the current stroke name as it
        // was.
        if (run_alert_variant3(kReplaceStrokeAlert) == 2) return 0;
    }
    if (!save_kept_stroke_as(name)) return 0;
    // Fits because the dialog was given a limit of 63 letters, which with the length byte fill the
    // 64-byte name.
    std::memcpy(current_stroke_name, name, size_t(name[0]) + 1);
    rebuild_stroke_menu();
    // Rebuilding lost the check mark and may have moved the stroke, so its item is found again by
    // name.
    checked_stroke_item = check_stroke_menu_item(get_stroke_menu(), kSavedStrokeType, name);
    return checked_stroke_item;
}

void reset_stroke_menu() {
    rebuild_stroke_menu();
    Str255 untitled = {};
    get_indexed_pstring(untitled, kMessageList, kUntitledMessage);
    copy_pstring(current_stroke_name, untitled, sizeof current_stroke_name);
}
