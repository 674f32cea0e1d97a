/*
 * Joins the effect declarations of four owners into one list and derives from it the menu rows,
 * the script commands and their handlers. A handler is a template instance whose index picks its
 * effect, so the tables of handlers must stay in step with the lists they index. Menu handlers
 * lead through run_from_menu to run_effect; script handlers pass a script_command to
 * run_script_command, whose callbacks find the declaration again through its data pointer. The
 * lists are built on first use and don't change afterwards.
 */
#include "Commands/effect_catalogue.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "EditOps/layer_rotation.h"
#include "EditOps/scale_dialog.h"
#include "Effects/effect_dialogs.h"
#include "Base/effect_declaration.h"
#include "CommandRegistry/last_effect.h"
#include "ColorManagement/color_management_effects.h"
#include "ColorManagement/enforce_printables.h"
#include "Commands/menu_item_states.h"
#include "EditOps/edit_ops_effects.h"
#include "Effects/effect_runner.h"
#include "Effects/effects_effects.h"
#include "PixelPasses/pixel_passes_effects.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/token_fields.h"
#include "Scripts/script_token.h"

namespace {

constexpr std::size_t kMostEffects = kMostDeclaredEffects;

// The owners' order here fixes an effect's index, which menu_handler relies on. The list holds
// pointers, so the declarations must outlive it.
const std::vector<const effect_declaration*>& all_effects() {
    static const std::vector<const effect_declaration*> effects = [] {
        std::vector<const effect_declaration*> all;
        for (auto owner :
             {effects_effects(), pixel_passes_effects(), edit_ops_effects(), color_management_effects()})
            all.insert(all.end(), owner.begin(), owner.end());
        return all;
    }();
    return effects;
}

// Does no range check. Instances of menu_handler exist for all 128 indexes, but effect_catalogue
// hands out just those below the list's size.
const effect_declaration& effect_at(std::size_t i) {
    return *all_effects()[i];
}

// The menu road: the item's guards, the run, and Last Effect told of it whatever the run did.
void run_from_menu(const effect_declaration& effect, menu_item_record* record) {
    // A null record counts as an inactive item. Leaving at either guard keeps the previous Last
    // Effect.
    if (effect.needs_active && (record == nullptr || record->active == 0)) return;
    if (effect.needs_document && current_canvas == nullptr) return;
    (void)run_effect(effect, running_last_effect() ? effect_run::last_effect : effect_run::menu, nullptr);
    // The guid can't be null on this road, since effect_catalogue makes no row for an effect
    // without one.
    if (effect.last_effect) remember_last_effect(effect.guid);
}

template <std::size_t I> void menu_handler(menu_item_record* record) {
    run_from_menu(effect_at(I), record);
}

// Expands to menu_handler<0>, menu_handler<1> and so on, so entry i serves effect i.
template <std::size_t... I>
constexpr std::array<command_handler, sizeof...(I)> make_menu_handlers(std::index_sequence<I...>) {
    return {&menu_handler<I>...};
}
constexpr auto kMenuHandlers = make_menu_handlers(std::make_index_sequence<kMostEffects>());

token_form form_of(const effect_declaration& effect) {
    token_form form{effect.opcode, effect.script_name, effect.fields};
    form.hold_range = effect.hold_range;
    return form;
}

// The cast holds only for commands made by effect_commands, which stores the declaration in data.
const effect_declaration& effect_of(const script_call& call) {
    return *static_cast<const effect_declaration*>(call.command.data);
}

bool compile_effect_line(const script_call& call) {
    const effect_declaration& effect = effect_of(call);
    // The extra byte gives an effect with params_size 0 a real buffer to point at.
    std::vector<unsigned char> scratch(effect.params_size + 1);
    // Starting values go in first, so a field that the line doesn't set keeps its initial value,
    // not zero.
    set_initial_fields(effect.fields, scratch.data());
    return compile_token_fields(call.cursor(), call.session, form_of(effect), scratch.data());
}

// Fills record with the initial values, then with the token's. Without a session it answers false,
// and record holds the initial values alone.
bool read_effect_token(const script_call& call, std::vector<unsigned char>* record, bool describe) {
    const effect_declaration& effect = effect_of(call);
    record->assign(effect.params_size + 1, 0);
    set_initial_fields(effect.fields, record->data());
    return call.session != nullptr &&
           read_token_fields(call.session, effect.fields, record->data(), describe);
}

bool print_effect_token(const script_call& call) {
    std::vector<unsigned char> record;
    if (!read_effect_token(call, &record, false)) return false;
    print_token_fields(form_of(effect_of(call)), record.data());
    return true;
}

// The record is thrown away: the description comes from the read itself, with describe set.
bool describe_effect_token(const script_call& call) {
    std::vector<unsigned char> record;
    return read_effect_token(call, &record, true);
}

// A played token runs the effect with its parameters; one the effect refuses fails the token, as does a
// failed run of an effect that says so.
bool execute_effect_token(const script_call& call) {
    std::vector<unsigned char> record;
    if (!read_effect_token(call, &record, false)) return false;
    const effect_declaration& effect = effect_of(call);
    // Checked before the run, so refused values never reach run_effect.
    if (played_values_refused(effect, record.data())) return false;
    const bool ran = run_effect(effect, effect_run::script, record.data());
    // A run that failed still answers true when failed_run_fails_token is unset.
    return ran || !effect.failed_run_fails_token;
}

const std::vector<script_command>& effect_commands() {
    static const std::vector<script_command> commands = [] {
        std::vector<script_command> all;
        for (const effect_declaration* effect : all_effects()) {
            // Skipping makes this list's indexes differ from those of all_effects: if effect 0 has
            // no opcode, effect 1 becomes command 0. script_handler must therefore index this list
            // and menu_handler the other.
            if (effect->opcode == 0 || effect->own_script_command) continue;
            script_command c{};
            c.number = static_cast<int16_t>(effect->opcode);
            c.flags = effect->opcode_flags;
            c.names[0] = effect->script_name;
            c.layout = {token_exactly, token_fields_payload(effect->fields)};
            c.compile = compile_effect_line;
            c.print = print_effect_token;
            c.execute = execute_effect_token;
            c.describe = describe_effect_token;
            // The four callbacks are shared by all these commands, and this pointer is what tells
            // them which effect they serve.
            c.data = effect;
            all.push_back(c);
        }
        return all;
    }();
    return commands;
}

template <std::size_t I>
bool script_handler(int16_t mode, script_session* session, script_token* token, void* context,
                    int32_t alias) {
    // Passes its own address along, so run_script_command knows which handler the command belongs
    // to.
    return run_script_command(effect_commands()[I], mode, session, token, context, alias, &script_handler<I>);
}

template <std::size_t... I>
constexpr std::array<script_command_handler, sizeof...(I)> make_script_handlers(std::index_sequence<I...>) {
    return {&script_handler<I>...};
}
constexpr auto kScriptHandlers = make_script_handlers(std::make_index_sequence<kMostEffects>());

// ---- effects not declared yet ----
// Their menu rows run what their owners give today and are remembered for Last Effect here, as a
// declared effect is, once they passed their guards. Each row leaves this table when its owner declares
// the effect.

bool item_active(const menu_item_record* record) {
    return record != nullptr && record->active != 0;
}

struct undeclared_effect {
    int16_t position;
    const char* guid;
    int32_t named_command;
    bool (*run)(menu_item_record* record); // false: stopped at a guard, not remembered
};

// The comma in the last two rows runs the command and then answers true, so these are remembered
// whatever the command did and have no guard here.
constexpr undeclared_effect kUndeclaredEffects[] = {
    {14, kGuidTonalControlBrightnessContrast, 32, run_brightness_contrast_item},
    {34, kGuidObjectsArtisticEffect, 23, [](menu_item_record* r) { return item_active(r); }},
    {230, kGuidOrientationRotate, 277, [](menu_item_record*) { return rotate_command(), true; }},
    {231, kGuidOrientationScale, 293, [](menu_item_record*) { return scale_menu_command(), true; }},
};

// Remembered after the operation returned, whatever it did.
template <std::size_t I> void undeclared_handler(menu_item_record* record) {
    const undeclared_effect& e = kUndeclaredEffects[I];
    if (e.run(record)) remember_last_effect(e.guid);
}

template <std::size_t... I>
constexpr std::array<command_handler, sizeof...(I)> make_undeclared_handlers(std::index_sequence<I...>) {
    return {&undeclared_handler<I>...};
}
// Sized from the rows, so a row added or removed changes the handlers with it.
constexpr auto kUndeclaredHandlers =
    make_undeclared_handlers(std::make_index_sequence<std::size(kUndeclaredEffects)>());

} // namespace

// Runs the effect directly, past run_from_menu, so no Last Effect is recorded here. Without a
// canvas it does nothing.
void enforce_printables_command(bool from_script) {
    if (current_canvas == nullptr) return;
    (void)run_effect(enforce_printables_effect, from_script ? effect_run::script : effect_run::menu, nullptr);
}

std::span<const effect_declaration* const> declared_effects() {
    return {all_effects().data(), all_effects().size()};
}

std::span<const catalogue_row> effect_catalogue() {
    static const std::vector<catalogue_row> rows = [] {
        std::vector<catalogue_row> all;
        // i counts skipped effects too, which keeps handler and effect paired: if effect 5 has no
        // guid, effect 6 still gets kMenuHandlers[6].
        for (std::size_t i = 0; i < all_effects().size() && i < kMostEffects; ++i) {
            const effect_declaration& effect = effect_at(i);
            if (effect.guid == nullptr) continue;
            all.push_back({effect.catalogue_position,
                           {effect.guid, effect.named_command, kMenuHandlers[i], condition_rule_state}});
        }
        // These rows may follow in any order, because guid_command_table sorts them by position.
        for (std::size_t i = 0; i < std::size(kUndeclaredEffects); ++i) {
            const undeclared_effect& e = kUndeclaredEffects[i];
            all.push_back(
                {e.position, {e.guid, e.named_command, kUndeclaredHandlers[i], condition_rule_state}});
        }
        return all;
    }();
    return rows;
}

std::span<const script_command_handler> effect_script_handlers() {
    // A handler past the end of effect_commands would index outside it, so the span stops at the
    // shorter length: 90 commands give 90 of the 128 handlers.
    const std::size_t n = std::min(effect_commands().size(), kMostEffects);
    return {kScriptHandlers.data(), n};
}
