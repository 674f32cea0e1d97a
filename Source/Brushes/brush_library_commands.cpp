/*
 * Carries out the commands of the brush library: copying, deleting and saving variants, making a
 * category from the selected area, and carrying the current category from one session to the next.
 * The current library, category and variant names live in the shared brush_library_state, length
 * byte first. copy_variant_dialog only collects a destination; copy_variant_to_category does the
 * file work. The copy and the new category both call forget_variant_tree before
 * sync_brush_selectors, so the selectors are synchronised after the old tree is dropped.
 * Remembering and restoring the category share one resource of the preferences file.
 */
#include "Brushes/brush_library_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Controls/contents_manager.h"
#include "Base/current_document.h"
#include "Brushes/brush_commands.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/current_variant.h"
#include "Brushes/variant_saving.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Pictures/picture.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

constexpr int16_t kReplaceVariantAlert = 28;
constexpr int16_t kAlertTitleMessage = 129;
// Serves both as the answer of the replace alert and as the cancel item of the copy dialog.
constexpr int16_t kCancel = 2;
constexpr int16_t kLastVariantMessage = 559;
constexpr int16_t kCopyDialog = 151;
constexpr int16_t kCopyPopupItem = 4;
constexpr int16_t kCategoryMenu = 186;
constexpr int16_t kBrushNamesList = 1004;
constexpr ResType kRememberedCategory = four_cc("MRUB");
constexpr int16_t kNoSelectionMessage = 623;

// The error argument keeps the test from throwing: a missing path, a folder of that name or a path
// that cannot be examined all count as no file.
bool file_exists(const TQXString& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path.StrGet(), error);
}

// Copies beside the destination and renames over it, so that a failed copy leaves no half file.
bool copy_file_over(const TQXString& from, const TQXString& to) {
    // Lying in the destination's own folder, the temporary file is on the same volume, which the
    // rename needs.
    const std::string temporary = std::string(to.StrGet()) + ".part";
    std::error_code error;
    // Overwriting lets a .part file left by an interrupted copy be replaced instead of blocking
    // this one.
    std::filesystem::copy_file(from.StrGet(), temporary, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (!error) std::filesystem::rename(temporary, to.StrGet(), error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

// Compares length-prefixed names byte for byte, so case matters. The lengths are compared first,
// which keeps memcmp within both names.
bool same_name(const uint8_t* a, const uint8_t* b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Both callers take a negative number to mean that there is no preferences file to use.
int16_t remembered_file() {
    return ContentsManager::Instance()->prefsFile.GetRefNum();
}

} // namespace

// The destination should differ from the current category: its old user copy and picture are
// removed before the source's are copied, and within one category the user copy is the same file.
bool copy_variant_to_category(const uint8_t* destination) {
    BrushLibraryState& state = brush_library_state;
    if (!destination || destination[0] == 0 || variant_count() == 0) return false;
    uint8_t variant[256] = {};
    // An index of 0 or less falls back to variant 1. Names over 63 characters are refused, so the
    // length byte and text copied into the state take at most 64 bytes.
    if (!variant_name_at(state.variant_index > 0 ? state.variant_index : 1, variant) || variant[0] > 63)
        return false;
    std::memcpy(state.variant_name, variant, size_t(variant[0]) + 1);
    const uint8_t* library = state.library_name;
    const uint8_t* category = state.category_name;
    // The user's own definition is preferred to the program's, and the picture is taken from the
    // same root. The target is always in the user's root.
    const int16_t from =
        variant_in_user_library(library, category, variant, false) ? kUserRoot : kProgramRoot;
    // Every path is built (and checked to lie inside its brushes folder) before anything is touched.
    TQXString1023 source, source_copy, source_picture, target, target_copy, target_picture, target_folder;
    if (!variant_file_path(library, category, variant, source, from) ||
        !variant_user_copy_path(library, category, variant, source_copy) ||
        !variant_picture_path(library, category, variant, source_picture, from) ||
        !variant_file_path(library, destination, variant, target, kUserRoot) ||
        !variant_user_copy_path(library, destination, variant, target_copy) ||
        !variant_picture_path(library, destination, variant, target_picture, kUserRoot) ||
        !category_folder_path(library, destination, target_folder, kUserRoot))
        return false;
    if (!file_exists(source)) return false;
    // Only the user's root is looked at, so a program variant of the same name in the destination
    // raises no question.
    if (file_exists(target) && report_error_with_alert(kAlertTitleMessage, kReplaceVariantAlert) == kCancel)
        return false;
    std::error_code error;
    std::filesystem::create_directories(target_folder.StrGet(), error);
    // Clears what belonged to the replaced variant; otherwise a source without a user copy or
    // picture would leave the old ones beside the new definition.
    std::filesystem::remove(target_copy.StrGet(), error);
    std::filesystem::remove(target_picture.StrGet(), error);
    if (!copy_file_over(source, target)) {
        report_error(message_file_not_created);
        return false;
    }
    // The user copy and the picture are optional: the source may have neither, and their results
    // do not change the answer.
    if (file_exists(source_copy)) (void)copy_file_over(source_copy, target_copy);
    if (file_exists(source_picture)) (void)copy_file_over(source_picture, target_picture);
    prebuilt_brush_remove(target);
    forget_variant_tree();
    sync_brush_selectors();
    return true;
}

// The last variant of a category is refused with message 559; with no variants nothing happens.
void delete_variant_command() {
    const int16_t count = variant_count();
    if (count == 1) {
        report_error(kLastVariantMessage);
        return;
    }
    if (count > 0) (void)delete_current_variant(true);
}

// Needs at least two categories, since the current one is no destination.
void copy_variant_dialog() {
    CBrushSelector* categories = get_brush_selector();
    if (!categories || categories->Count() <= 1) return;
    MenuHandle menu = create_menu(kCategoryMenu, reinterpret_cast<const uint8_t*>("\x08"
                                                                                  "Category"));
    if (!menu) return;
    int16_t first = 0;
    for (int16_t i = 0; i < categories->Count(); ++i) {
        const unsigned char* name = categories->GetItemName(i);
        // The item is appended before its name is set, so menu item i + 1 stands for selector
        // index i even when the name is null.
        append_menu(menu, reinterpret_cast<const uint8_t*>("\x02XX"));
        if (name) set_menu_item_text(menu, int16_t(i + 1), name);
        // The current category is listed but disabled, and the pop-up starts at the first other
        // one: with the current category at index 0, that is item 2.
        if (name && same_name(name, brush_library_state.category_name))
            disable_menu_item(menu, int16_t(i + 1));
        else if (first == 0)
            first = int16_t(i + 1);
    }
    WindowPtr dialog = open_centered_dialog(kCopyDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) {
        free_menu(menu);
        return;
    }
    set_dialog_popup(dialog, kCopyPopupItem, menu, first);
    show_modal_dialog(dialog);
    int16_t item = 0;
    do {
        // Other items, such as the pop-up itself, keep the dialog open; 0, 1 and cancel end it.
        item = wait_dialog_item(dialog);
    } while (item != 0 && item != 1 && item != kCancel);
    Str255 chosen{};
    // The text is read while the dialog and menu still exist. It stays empty on cancel, which
    // skips the copy below.
    if (item == 1) get_menu_item_text(menu, get_dialog_popup_value(dialog, kCopyPopupItem), chosen);
    close_dialog(dialog);
    free_menu(menu);
    // Runs after the dialog is closed, so the replace alert does not appear over it.
    if (chosen[0] != 0) (void)copy_variant_to_category(chosen);
}

void new_category_from_selection() {
    const canvas* c = current_canvas;
    if (!c || !c->selection_active || c->selection_bounds.bottom <= c->selection_bounds.top ||
        c->selection_bounds.right <= c->selection_bounds.left) {
        report_error(kNoSelectionMessage);
        return;
    }
    BrushLibraryState& state = brush_library_state;
    uint8_t name[256] = {};
    std::memcpy(name, state.category_name, size_t(state.category_name[0]) + 1);
    if (!ask_brush_name(name) || name[0] == 0 || name[0] > 63) return;
    std::string component;
    if (!brush_name_component(name, &component)) return;
    (void)make_category_icon(name);
    // The state must name the new category before the save, because save_variant_as is passed only
    // the variant's name.
    std::memcpy(state.category_name, name, size_t(name[0]) + 1);
    std::memcpy(state.variant_name, name, size_t(name[0]) + 1);
    forget_variant_tree();
    if (!save_variant_as(name, false, true)) return;
    sync_brush_selectors();
    if (select_category_by_name(name))
        if (CVariantSelector* variants = get_variant_selector()) fill_variant_selector(variants, name);
}

void save_variant_under_name() {
    const BrushLibraryState& state = brush_library_state;
    if (state.category_name[0] == 0) return;
    uint8_t name[256] = {};
    std::memcpy(name, state.variant_name, size_t(std::min<uint8_t>(state.variant_name[0], 63)) + 1);
    if (!ask_brush_name(name) || name[0] == 0 || name[0] > 63) return;
    std::string component;
    if (!brush_name_component(name, &component)) return;
    (void)save_variant_as(name, false, true);
}

void remember_brush_category() {
    const int16_t file = remembered_file();
    const uint8_t* name = brush_library_state.category_name;
    if (file < 0 || name[0] == 0) return;
    const int16_t previous = get_current_resource_file();
    set_current_resource_file(file);
    // The old resource goes first, so that type 'MRUB' with number 1 stays unique in the file.
    if (Handle old = get_current_file_resource(kRememberedCategory, 1)) delete_resource(old);
    Handle h = NewHandle(int32_t(name[0]) + 1);
    if (h) {
        std::memcpy(*h, name, size_t(name[0]) + 1);
        static const uint8_t kName[] = "\x04MRUB";
        AddResource(h, kRememberedCategory, 1, kName);
        // Once added, the handle belongs to the resource file; it is freed here only when adding
        // failed.
        if (get_resource_error() == noErr)
            write_resource(h);
        else
            free_handle(h);
    }
    update_resource_file(file);
    set_current_resource_file(previous);
}

void restore_last_brush_category() {
    BrushLibraryState& state = brush_library_state;
    bool found = false;
    const int16_t file = remembered_file();
    if (file >= 0) {
        const int16_t previous = get_current_resource_file();
        set_current_resource_file(file);
        if (Handle h = get_current_file_resource(kRememberedCategory, 1)) {
            const int32_t size = get_handle_size(h);
            const auto* stored = reinterpret_cast<const uint8_t*>(*h);
            // The length byte is trusted only when the block holds that many bytes and the name fits.
            std::string component;
            // The size is tested before the length byte is read. That byte takes one place itself,
            // so a block of 5 bytes holds at most 4 characters: length 4 passes, length 5 does
            // not.
            if (size >= 1 && stored[0] >= 1 && stored[0] < sizeof state.category_name && stored[0] < size &&
                brush_name_component(stored, &component)) {
                std::memcpy(state.category_name, stored, size_t(stored[0]) + 1);
                found = true;
            }
            // Released only after the name was copied, since stored points into the block.
            release_resource(h);
        }
        set_current_resource_file(previous);
    }
    if (!found) {
        Str255 text{};
        get_indexed_pstring(text, kBrushNamesList, 1);
        copy_pstring(state.category_name, text, sizeof state.category_name);
        get_indexed_pstring(text, kBrushNamesList, 2);
        copy_pstring(state.variant_name, text, sizeof state.variant_name);
    }
}
