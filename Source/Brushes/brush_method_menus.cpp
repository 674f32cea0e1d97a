/*
 * Translates between a variant's pen type and the category and submethod shown in two pop-up
 * menus, and applies a choice to the variant, the engine and the dependent controls. The stored
 * method state sits in the middle: set_method_from_pen_type writes it, the pop-up functions attach
 * menus that match it, and apply_method_choice turns it back into a pen type. Code that sets a pen
 * type must therefore store its choice before calling refresh_method_elements, which would
 * otherwise put the old choice's pen type back.
 */
#include "Brushes/brush_method_menus.h"

#include <iterator>

#include "Brushes/brush_choice_commands.h"
#include "Brushes/brush_method_record.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/variant_kinds.h"
#include "Controls/element_groups.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Effects/stroke_services.h"
#include "Palettes/program_widgets.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/Daubery/daubery.h"
#include "PlugIns/brush_plugin_methods.h"

namespace {

constexpr int16_t kPluginCategory = 8;
constexpr int16_t kCloneCategory = 5;
constexpr int16_t kPluginPenTypeBase = 100;
constexpr int16_t kDirectionGrainAnimator = 3;
constexpr int16_t kRenderedSource = 5;

struct method_row {
    const int16_t* pen_types;
    int16_t count;
};
// In these rows a submethod is the zero-based index of its pen type, and its menu item is one
// higher; reordering a row changes what the menu entries choose.
constexpr int16_t kCategory0[] = {3, 6, 21, 9, 10};
constexpr int16_t kCategory1[] = {1, 2, 4, 5, 7, 8};
constexpr int16_t kCategory2[] = {15, 19, 20, 16, 34};
constexpr int16_t kCategory3[] = {17, 26, 25, 27};
constexpr int16_t kCategory5[] = {13, 11, 14, 12, 18};
constexpr int16_t kCategory6[] = {22, 24, 23};
constexpr int16_t kCategory7[] = {35, 37, 36};
// Indexed by category. Each count must match its array, as it is the only bound on the submethod.
// Category 4 repeats category 1's pen types, so submethod 0 gives pen type 1 in both.
constexpr method_row kMethods[8] = {
    {kCategory0, 5}, {kCategory1, 6}, {kCategory2, 5}, {kCategory3, 4},
    {kCategory1, 6}, {kCategory5, 5}, {kCategory6, 3}, {kCategory7, 3},
};
// Pen types 28 to 33, shown as submethods of category 1 and never chosen in the menus.
struct older_pen_type {
    int16_t pen_type, submethod;
};
// This mapping runs one way: pen type 30 shows as category 1, submethod 5, which
// pen_type_of_method turns into 8. Applying the shown choice thus replaces 30 by 8.
constexpr older_pen_type kOlderPenTypes[] = {{29, 0}, {28, 1}, {30, 5}, {31, 4}, {32, 3}, {33, 0}};

// The submethod menu a category shows: category 4 shares category 1's.
int16_t submethod_menu_of(int16_t category) {
    // Category 6 gives menu 2156, category 4 gives 2151.
    return int16_t(kFirstSubmethodMenu + (category == 4 ? 1 : category));
}

int16_t g_submethod_menu_id = -1;

// The layer control of the pop-up widget of an element; null without one.
ControlHandle popup_control(int16_t element) {
    auto* widget = static_cast<popup_object*>(find_element_popup(element));
    return widget ? widget->popup : nullptr;
}

// Gives the pop-up control its menu and current item; a menu loaded for it is its own.
void attach_menu(ControlHandle c, MenuHandle menu, bool owned, int16_t item) {
    // Without a control nothing would hold a menu loaded for it, so it is freed here.
    if (!c) {
        if (owned) free_menu(menu);
        return;
    }
    // Only a menu the control owns is freed, and not when the same one is attached again; the
    // plug-in menu is passed as not owned and survives.
    if (c->owns_menu && c->menu != menu) free_menu(c->menu);
    c->menu = menu;
    c->owns_menu = owned && menu != nullptr;
    c->maximum = menu ? std::max<int16_t>(1, count_menu_items(menu)) : 1;
    if (menu) {
        for (int16_t i = 1; i <= count_menu_items(menu); ++i)
            check_menu_item(menu, i, i == item ? 1 : 0);
    }
    // Set last, when the maximum already fits the new menu.
    set_control_value(c, item);
}

void attach_submethod_menu(ControlHandle c, int16_t category, int16_t submethod) {
    if (category == kPluginCategory) {
        attach_menu(c, brush_plugin_methods_menu(), false, int16_t(submethod + 1));
        g_submethod_menu_id = kPluginMethodsMenu;
        return;
    }
    // Loaded anew at each call and owned by the control, so the next attach_menu frees it.
    attach_menu(c, load_menu(submethod_menu_of(category)), true, int16_t(submethod + 1));
    g_submethod_menu_id = int16_t(kFirstSubmethodMenu + category);
}

} // namespace

// Category 3, submethod 1 gives 26, and submethod 4 gives -1 because the row has four entries.
// Plug-in submethods have no upper bound here: 3 gives 103.
int16_t pen_type_of_method(int16_t category, int16_t submethod) {
    if (category == kPluginCategory) return submethod >= 0 ? int16_t(kPluginPenTypeBase + submethod) : -1;
    if (category < 0 || category >= int16_t(std::size(kMethods))) return -1;
    const method_row& row = kMethods[category];
    return submethod >= 0 && submethod < row.count ? row.pen_types[submethod] : -1;
}

// Searches the rows in order, so pen type 25 gives category 3, submethod 2. Category 4 is never
// the answer, since category 1 is met first with the same pen types; its turn serves the older pen
// types instead.
void method_of_pen_type(int16_t pen_type, int16_t* category, int16_t* submethod) {
    if (pen_type >= kPluginPenTypeBase) {
        *category = kPluginCategory;
        *submethod = int16_t(pen_type - kPluginPenTypeBase);
        return;
    }
    for (int16_t c = 0; c < 8; ++c) {
        if (c == 4) {
            for (const older_pen_type& o : kOlderPenTypes)
                if (o.pen_type == pen_type) {
                    *category = 1;
                    *submethod = o.submethod;
                    return;
                }
            continue;
        }
        const method_row& row = kMethods[c];
        for (int16_t s = 0; s < row.count; ++s)
            if (row.pen_types[s] == pen_type) {
                *category = c;
                *submethod = s;
                return;
            }
    }
    *category = kNoMethodCategory;
    *submethod = kNoMethodSubmethod;
}

// Changes only the stored choice; the variant's pen type is left to the caller.
int16_t set_method_from_pen_type(int16_t pen_type) {
    int16_t category = 0, submethod = 0;
    method_of_pen_type(pen_type, &category, &submethod);
    set_brush_method(category);
    set_brush_submethod(submethod);
    return 1;
}

void apply_method_choice() {
    BrushVariant& v = current_variant;
    const int16_t category = get_brush_method();
    // A choice that names no entry (a pen type no table holds) leaves the pen type as it is.
    const int16_t pen_type = pen_type_of_method(category, get_brush_submethod());
    if (pen_type >= 0) v.pen_type = pen_type;
    // The engine gets the variant after its pen type is stored, so it receives the new one.
    hand_variant_to_engine();
    set_pen_type();
    record_brush_method();
    enable_water_elements(v.wet != 0 || dab_type_is_water_color(v.dab_type), true);
    enable_clone_elements(category == kCloneCategory || v.clone_sample != 0, true);
    const bool grain = variant_uses_grain(v);
    for (int16_t element : {int16_t(169), int16_t(170), int16_t(50), int16_t(49)})
        enable_element(grain, element, true);
    // Direction grain needs both a variant that uses grain and the matching grain animator.
    enable_element(grain && v.grain_animator == kDirectionGrainAnimator, kElementDirectionGrain, true);
    update_brush_caution();
}

int16_t choose_method_category() {
    const int16_t category = get_brush_method();
    // Submethods count from zero, so 1 is the second menu entry; every row has at least three.
    const int16_t submethod = category == kPluginCategory ? 0 : 1;
    set_brush_submethod(submethod);
    ControlHandle c = popup_control(kElementBrushSubmethod);
    if (!c) return 0;
    attach_submethod_menu(c, category, submethod);
    set_element_short_value(kElementBrushMethod, category, false);
    apply_method_choice();
    return 1;
}

int16_t refresh_method_elements() {
    ControlHandle c = popup_control(kElementBrushSubmethod);
    if (!c) return 0;
    const int16_t category = get_brush_method(), submethod = get_brush_submethod();
    attach_submethod_menu(c, category, submethod);
    const BrushVariant& v = current_variant;
    // The pop-ups are usable for dab types below 4 unless the stroke is an image hose, and for
    // rendered dabs with brush source 5.
    const bool enabled = (v.dab_type < 4 && v.stroke_type != stroke_image_hose) ||
                         (v.dab_type == dab_rendered && v.brush_source == kRenderedSource);
    set_element_short_value(kElementBrushMethod, category, false);
    enable_element(enabled, kElementBrushMethod, true);
    set_element_short_value(kElementBrushSubmethod, submethod, false);
    enable_element(enabled, kElementBrushSubmethod, true);
    apply_method_choice();
    return 1;
}

void build_method_popup(ControlHandle popup) {
    // Menu items count from 1, so category 0 checks item 1.
    attach_menu(popup, load_menu(kMethodCategoryMenu), true, int16_t(get_brush_method() + 1));
}

void build_submethod_popup(ControlHandle popup) {
    attach_submethod_menu(popup, get_brush_method(), get_brush_submethod());
}
