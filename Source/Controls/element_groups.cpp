/*
 * Changes the state of related widgets together: the chosen member of a radio group, the disabled
 * flag of its members, the titles and tooltips of an element's sliders, and named sets of
 * elements. Radio members are found by walking rings linked through next, sliders through the
 * element registry. The named sets go through enable_element, which keeps the flag by element id
 * rather than in the widgets.
 */
#include "Controls/element_groups.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "Brushes/clone_state.h"
#include "Controls/element_names.h"
#include "Controls/ui_elements.h"
#include "Controls/custom_slider.h"
#include "Palettes/palette_slider.h"
#include "Palettes/radio_group.h"

namespace {

// Calls fn for every widget of the ring that starts at first.
template <typename Fn> void for_each_in_ring(palette_obj* first, Fn fn) {
    // Ends at a null link as well as on the return to first, so an open chain works too. fn
    // returns true to stop early. The next link is read after fn has run, so fn must not delete
    // the widget.
    for (palette_obj* o = first; o;) {
        if (fn(o)) return;
        o = o->next;
        if (o == first) return;
    }
}

radio_member* member_with_item(palette_obj* first, int16_t item, bool icon_x_too, bool buttons) {
    radio_member* found = nullptr;
    for_each_in_ring(first, [&](palette_obj* o) {
        // The kind is checked before the cast, because only radio members have an item. With
        // buttons set, icon_x_too has no effect.
        const bool kind_fits = buttons ? o->kind == palette_kind_radio_btn
                                       : (o->kind == palette_kind_rect_rb_icon ||
                                          (icon_x_too && o->kind == palette_kind_rect_rb_icon_X));
        if (kind_fits && static_cast<radio_member*>(o)->item == item) {
            found = static_cast<radio_member*>(o);
            return true;
        }
        return false;
    });
    return found;
}

bool ring_holds(palette_obj* first, const palette_obj* widget) {
    bool holds = false;
    // The single = is meant: it stores the result and also returns it, so the walk stops at the
    // widget.
    for_each_in_ring(first, [&](palette_obj* o) { return holds = o == widget; });
    return holds;
}

void turn(radio_member* member, bool on, bool redraw) {
    member->on = on ? 1 : 0;
    member->Redraw(redraw);
}

void enable_named(std::initializer_list<const char*> names, bool enabled, bool redraw) {
    for (const char* name : names)
        enable_element(enabled, find_element_id(name), redraw);
}

// Calls fn for every registered slider widget of the element.
template <typename Fn> void for_each_element_slider(int16_t id, Fn fn) {
    // The id indexes the registry directly, so it has to be checked first.
    if (id < 0 || id >= kElementIdCount) return;
    const element_slot& slot = element_registry[id];
    // The instances are reached through two pointers, and either may be null.
    if (!slot.instances || !*slot.instances) return;
    for (int16_t i = 0; i < slot.count; ++i) {
        palette_obj* w = reinterpret_cast<palette_obj**>(*slot.instances)[i];
        if (w && w->kind == palette_kind_slider) fn(static_cast<slider_object*>(w));
    }
}

} // namespace

// Outside card-level groups, choice counts from the group's first item: with first 10, choice 2
// selects item 12. In card-level groups choice is the item number itself. Asking for the present
// choice does nothing, not even a redraw.
void set_radio_group_choice(radio_group* group, int16_t choice, bool redraw) {
    if (!group || choice == group->choice) return;
    radio_member* current = group->current;
    if (!current) return;
    if (group->flags & kRadioGroupButtons) {
        if (!current->palette) return;
        turn(current, false, redraw);
        radio_member* next = current->siblings ? member_with_item(*current->siblings,
                                                                  int16_t(group->first + choice), false, true)
                                               : nullptr;
        if (!next) return;
        turn(next, true, redraw);
        group->current = next;
        group->choice = choice;
        return;
    }
    turn(current, false, redraw);
    radio_member* next = nullptr;
    palette_obj* first = current->siblings ? *current->siblings : nullptr;
    if (!(group->flags & kRadioGroupCardLevel)) {
        // Members of the icon_X kind are accepted only when the current member's palette has no
        // cards.
        next = member_with_item(first, int16_t(group->first + choice), !current->palette_has_cards, false);
    } else if (current->palette_has_cards) {
        // Finds the card that holds the current member and searches only there, so a member with
        // the same item number on another card is not turned on by mistake.
        for (score_card_object* card : palette_card_list()) {
            if (card && ring_holds(card->children, current)) {
                next = member_with_item(card->children, choice, false, false);
                break;
            }
        }
    } else {
        next = member_with_item(first, choice, false, false);
    }
    if (!next) return;
    turn(next, true, redraw);
    group->current = next;
    // The new member may also belong to a card group, which has to follow. That group records the
    // item number, not the offset: in the example above its choice becomes 12 while this group's
    // becomes 2.
    if (radio_group* card_group = next->card_group;
        card_group && card_group != group && card_group->current != next) {
        card_group->current = next;
        card_group->choice = next->item;
    }
    group->choice = choice;
}

void enable_radio_group(bool enabled, radio_group* group, bool redraw) {
    if (!group || !group->current) return;
    // The member's flag says disabled, so the sense is reversed: enabling writes 0.
    const uint8_t target = enabled ? 0 : 1;
    const PaletteObjKind member_kind =
        (group->flags & kRadioGroupButtons) ? palette_kind_radio_btn : palette_kind_rect_rb_icon;
    // Without a sibling list the walk starts at the current member itself.
    palette_obj* first = group->current->siblings ? *group->current->siblings : group->current;
    for_each_in_ring(first, [&](palette_obj* o) {
        if (o->kind != member_kind) return false;
        auto* m = static_cast<radio_member*>(o);
        // A ring can hold members of other groups, which are left alone. Members already in the
        // wanted state are skipped to spare a redraw, and returning false keeps the walk going to
        // the end.
        if (m->group != group || m->disabled == target) return false;
        m->disabled = target;
        m->Redraw(redraw);
        return false;
    });
}

void set_element_slider_title(int16_t id, ConstStringPtr title) {
    if (!title) return;
    // Goes to the slider control itself, while store_element_slider_title writes only the widget's
    // own copy.
    for_each_element_slider(id, [&](slider_object* w) { set_slider_title(w->slider, title); });
}

void set_element_slider_tooltip(int16_t id, ConstStringPtr text) {
    if (!text) return;
    for_each_element_slider(id, [&](slider_object* w) {
        // Longer texts are cut so that the length byte and the characters fit the field.
        w->help_text[0] = std::min<uint8_t>(text[0], sizeof w->help_text - 1);
        std::memcpy(w->help_text + 1, text + 1, w->help_text[0]);
    });
}

void store_element_slider_title(int16_t id, ConstStringPtr title) {
    if (!title) return;
    for_each_element_slider(id, [&](slider_object* w) {
        // The kept title holds 31 characters after its length.
        w->title[0] = std::min<uint8_t>(title[0], 31);
        std::memcpy(w->title + 1, title + 1, w->title[0]);
    });
}

void enable_rake_elements(bool enabled, bool redraw) {
    enable_named({"Rake Brush Scale", "Rake Contact Angle", "Rake Spread Bristles",
                  "Rake Soften Bristle Edge", "Rake Turn Amount"},
                 enabled, redraw);
}

void enable_water_elements(bool enabled, bool redraw) {
    enable_named({"Brush Wetness", "Brush Pickup", "Brush Dry Rate", "Brush Evaporation Threshold",
                  "Brush Diffusion Amount", "Brush Capillary Factor", "Brush Grain Soak In", "Wind Direction",
                  "Wind Direction Indicator", "Brush Diffuse Direction Amount", "Diffuse Accurate",
                  "Delayed Diffuse"},
                 enabled, redraw);
}

void enable_clone_elements(bool enabled, bool redraw) {
    enable_named({"Clone Location Text", "Clone Location Randomness", "Clone How Often Randomness",
                  "Clone Source Random", "Clone Type", "Obey Source Selection", "Copy Source Selection"},
                 enabled, redraw);
    // Tiling needs exactly four clone points as well: with three it is disabled even when the rest
    // is enabled. The count is read only here, so a later change of it takes effect at the next
    // call.
    enable_element(enabled && clone_point_count == 4, find_element_id("4-Point Tiling"), redraw);
}

void enable_bristle_elements(bool enabled, bool redraw) {
    enable_named({"Bristle Clumpiness", "Bristle Hair Scale", "Bristle Scale Size", "Bristle Thickness"},
                 enabled, redraw);
}
