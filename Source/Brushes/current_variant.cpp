/*
 * Keeps three things in step as variants are chosen, reset or replayed: the names and index in
 * brush_library_state, the settings in current_variant, and the brush built from them. A choice
 * first saves the outgoing variant's changes, then moves the index and names, then loads a kept
 * brush or rereads the variant's files, and last records itself for scripts. The loaded names
 * follow at the end of a load or choice, so they can differ from the current names in between.
 * Restoring deletes user copies and rereads, without saving first.
 */
#include "Brushes/current_variant.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/suite_changes.h"
#include "Base/general_prefs.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_choice_commands.h"
#include "Brushes/brush_commands.h"
#include "Brushes/brush_controls_refresh.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_plugins.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/packed_brush.h"
#include "Brushes/preferred_brush_library.h"
#include "Brushes/tool_variants.h"
#include "Brushes/variant_apply.h"
#include "Brushes/variant_compare.h"
#include "Brushes/variant_saving.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/drop_down_slider.h"
#include "Controls/element_ids.h"
#include "Controls/tool_property_bar.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr int16_t kRestoreAllAlert = 85;
constexpr int16_t kAllVariantsFlag = 0x800;
constexpr int16_t message_plugin_missing = 566;
constexpr int16_t message_library_not_opened = 198;
constexpr int16_t message_category_missing = 199;
constexpr int16_t message_variant_missing = 344;
constexpr int16_t kRenamedVariantsList = 16;
constexpr int16_t kRenamedVariantEntries = 2;

bool needs_plugin(const BrushVariant& v) {
    // Either number is enough: pen type 99 with stroke type 9 needs no plug-in, while pen type 100
    // or stroke type 10 does.
    return v.pen_type >= 100 || v.stroke_type >= 10;
}

// Brush plug-ins are not loaded by this program, so a variant that needs one cannot be used.
bool plugin_installed(const BrushVariant&) {
    return false;
}

// The brush palette's label names the current category above and the current variant below.
void show_variant_names() {
    set_split_label_upper(brush_library_state.category_name);
    set_split_label_lower(brush_library_state.variant_name);
}

// save_variant_user_copy files changes under these names, so they may be taken over only when
// current_variant holds the variant they name. Earlier, the old settings would be written into the
// new variant's user copy.
void take_loaded_names() {
    copy_pstring(brush_library_state.loaded_category_name, brush_library_state.category_name,
                 sizeof brush_library_state.loaded_category_name);
    copy_pstring(brush_library_state.loaded_variant_name, brush_library_state.variant_name,
                 sizeof brush_library_state.loaded_variant_name);
}

// The definition text a variant writes; empty when it writes none.
std::string definition_text(BrushVariant variant) {
    std::string text;
    FILE* f = std::tmpfile();
    if (!f) return text;
    if (variant.write_definition(f, false)) {
        std::rewind(f);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
    }
    std::fclose(f);
    return text;
}

void clear_to_empty_variant() {
    // Starting from a fresh BrushVariant drops the previous variant's settings before the chosen
    // fields get their starting values. The names in brush_library_state stay as they are.
    current_variant = BrushVariant();
    current_variant.radius = 1.0f;
    current_variant.min_radius_fraction = 1.0f;
    current_variant.radius_log = 1.0f;
    current_variant.thinness = 1.0f;
    current_variant.opacity = 1.0f;
    current_variant.advance = 1.0f;
    current_variant.min_advance = 1.0f;
    current_variant.resat = 1.0f;
    current_variant.damping = 0.3f;
    current_variant.profile = 3;
    current_variant.ncubicintermediates = 3;
    current_variant.pen_type = 1;
}

// The token payload: the three names, each a length byte and its text padded to an even size.
std::vector<uint8_t> variant_token_payload() {
    uint8_t library[256];
    copy_pstring(library, brush_library_state.library_name, sizeof library);
    library_name_from_script(library);
    std::vector<uint8_t> payload;
    for (const uint8_t* name : {static_cast<const uint8_t*>(library),
                                static_cast<const uint8_t*>(brush_library_state.category_name),
                                static_cast<const uint8_t*>(brush_library_state.variant_name)}) {
        payload.insert(payload.end(), name, name + name[0] + 1);
        // The length byte counts towards the even size, so a name of even length gets a zero byte
        // after it. "Oils" takes 1 + 4 bytes and a pad, 6 in all; "Chalk" takes 1 + 5 and needs
        // none. Three names come to at most 768 bytes, so the callers lose nothing by narrowing
        // the size to 16 bits.
        if ((name[0] & 1) == 0) payload.push_back(0);
    }
    return payload;
}

void put_current_name(int16_t number) {
    uint8_t name[256] = {};
    if (variant_name_at(number, name))
        copy_pstring(brush_library_state.variant_name, name, sizeof brush_library_state.variant_name);
}

} // namespace

// Compares two definition texts made by the same writer, so only settings that reach the file
// count as changes. It works on the loaded names, not the current ones, and must run before
// current_variant is replaced if the changes are to be kept.
bool save_variant_user_copy() {
    // A playing script changes variants as it goes: what it leaves is not the user's.
    if (playing) return true;
    BrushLibraryState& state = brush_library_state;
    if (state.variant_index <= 0 || current_variant.version_number == 0 ||
        state.loaded_variant_name[0] == 0 || state.loaded_category_name[0] == 0)
        return true;
    // The saved form is read from the loaded variant's own category.
    uint8_t category[64];
    std::memcpy(category, state.category_name, sizeof category);
    copy_pstring(state.category_name, state.loaded_category_name, sizeof state.category_name);
    BrushVariant saved;
    const bool loaded = load_saved_variant_file(state.loaded_variant_name, &saved);
    // The current category goes back whether or not the load worked, because
    // select_category_by_name may already have put the newly chosen category there.
    std::memcpy(state.category_name, category, sizeof category);
    // A brush plug-in's state is stored with the variant: the plug-in it names is locked first.
    select_brush_plugin();
    plugin_brush_pack(&current_variant);
    BrushVariant copy = current_variant;
    // A saved form that does not load counts as a difference, so the copy is written then too.
    if (loaded && definition_text(saved) == definition_text(copy)) return true;
    TQXString1023 path;
    if (!variant_user_copy_path(state.library_name, state.loaded_category_name, state.loaded_variant_name,
                                path))
        return false;
    if (!write_variant_file(&copy, path)) return false;
    // The kept brush follows the variant's files: the changed brush is kept when it is built, and a brush
    // still to be built leaves no kept brush behind that would bring the old settings back.
    TQXString1023 packed;
    if (prebuilt_brush_path(state.library_name, state.loaded_category_name, state.loaded_variant_name,
                            packed)) {
        if (brush_needs_build())
            prebuilt_brush_remove(packed);
        else
            keep_or_forget_prebuilt_brush(packed);
    }
    return true;
}

// Stores whatever brush is current, so the path must belong to the variant in current_variant and
// the brush must be built already; save_variant_user_copy checks brush_needs_build for this
// reason.
void keep_or_forget_prebuilt_brush(const TQXString& path) {
    if (current_variant.dab_type > dab_captured || current_variant.stroke_type == stroke_image_hose)
        prebuilt_brush_remove(path);
    else
        (void)store_current_brush(path);
}

// The two names find and label the kept brush, but a rebuild takes its variant from the index in
// brush_library_state. Both must mean the same variant before the call, or the rebuilt brush would
// be filed under another variant's name. The apply flag matters only for a kept brush, since
// reload_current_variant applies what it loads itself.
void activate_variant_brush(const uint8_t* category, const uint8_t* variant, bool apply) {
    TQXString1023 path;
    const bool filed =
        category && variant && prebuilt_brush_path(brush_library_state.library_name, category, variant, path);
    // A playing script builds from the files, so that it paints the same wherever it is played.
    if (filed && !playing && prebuilt_brush_exists(path)) {
        // The selector may not show the chosen item yet: the variant takes the name it was chosen by.
        if (load_prebuilt_brush(path) == 0)
            copy_pstring(current_variant.variant_name, variant, sizeof current_variant.variant_name);
        if (apply) refresh_brush_controls();
        return;
    }
    reload_current_variant();
    if (filed) keep_or_forget_prebuilt_brush(path);
}

// Works from the index in the state: 0 or less becomes 1, and the name is looked up afresh from
// it. Nothing is saved here, so unsaved changes in current_variant are lost.
void reload_current_variant() {
    if (variant_count() == 0) return;
    BrushLibraryState& state = brush_library_state;
    if (state.variant_index <= 0) state.variant_index = 1;
    put_current_name(state.variant_index);
    BrushVariant loaded;
    if (load_variant_file(state.variant_name, &loaded)) {
        current_variant = loaded;
        apply_current_variant(true);
        take_loaded_names();
    } else {
        clear_to_empty_variant();
    }
}

bool select_variant(int16_t number) {
    if (number < 1 || number > variant_count()) return false;
    BrushLibraryState& state = brush_library_state;
    // Saving comes before the load that overwrites current_variant. Its result is not looked at,
    // so a copy that could not be written does not stop the choice.
    if (state.variant_index > 0) save_variant_user_copy();
    state.variant_index = number;
    uint8_t name[256] = {};
    if (!variant_name_at(number, name)) return false;
    // The variant is read into a local first, so one that does not load or needs a plug-in leaves
    // current_variant and the current names as they were.
    BrushVariant local;
    if (!load_variant_file(name, &local)) return false;
    if (needs_plugin(local) && !plugin_installed(local)) {
        report_error(message_plugin_missing);
        return false;
    }
    TQXString1023 data_path;
    if (category_data_path(state.library_name, state.category_name, data_path))
        write_category_data_file(name, data_path);
    copy_pstring(state.variant_name, name, sizeof state.variant_name);
    show_variant_names();
    activate_variant_brush(state.category_name, name, true);
    set_clone_type(current_variant.clone_type, 1, 1);
    switch_to_brush_tool_for_variant();
    // The tool's property bar shows the settings this variant uses (grain only where it paints with it).
    build_tool_property_bar();
    report_suite_changes(kSuiteVariantChanged);
    record_variant_changes();
    // A kept brush comes in without passing through reload_current_variant, so the loaded names
    // are taken over here as well. Otherwise the next save would file the new settings under the
    // previous variant.
    take_loaded_names();
    return true;
}

bool select_variant_by_index(int16_t index) {
    // Selector positions start at 0 and variant numbers at 1, so index 4 selects variant 5.
    const bool selected = select_variant(int16_t(index + 1));
    if (selected) {
        if (CVariantSelector* selector = get_variant_selector()) selector->SetCurrentItem(index);
        redraw_element(kElementCurrentVariantLabel, false);
    }
    redraw_element(kElementCurrentVariant, false);
    return selected;
}

bool select_category_by_name(const uint8_t* name) {
    if (!name || name[0] == 0) return false;
    CBrushSelector* selector = get_brush_selector();
    // The selector is asked before the state changes, so an unknown name leaves the current
    // category in place. The new name must then be stored before reload_category_variants, which
    // compares it with the category the variant selector holds.
    if (!selector || !selector->SelectItemByName(name)) return false;
    copy_pstring(brush_library_state.category_name, name, sizeof brush_library_state.category_name);
    show_variant_names();
    reload_category_variants();
    redraw_element(kElementCurrentVariant, false);
    redraw_element(kElementCurrentVariantLabel, false);
    redraw_element(kElementCurrentBrush, false);
    return true;
}

void reload_category_variants() {
    // This still reaches the outgoing variant although the category name may have changed already,
    // because the copy is filed under the loaded names.
    save_variant_user_copy();
    CVariantSelector* selector = get_variant_selector();
    // Filling makes the category's stored variant (or its first) current.
    if (selector && !equal_pstrings(selector->Category(), brush_library_state.category_name))
        fill_variant_selector(selector, brush_library_state.category_name);
    else if (variant_count() > 0)
        // The category shown already: choosing it again is a choice of its variant all the same.
        switch_to_brush_tool_for_variant();
    set_clone_type(current_variant.clone_type, 1, 1);
}

void sync_brush_selectors() {
    CBrushSelector* brushes = get_brush_selector();
    if (!brushes) return;
    brushes->LoadItems();
    if (brushes->Count() == 0) return;
    // A category the library lacks gives way to the first one. The category is committed before
    // the variant is looked up, and a variant name not found there is not committed.
    if (!brushes->SelectItemByName(brush_library_state.category_name)) brushes->SetCurrentItem(0);
    CVariantSelector* variants = get_variant_selector();
    // The category is filled again even when the selector holds it: the library may have changed.
    if (variants) variants->SetCategory(reinterpret_cast<const uint8_t*>("\0"));
    brushes->CommitChoice();
    if (variants && variants->SelectItemByName(brush_library_state.variant_name)) variants->CommitChoice();
}

void record_variant_changes() {
    const std::vector<uint8_t> payload = variant_token_payload();
    // The length covers the header and the names but not the value tokens that follow. Names of 4,
    // 5 and 6 letters give a payload of 6 + 6 + 8 = 20 bytes.
    script_token token{opcode_variant, 0, int32_t(kScriptTokenHeaderSize + payload.size())};
    record_token(&token, kScriptTokenHeaderSize, script_data_token);
    record_token(payload.data(), uint16_t(payload.size()), script_data_raw);
    if (brush_library_state.variant_index <= 0) brush_library_state.variant_index = 1;
    // Then the settings in which the current variant differs from its saved form.
    BrushVariant saved;
    // If the saved form does not load there is nothing to compare with, and the names stand alone
    // in the script.
    if (load_saved_variant_file(brush_library_state.variant_name, &saved))
        record_variant_differences(current_variant, saved);
}

void write_variant_changes_to_session(script_session* session) {
    if (!session || brush_library_state.library_name[0] == 0 || brush_library_state.variant_name[0] == 0)
        return;
    const std::vector<uint8_t> payload = variant_token_payload();
    script_token token{opcode_variant, 0, int32_t(kScriptTokenHeaderSize + payload.size())};
    session_put_bytes(session, &token, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(session, payload.data(), uint16_t(payload.size()), script_data_raw);
    BrushVariant saved;
    if (load_saved_variant_file(brush_library_state.variant_name, &saved))
        put_variant_differences(session, current_variant, saved);
}

void purge_user_variant_files(const TQXString& folder) {
    // Deleting changes the folder under the walk: walk again until a pass deletes nothing.
    for (bool deleted = true; deleted;) {
        deleted = false;
        TQXFileIterator* it = TQXFileIterator::Create(folder, 0, false);
        if (!it) return;
        while (it->Next()) {
            if (it->IsFolder()) continue;
            TQXString1023 name;
            it->GetName(name);
            const std::string text = name.StrGet();
            // The length test asks for at least one character between prefix and extension:
            // "c_a.xml" has 7 and goes on, "c_.xml" has 6 and is passed over.
            if (text.size() <= 6 || text.compare(0, 2, "c_") != 0 ||
                text.compare(text.size() - 4, 4, ".xml") != 0)
                continue;
            TQXString1023 path;
            it->GetFullPath(path);
            // Only a successful deletion asks for another pass, so a file that cannot be removed
            // does not keep the loop running.
            if (std::remove(path.StrGet()) == 0) deleted = true;
        }
        it->Release();
    }
    // The brushes kept for the folder's variants were built from the copies just deleted.
    TQXFileIterator* it = TQXFileIterator::Create(folder, 0, false);
    if (!it) return;
    while (it->Next()) {
        if (it->IsFolder()) continue;
        TQXString1023 name;
        it->GetName(name);
        const std::string text = name.StrGet();
        if (text.size() <= 4 || text.compare(text.size() - 4, 4, ".xml") != 0) continue;
        TQXString1023 path;
        it->GetFullPath(path);
        prebuilt_brush_remove(path);
    }
    it->Release();
}

// Does not call save_variant_user_copy, which would write back the very changes being dropped.
// With the all-variants flag, the category folders under the user root are purged once the alert
// returns 1; otherwise just the current variant's copy is deleted. Either way the variant is
// reread before its kept brush is stored anew or removed.
bool restore_default_variant(int16_t modifiers) {
    BrushLibraryState& state = brush_library_state;
    if (modifiers & kAllVariantsFlag) {
        if (run_alert(kRestoreAllAlert) != 1) return false;
        TQXString1023 library;
        if (!library_folder_path(state.library_name, library, kUserRoot)) return false;
        TQXFileIterator* it = TQXFileIterator::Create(library, 0, false);
        if (!it) return false;
        while (it->Next()) {
            if (!it->IsFolder()) continue;
            TQXString1023 folder;
            it->GetFullPath(folder);
            purge_user_variant_files(folder);
        }
        it->Release();
    } else {
        if (variant_count() == 0) return false;
        if (state.variant_index <= 0) state.variant_index = 1;
        put_current_name(state.variant_index);
        TQXString1023 path;
        if (variant_user_copy_path(state.library_name, state.category_name, state.variant_name, path))
            std::remove(path.StrGet());
    }
    reload_current_variant();
    record_command(opcode_restore_current_variant);
    TQXString1023 packed;
    if (current_variant.version_number != 0 &&
        prebuilt_brush_path(state.library_name, state.category_name, state.variant_name, packed))
        keep_or_forget_prebuilt_brush(packed);
    return true;
}

void reopen_preferred_library() {
    const std::string preferred = general_prefs.library_name(prefs_offset::brush_library);
    uint8_t name[256] = {};
    set_pstring(name, preferred, 64);
    // An empty preference, or one naming the library already open, leaves the library and the
    // selectors untouched.
    if (name[0] == 0 || equal_pstrings(name, brush_library_state.library_name)) return;
    if (open_brush_library(name, true)) sync_brush_selectors();
}

namespace {

constexpr script_command kRestoreCurrentVariant{.number = int16_t(opcode_restore_current_variant),
                                                .flags = 1,
                                                .names = {"restore_current_variant"},
                                                .compile = compile_opcode_at_line_end,
                                                .print = print_name_alone,
                                                .execute = [](const script_call& call) {
                                                    // The command takes no arguments, so a token longer
                                                    // than its header is refused, while a call without a
                                                    // token is accepted.
                                                    if (call.token &&
                                                        call.token->length != kScriptTokenHeaderSize)
                                                        return false;
                                                    // Playing the command only rereads the files; the
                                                    // user copies that restore_default_variant deletes
                                                    // are left alone here.
                                                    reload_current_variant();
                                                    return true;
                                                }};

} // namespace

bool restore_current_variant_command(int16_t mode, script_session* session, script_token* token,
                                     void* context, int32_t alias) {
    return run_script_command(kRestoreCurrentVariant, mode, session, token, context, alias,
                              restore_current_variant_command);
}

bool load_variant_by_names(const uint8_t* library, uint8_t* category, uint8_t* variant, bool report) {
    BrushLibraryState& state = brush_library_state;
    uint8_t folder[64] = {};
    if (!library || !category || !variant || !library_folder_name(library, folder)) {
        if (report) report_error(message_library_not_opened);
        return false;
    }
    if (!equal_pstrings(folder, state.library_name)) {
        // The name is copied out so that the previous library can still be opened again if the
        // attempt to open another one changes the state.
        uint8_t previous[64];
        std::memcpy(previous, state.library_name, sizeof previous);
        if (!open_brush_library(folder, report)) {
            if (previous[0]) open_brush_library(previous, true);
            if (report) report_error(message_library_not_opened);
            return false;
        }
        sync_brush_selectors();
    }
    CBrushSelector* categories = get_brush_selector();
    CVariantSelector* variants = get_variant_selector();
    if (!categories || !variants) return false;
    bool result = true;
    // There are at most two passes: the first may swap in renamed names and go round again, the
    // second may not rename and so has to end.
    for (int pass = 0;; ++pass) {
        if (!categories->SelectItemByName(category)) {
            if (report) report_error(message_category_missing);
            result = false;
            // The search goes on in the fallback category, but the result stays false even if the
            // variant is found there. The category buffer keeps the requested name, so renamed
            // variants are still looked up by it.
            categories->SetCurrentItem(1);
        }
        categories->CommitChoice();
        if (variant[0] == 0 || variants->SelectItemByName(variant)) break;
        bool renamed = false;
        for (int16_t e = 0; e < kRenamedVariantEntries && pass == 0 && !renamed; ++e) {
            Str255 old_category = {}, old_variant = {}, new_category = {}, new_variant = {};
            // An entry is four strings, old category, old variant, new category and new variant,
            // numbered from 1: entry 0 uses strings 1 to 4 and entry 1 uses 5 to 8.
            get_indexed_pstring(old_category, kRenamedVariantsList, int16_t(e * 4 + 1));
            get_indexed_pstring(old_variant, kRenamedVariantsList, int16_t(e * 4 + 2));
            get_indexed_pstring(new_category, kRenamedVariantsList, int16_t(e * 4 + 3));
            get_indexed_pstring(new_variant, kRenamedVariantsList, int16_t(e * 4 + 4));
            if (old_variant[0] == 0 || !equal_pstrings(old_category, category) ||
                !equal_pstrings(old_variant, variant))
                continue;
            std::memcpy(category, new_category, size_t(new_category[0]) + 1);
            std::memcpy(variant, new_variant, size_t(new_variant[0]) + 1);
            renamed = true;
        }
        if (renamed) continue;
        if (report) report_error(message_variant_missing);
        result = false;
        break;
    }
    // This is reached after a missing variant too, so the selector's choice at that point is
    // committed although the function returns false.
    variants->CommitChoice();
    if (result) {
        // The lab's preview and selectors show the variant loaded.
        notify_brush_lab_variant_changed();
        refresh_brush_lab_tab_if_open(true);
    }
    return result;
}
