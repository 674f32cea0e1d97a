/*
 * Builds, shows and carries out the context menus of the tools and list palettes. run_context_menu
 * drives a run: BuildMenu loads and adjusts the menu, the pop-up yields an item number, DoCommand
 * acts on it, and the menu is then taken out of the menu list and freed. The commands work on
 * current_canvas, the current brush variant or the front document window as they stand when the
 * item is chosen. List palettes come in through popup_list_context_menu, whose holder keeps one
 * menu object and its last item between clicks. Menus are remembered by reference rather than by
 * handle, because a command may free one before the run ends.
 */
#include "Controls/context_menus.h"

#include <cmath>
#include <new>

#include "AppShell/document_zoom.h"
#include "Base/general_prefs.h"
#include "Controls/window_record.h"
#include "Base/current_document.h"
#include "BrushControls/brush_size_opacity.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_menu_items.h"
#include "Brushes/variant_swap.h"
#include "Commands/menu_conditions.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/view_band_compositing.h"
#include "DocumentWindows/view_setting_commands.h"
#include "EditOps/crop_actions.h"
#include "EditOps/fill_tool_settings.h"
#include "Brushes/brush_choice_commands.h"
#include "Brushes/brush_commands.h"
#include "Effects/center_image.h"
#include "Pictures/layer_attributes.h"
#include "Pictures/layer_command_services.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/script_token.h"
#include "Selections/channel_entry.h"
#include "Selections/clipboard_sync.h"
#include "Selections/layer_context_choices.h"
#include "Selections/selection_command_services.h"

namespace {

constexpr uint16_t kBrushSizeSlot = 105;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

// Loads the menu and puts it into the menu list as a pop-up; null when the resource is missing.
MenuHandle load_popup_menu(int16_t id) {
    MenuHandle menu = load_menu(id);
    if (menu) insert_menu(menu, kHierarchicalMenu);
    return menu;
}

// Frees a menu built before, when it still lives.
void free_built_menu(uint32_t* reference) {
    // After a normal run the menu is already freed, so the lookup gives null and only the stale
    // reference is cleared. A menu still alive is taken out of the menu list before its memory
    // goes, so that the list never holds a dead handle.
    if (MenuHandle old = menu_from_reference(*reference)) {
        remove_menu(old);
        free_menu(old);
    }
    *reference = 0;
}

// The front document window becomes the port; the previous port comes back when the scope ends.
struct front_document_port {
    // As a member, keep is constructed before the constructor body runs, so it records the port in
    // use before set_port changes it. Without a front document window the port stays as it was.
    saved_port keep;
    front_document_port() {
        if (WindowPtr w = front_document_window()) set_port(w);
    }
};

void zoom_at_click(const event_record* event, bool out) {
    if (!current_canvas) return;
    set_document_zoom(next_zoom_level(current_canvas, out), event);
}

void fit_and_centre() {
    if (!current_canvas) return;
    zoom_to_fit();
    center_image();
}

void actual_size_and_centre() {
    if (!current_canvas) return;
    // Zoom is 16.16 fixed point, so 0x10000 is 1.0. The null event means there is no click point
    // to zoom around; the centring follows in a separate step, even when the zoom was already
    // right.
    if (current_canvas->zoom != 0x10000) set_document_zoom(0x10000, nullptr);
    center_image();
}

// The view items shared by the grabber and the dropper: centre, fit, actual size.
void view_item(int16_t item) {
    if (!current_canvas) return;
    switch (item) {
    case 1:
        center_image();
        break;
    case 2:
        fit_and_centre();
        // Unlike the magnifier's commands, this one leaves the front document window as the port
        // after it returns.
        if (WindowPtr w = front_document_window()) set_port(w);
        break;
    case 3:
        actual_size_and_centre();
        break;
    default:
        break;
    }
}

// The angle in radians taken into 0 <= a < 2 pi by one turn at most.
double normalised_angle(double a) {
    // The two tests run one after the other on purpose: a tiny negative angle such as -1e-20
    // rounds to exactly 2 pi when the turn is added, and the second test takes it back to 0. An
    // angle more than one turn out of range stays out of range: -7 becomes about -0.72.
    if (a < 0) a += kTwoPi;
    if (a >= kTwoPi) a -= kTwoPi;
    return a;
}

void invalidate_front_content() {
    WindowPtr w = front_document_window();
    if (!w) return;
    Rect port{};
    get_window_port_rect(w, &port);
    invalidate_window_rect(w, &port);
}

// The caller owns the object. Null comes back for an unknown kind as well as when memory is short;
// only the layer mask menu is given the owner.
CContextMenu* make_list_menu(int16_t list_kind, void* owner) {
    switch (list_kind) {
    case kLayerListKind:
        return new (std::nothrow) CLayerListPContextMenu();
    case kMaskListKind:
        return new (std::nothrow) CMaskListPContextMenu();
    case kScriptListKind:
        return new (std::nothrow) CScriptListPContextMenu();
    case kLayerMaskListKind:
        return new (std::nothrow) CLayerListPLayerMaskContextMenu(owner);
    case kTrackerListKind:
        return new (std::nothrow) CTrackerListPContextMenu();
    default:
        return nullptr;
    }
}

} // namespace

// Magnifier, grabber, crop, bucket, dropper: the menu as the resource has it.
MenuHandle CMagnifierContextMenu::BuildMenu(const event_record*) {
    return load_popup_menu(kMagnifierMenu);
}

void CMagnifierContextMenu::DoCommand(const event_record* event, int16_t item) {
    // Checked before front_document_port is made, so an unknown item does not touch the port at
    // all.
    if (item < 1 || item > 5) return;
    front_document_port port;
    switch (item) {
    case 1:
        zoom_at_click(event, false);
        break;
    case 2:
        zoom_at_click(event, true);
        break;
    case 3:
        if (current_canvas) center_image();
        break;
    case 4:
        fit_and_centre();
        break;
    case 5:
        actual_size_and_centre();
        break;
    default:
        break;
    }
}

MenuHandle CGrabberContextMenu::BuildMenu(const event_record*) {
    return load_popup_menu(kGrabberMenu);
}

void CGrabberContextMenu::DoCommand(const event_record*, int16_t item) {
    view_item(item);
}

MenuHandle CDropperContextMenu::BuildMenu(const event_record*) {
    return load_popup_menu(kDropperMenu);
}

void CDropperContextMenu::DoCommand(const event_record*, int16_t item) {
    view_item(item);
}

MenuHandle CCropContextMenu::BuildMenu(const event_record*) {
    return load_popup_menu(kCropMenu);
}

void CCropContextMenu::DoCommand(const event_record*, int16_t item) {
    if (item == 1) crop_to_rect();
    if (item == 2) crop_menu_clear();
}

MenuHandle CBucketContextMenu::BuildMenu(const event_record*) {
    return load_popup_menu(kBucketMenu);
}

void CBucketContextMenu::DoCommand(const event_record*, int16_t item) {
    // Items 1 to 3 become fill sources 0 to 2; other items are ignored.
    if (item >= 1 && item <= 3) set_bucket_fill_source(int16_t(item - 1));
}

// Rotate: reset only when the view is turned.
MenuHandle CRotateContextMenu::BuildMenu(const event_record*) {
    MenuHandle menu = load_popup_menu(kRotateMenu);
    if (menu && (!current_canvas || current_canvas->view_angle == 0)) disable_menu_item(menu, 1);
    return menu;
}

void CRotateContextMenu::DoCommand(const event_record*, int16_t item) {
    canvas* c = current_canvas;
    if (!c) return;
    // view_angle holds radians in 16.16 fixed point. The quarter-turn functions are given the
    // angle within one turn, while the reset below tests the raw value.
    const double a = normalised_angle(c->view_angle / 65536.0);
    if (item == 1) {
        if (c->view_angle != 0) {
            // The angle and its 2 by 2 matrix describe the same rotation and must change together;
            // 0x10000, 0, 0, 0x10000 is the identity in 16.16. This path sets the view directly,
            // so it also recentres, redraws the window and updates the displayed angle itself.
            c->view_angle = 0;
            c->view_rotation[0] = 0x10000;
            c->view_rotation[1] = 0;
            c->view_rotation[2] = 0;
            c->view_rotation[3] = 0x10000;
            recenter_view(c);
            invalidate_front_content();
            set_element_value(kElementCanvasRotationAngle, 0, false);
        }
        if (WindowPtr w = front_document_window()) set_port(w);
    } else if (item == 2) {
        set_canvas_rotation(previous_quarter_turn(a));
    } else if (item == 3) {
        set_canvas_rotation(next_quarter_turn(a));
    }
}

// Counts in quarter turns and rounds down. The 0.01 makes an angle at or just past a quarter turn
// move on to the one before: 90 degrees gives floor(0.99) = 0, so 0 degrees, and 100 degrees gives
// floor(1.10) = 1, so 90. From 0 the result is -90 degrees, so callers must accept a negative
// angle.
double previous_quarter_turn(double a) {
    return std::floor(2.0 * a / M_PI - 0.01) * kHalfPi;
}

// The negated floor rounds up. With the 0.01 added, 90 degrees gives 1.01, rounded up to 2, so 180
// degrees; without it, rounding up would leave the view where it is. From 300 degrees the result
// is a full 360, which is not brought back to 0.
double next_quarter_turn(double a) {
    return -std::floor(-(2.0 * a / M_PI + 0.01)) * kHalfPi;
}

// Brush menus.
MenuHandle CBrushContextMenu::BuildMenu(const event_record*) {
    free_built_menu(&built_menu);
    MenuHandle menu = load_popup_menu(kBrushMenu);
    if (!menu) return nullptr;
    // The count is taken while the menu holds only its resource items, since AdjustItems uses it
    // to find where the variants begin or which items to delete.
    AdjustItems(menu, count_menu_items(menu));
    built_menu = get_menu_reference(menu);
    return menu;
}

void CBrushContextMenu::AdjustItems(MenuHandle menu, int16_t n) {
    append_variant_menu_items(menu, n);
    const int16_t index = current_variant_index();
    // Variant index 0 sits right after the n resource items. DoCommand turns an item back into an
    // index by subtracting 6, so the two agree only while the resource has five items: index 2 is
    // checked at item 8, and 8 - 6 is 2. A negative index means no item is checked.
    if (index >= 0) check_menu_item(menu, int16_t(n + index + 1), 1);
}

void CNoVariantBrushContextMenu::AdjustItems(MenuHandle menu, int16_t n) {
    // Deleted from the end backwards, because removing an item renumbers those after it.
    delete_menu_item(menu, n);
    delete_menu_item(menu, int16_t(n - 1));
    delete_menu_item(menu, int16_t(n - 2));
}

void CBrushContextMenu::RestoreDefaultVariant() {
    restore_default_variant(0);
}

void CRubberStampBrushContextMenu::RestoreDefaultVariant() {
    restore_default_rubber_stamp_variant();
}

void CEraserBrushContextMenu::RestoreDefaultVariant() {
    restore_default_eraser_variant();
}

// Items 1 and 2 grow and shrink the brush by the step from the preferences, item 4 restores the
// variant through the virtual method, and items from 6 on pick a variant. Items 3 and 5 do
// nothing.
void CBrushContextMenu::DoCommand(const event_record*, int16_t item) {
    if (item == 1 || item == 2) {
        // The brush controls' swap may point the size at its target variant.
        BrushVariant* target = preview_variant_swap ? variant_swap_target(preview_variant_swap) : nullptr;
        // The size is read from the same variant it is written to; the flag passed to
        // set_brush_size must match the variant chosen here.
        const bool to_target = target != nullptr;
        const BrushVariant* variant = to_target ? target : &current_variant;
        float step = general_prefs.f32(prefs_offset::brush_size_step);
        // A step that is negative, infinite or not a number counts as 0; a negative one would
        // otherwise swap larger and smaller.
        if (!std::isfinite(step) || step < 0.0f) step = 0.0f;
        float size = variant->radius + (item == 1 ? step : -step);
        // Written as a negated comparison so that a size that is not a number also fails it and
        // becomes the largest size; a plain greater-than test would let it through to the integer
        // conversion.
        if (!(size <= kLargestBrushSize)) size = kLargestBrushSize;
        if (size < kSmallestBrushSize) size = kSmallestBrushSize;
        // Converted to 16.16 and rounded by the added half: radius 10 with step 2.5 and item 2
        // gives 7.5, passed as 491520.
        set_brush_size(int32_t(double(size) * 65536.0 + 0.5), to_target ? 1 : 0);
        record_long_value(kBrushSizeSlot, int32_t(double(displayed_brush_size) * 65536.0 + 0.5));
        build_brush_if_needed();
    } else if (item == 4) {
        RestoreDefaultVariant();
    } else if (item >= 6) {
        select_variant_by_index(int16_t(item - 6));
    }
}

// Selection: which menu is decided once, by whether the canvas has a selection.
int16_t CSelectionContextMenu::MenuId() {
    // The choice has to outlast the command, which may itself make or clear the selection:
    // DoCommand reads the item number by this menu, and run_context_menu asks for the id again
    // afterwards. With no canvas the Select All menu is taken.
    if (chosen_menu == 0)
        chosen_menu =
            current_canvas && canvas_has_selection(current_canvas) ? kSelectionMenu : kSelectAllMenu;
    return chosen_menu;
}

MenuHandle CSelectionContextMenu::BuildMenu(const event_record*) {
    return load_popup_menu(MenuId());
}

void CSelectionContextMenu::DoCommand(const event_record* event, int16_t item) {
    canvas* c = current_canvas;
    if (!c) return;
    if (MenuId() == kSelectAllMenu) {
        if (item == 1) {
            const list_node* first = c->channels.next;
            // The channel list is circular with its head inside the canvas, so a first node equal
            // to the head means an empty list. The cast relies on the list node lying at the start
            // of channel_entry.
            const bool flag =
                first && first != &c->channels && reinterpret_cast<const channel_entry*>(first)->selected;
            do_select_all(flag);
        }
        return;
    }
    switch (item) {
    case 1:
        clear_selection(c);
        break;
    case 2:
        invert_selection(true);
        break;
    case 3:
    case 4: {
        bool in_rectangle = false;
        // Items 3 and 4 both lift the selection, differing only in the flag that is true for item
        // 3. Nothing happens unless the click itself hit the selection; where inside it does not
        // matter here.
        if (event && hit_test_selection(c, event->where, &in_rectangle))
            drag_selected_layers(event, item == 3, false, false);
        break;
    }
    default:
        break;
    }
}

// Layer adjuster: the layers under the click, then the canvas.
MenuHandle CLayerAdjusterContextMenu::BuildMenu(const event_record* event) {
    free_built_menu(&built_menu);
    MenuHandle menu = load_popup_menu(kLayerAdjusterMenu);
    if (!menu) return nullptr;
    build_layer_context_menu(menu, event, current_canvas);
    built_menu = get_menu_reference(menu);
    return menu;
}

void CLayerAdjusterContextMenu::DoCommand(const event_record*, int16_t item) {
    // The chosen item is looked up in the menu just built, which is still alive because
    // run_context_menu frees it only after DoCommand returns.
    MenuHandle menu = menu_from_reference(built_menu);
    if (item <= 0 || !menu || !current_canvas) return;
    // The last item stands for the canvas and deselects all layers. For the others the item's
    // text, not its number, leads to the layer, so the text must stay in the form
    // layer_from_context_menu_choice expects.
    if (item == count_menu_items(menu)) {
        deselect_all_layers(current_canvas, true);
        return;
    }
    Str255 text = {};
    get_menu_item_text(menu, item, text);
    if (picture* layer = layer_from_context_menu_choice(text))
        select_layer(current_canvas, layer, true, false, true);
}

MenuHandle CPerspectiveGridContextMenu::BuildMenu(const event_record*) {
    word = 0;
    // With no menu built, run_context_menu shows the missing-menu message and DoCommand is never
    // reached.
    return nullptr;
}

// Layer list: attributes, copy-drag and clearing, each only when the layers allow it.
MenuHandle CLayerListPContextMenu::BuildMenu(const event_record*) {
    free_built_menu(&built_menu);
    MenuHandle menu = load_popup_menu(kLayerListMenu);
    if (!menu) return nullptr;
    word = 0;
    const bool has_layers = current_canvas && !list_is_empty(&current_canvas->children);
    // With no canvas or no layers the menu conditions are not asked at all.
    if (!has_layers) {
        disable_menu_item(menu, 1);
        disable_menu_item(menu, 3);
        disable_menu_item(menu, 4);
    } else {
        // Item 1 needs conditions 4 and 32, item 3 needs 32 and 118, and item 4 needs all three.
        // If only 118 fails, item 1 stays enabled while 3 and 4 are disabled. DoCommand does not
        // test these again; it relies on disabled items not being chosen.
        const bool c4 = menu_condition_met(4), c32 = menu_condition_met(32), c118 = menu_condition_met(118);
        if (!(c4 && c32)) disable_menu_item(menu, 1);
        if (!(c32 && c118)) disable_menu_item(menu, 3);
        if (!(c4 && c32 && c118)) disable_menu_item(menu, 4);
    }
    built_menu = get_menu_reference(menu);
    return menu;
}

void CLayerListPContextMenu::DoCommand(const event_record* event, int16_t item) {
    if (!current_canvas) return;
    switch (item) {
    case 1:
        edit_layer_attributes(current_canvas->current_layer);
        break;
    case 3:
        drag_selected_layers(event, true, false, false);
        break;
    case 4:
        clear_current_layer_content(0);
        break;
    default:
        break;
    }
}

// Without track the menu is built and freed again but never shown, and no command runs. The object
// must survive its own DoCommand, since its id is asked for afterwards.
void run_context_menu(CContextMenu* object, const event_record* event, int16_t* last_item, bool track) {
    if (!object) return;
    MenuHandle menu = object->BuildMenu(event);
    if (!menu) {
        report_error_third_kind(kContextMenuMissing);
        return;
    }
    const uint32_t reference = get_menu_reference(menu);
    set_cursor_by_id(kContextMenuCursor, false);
    if (track) {
        // A copy is converted to global coordinates for the pop-up, so DoCommand still gets the
        // event with its local point.
        Point at = event ? event->where : Point{};
        local_to_global(&at);
        const int16_t offered = last_item ? *last_item : 0;
        // The low 16 bits of the result are the item number; 0 means nothing was chosen, and then
        // the remembered item stays as it was.
        const int16_t item = int16_t(track_popup_menu(menu, at.v, at.h, offered) & 0xFFFF);
        if (item != 0) {
            if (last_item) *last_item = item;
            object->DoCommand(event, item);
        }
    }
    const int16_t id = object->MenuId();
    // An id of -1 leaves the menu in the menu list and unfreed.
    if (id == -1) return;
    // A menu may have been freed by what its item did; only a live one is taken out and freed.
    if (MenuHandle live = menu_from_reference(reference)) {
        remove_menu(live);
        free_menu(live);
    }
}

list_context_menu_holder* new_list_context_menu_holder() {
    return new (std::nothrow) list_context_menu_holder();
}

list_context_menu_holder* new_list_context_menu_holder_with_owner(void* owner) {
    list_context_menu_holder* h = new_list_context_menu_holder();
    if (h) h->owner = owner;
    return h;
}

list_context_menu_holder* new_list_context_menu_holder_with_second_owner(void* owner) {
    list_context_menu_holder* h = new_list_context_menu_holder();
    if (h) h->second_owner = owner;
    return h;
}

void dispose_list_context_menu_holder(list_context_menu_holder* holder) {
    if (!holder) return;
    delete_list_context_menu(holder);
    delete holder;
}

void popup_list_context_menu(list_context_menu_holder* holder, const event_record* event, int16_t list_kind,
                             bool track) {
    if (!holder) return;
    // The list kind and owner count only when the object is made. Later calls reuse that object
    // whatever kind they pass, until delete_list_context_menu clears it.
    if (!holder->menu) holder->menu = make_list_menu(list_kind, holder->owner);
    if (!holder->menu) return;
    run_context_menu(holder->menu, event, &holder->last_item, track);
}

void delete_list_context_menu(list_context_menu_holder* holder) {
    if (!holder) return;
    delete holder->menu;
    // Cleared so that the next pop-up makes a new object and a second delete does no harm.
    holder->menu = nullptr;
}
