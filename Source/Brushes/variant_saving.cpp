/*
 * Writes and removes the user's brush files: variant definitions, their pictures and category
 * icons, all under the library and category named in brush_library_state. Saving works from the
 * global current_variant, and the thumbnail writers change its radius for a moment and put it
 * back. Once files have changed, saving and deleting both drop the packed brush, forget the
 * variant tree and refill the selector, in that order, so that the list is rebuilt from the new
 * state.
 */
#include "Brushes/variant_saving.h"

#include "GessaryRIPLib/GessaryRIPLib.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "AppShell/mouse_down.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "BrushLab/stroke_preview.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_plugins.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"
#include "Brushes/captured_dab.h"
#include "Brushes/current_variant.h"
#include "Brushes/dab_preview.h"
#include "Brushes/variant_apply.h"
#include "Color/current_colors.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "DocumentWindows/pixel_handles.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/display.h"
#include "Platform/Tollix/tollix_file.h"
#include "Scripts/playback_state.h"
#include "Selections/clipboard_sync.h"

namespace {

constexpr int16_t kNibSide = 30;
constexpr int16_t kIconSide = 30;
constexpr int16_t kStrokeRows = 24;
constexpr int16_t kStrokeColumns = 151;
// Thumbnails use fixed radii, so a variant's own size does not decide how much of the small
// picture it fills.
constexpr float kThumbnailRadius = 10.0f;
constexpr float kStrokeRadius = 3.5f;
constexpr int16_t kReplaceVariantAlert = 28;
constexpr int16_t kDeleteVariantAlert = 31;
constexpr int16_t kReplaceIconAlert = 8;
constexpr int16_t kAlertTitleMessage = 129;
constexpr int16_t kShippedNoteList = 400;
constexpr int16_t kShippedNote = 225;
constexpr int16_t kNameDialog = 7;
constexpr int16_t kNameItem = 3;
constexpr int16_t kNameTooLong = 335;
constexpr int kLongestName = 23;
constexpr int16_t kCancel = 2;
constexpr int16_t kPreviewDrawMode = 2;

// The error_code overload does not throw on a failed lookup; it returns false, so a path that
// cannot be examined counts as no file.
bool file_exists(const TQXString& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path.StrGet(), error);
}

// The result is ignored because callers also pass paths where no file may exist.
void remove_file(const TQXString& path) {
    std::remove(path.StrGet());
}

const uint8_t* library() {
    return brush_library_state.library_name;
}
const uint8_t* category() {
    return brush_library_state.category_name;
}

// Both sizes must be above zero, as the writer below allocates rows x columns bytes from them.
bool has_captured_picture() {
    return current_variant.dab_type == dab_captured && captured_dab_rows > 0 && captured_dab_cols > 0;
}

// The captured dab as the variant's ".jpg" beside its definition in the user folder.
void write_captured_picture(const uint8_t* name) {
    if (!has_captured_picture()) return;
    std::vector<uint8_t> samples(size_t(captured_dab_rows) * size_t(captured_dab_cols));
    // Returning here when the dab cannot be read keeps a picture of zeros from being written.
    if (!read_captured_dab(samples.data(), captured_dab_rows, captured_dab_cols)) return;
    TQXString1023 path;
    if (variant_picture_path(library(), category(), name, path, kUserRoot))
        (void)write_grey_pixels_jpeg(captured_dab_rows, captured_dab_cols, samples.data(), path);
}

void write_current_category_data(const uint8_t* name) {
    TQXString1023 path;
    if (category_data_path(library(), category(), path)) write_category_data_file(name, path);
}

// The user's category folder, made when missing.
bool make_user_category_folder(const uint8_t* cat) {
    TQXString1023 folder;
    if (!category_folder_path(library(), cat, folder, kUserRoot)) return false;
    std::error_code error;
    // create_directories returns false for a folder that already exists, so success is judged by
    // the is_directory test that follows.
    std::filesystem::create_directories(folder.StrGet(), error);
    return std::filesystem::is_directory(folder.StrGet(), error);
}

} // namespace

bool prebuilt_brush_path(const uint8_t* library_name, const uint8_t* category_name, const uint8_t* variant,
                         TQXString& out) {
    return variant_file_path(library_name, category_name, variant, out, kUserRoot);
}

// Works in a fixed order: paths, question, folder, old files, definition, then everything that
// goes with the definition. A path that cannot be built or a cancelled question returns before
// anything on disk or in current_variant has changed.
bool save_variant_as(const uint8_t* name, bool keep_colours, bool ask) {
    if (!name || name[0] == 0) return false;
    TQXString1023 definition, copy;
    if (!variant_file_path(library(), category(), name, definition, kUserRoot) ||
        !variant_user_copy_path(library(), category(), name, copy))
        return false;
    // With ask false the alert is skipped and an existing definition is replaced without a word.
    if (ask && file_exists(definition) &&
        report_error_with_alert(kAlertTitleMessage, kReplaceVariantAlert) == kCancel)
        return false;
    if (!make_user_category_folder(category())) return false;
    remove_file(definition);
    remove_file(copy);
    // The flag is set in current_variant itself, before the copy below is taken, so it stays set
    // after the save. With keep_colours false, a flag that was already set is left alone.
    if (keep_colours) current_variant.pen_control_flags |= pen_control_save_colors;
    // The brush plug-in's state goes into the variant before it is written.
    select_brush_plugin();
    plugin_brush_pack(&current_variant);
    // The new name goes into a copy, so current_variant keeps the name it was loaded under. The
    // length byte is copied too: a name of 5 characters takes 6 bytes.
    BrushVariant saved = current_variant;
    std::memcpy(saved.variant_name, name, size_t(name[0]) + 1);
    saved.hash_matched = 1;
    if (!write_variant_file(&saved, definition)) return false;
    write_captured_picture(name);
    TQXString1023 packed;
    // The packed brush is kept under the definition's path and would still reflect the definition
    // just replaced.
    if (prebuilt_brush_path(library(), category(), name, packed)) prebuilt_brush_remove(packed);
    write_current_category_data(name);
    save_variant_user_copy();
    write_nib_thumbnail(name);
    write_stroke_thumbnail(name);
    forget_variant_tree();
    // The selector is filled again: the category data makes the new variant its current item.
    if (CVariantSelector* selector = get_variant_selector()) fill_variant_selector(selector, category());
    return true;
}

// Draws the dab from current_variant with a borrowed radius and the thumbnail flag set. Both are
// restored right after the drawing, before the path is built, so a failed path or write cannot
// leave the user's brush at radius 10.
void write_nib_thumbnail(const uint8_t* name) {
    pixel_handle scratch = get_scratch_pixel_handle(kNibSide, kNibSide);
    if (!scratch) return;
    const float radius = current_variant.radius;
    const uint8_t thumbnail = dab_preview_thumbnail;
    current_variant.radius = kThumbnailRadius;
    dab_preview_thumbnail = 1;
    const Rect whole{0, 0, kNibSide, kNibSide};
    // The scratch block begins with its bounds and the pixels follow, which is why the write below
    // starts sizeof(Rect) bytes in.
    std::memcpy(*scratch, &whole, sizeof whole);
    draw_dab_preview(scratch, nullptr, 2, 0xFFFFFF, kPreviewDrawMode);
    current_variant.radius = radius;
    dab_preview_thumbnail = thumbnail;
    TQXString1023 path;
    if (variant_nib_path(library(), category(), name, path, kUserRoot))
        (void)write_pixels_jpeg(kNibSide, kNibSide,
                                reinterpret_cast<const uint32_t*>(*scratch + sizeof(Rect)), path);
    // Each scratch handle obtained is released here; the early return above had none to release.
    release_scratch_pixel_handle();
}

// Draws a sample stroke with colour 0 and a small radius, both borrowed from global state and
// given back afterwards.
void write_stroke_thumbnail(const uint8_t* name) {
    StrokePreview preview(kStrokeColumns, kStrokeRows, 72.0, -1);
    preview.SetColors(0xE6E6E6, 0xCCCCCC, 11);
    // Long strokes keep a quarter of their count: 200 becomes 50, while 30 stays 30.
    preview.SetCount(preview.Count() / 40 > 1 ? preview.Count() / 4 : preview.Count());
    const uint32_t colour = engine_color_state.current_color;
    const float radius = current_variant.radius;
    engine_color_state.current_color = 0;
    current_variant.radius = kStrokeRadius;
    // The changed settings are applied before drawing, and applied again once the old ones are
    // back; without the second call the engine would be left with the thumbnail's settings.
    apply_current_variant(false);
    preview.Draw();
    engine_color_state.current_color = colour;
    current_variant.radius = radius;
    apply_current_variant(false);
    TQXString1023 path;
    if (variant_stroke_path(library(), category(), name, path, kUserRoot))
        (void)write_pixels_jpeg(kStrokeRows, kStrokeColumns, preview.Pixels().data(), path);
}

int16_t delete_current_variant(bool ask) {
    BrushLibraryState& state = brush_library_state;
    if (variant_count() == 0) return 0;
    uint8_t variant[256] = {};
    // The selector's index counts from 1; without a valid one the first variant is taken.
    if (!variant_name_at(state.variant_index > 0 ? state.variant_index : 1, variant)) return 0;
    TQXString1023 definition, shipped;
    if (!variant_file_path(library(), category(), variant, definition, kUserRoot)) return 0;
    // Without a user definition there is nothing to confirm, so the question is skipped and the
    // remaining user files are still cleared.
    if (ask && file_exists(definition)) {
        Str255 title = {}, note = {};
        get_indexed_pstring(title, kMessageList, kAlertTitleMessage);
        // The note is filled in only when the program folder has a variant of this name, whose
        // definition outlives the deletion. Otherwise it stays empty.
        if (variant_file_path(library(), category(), variant, shipped, kProgramRoot) && file_exists(shipped))
            get_indexed_pstring(note, kShippedNoteList, kShippedNote);
        set_param_texts(title, variant, category(), note);
        // Any answer but 1 returns before a file is removed.
        if (run_alert(kDeleteVariantAlert) != 1) return 0;
    }
    remove_file(definition);
    TQXString1023 copy, nib, stroke, picture;
    if (variant_user_copy_path(library(), category(), variant, copy)) remove_file(copy);
    if (variant_nib_path(library(), category(), variant, nib, kUserRoot)) remove_file(nib);
    if (variant_stroke_path(library(), category(), variant, stroke, kUserRoot)) remove_file(stroke);
    if (has_captured_picture() && variant_picture_path(library(), category(), variant, picture, kUserRoot))
        remove_file(picture);
    TQXString1023 packed;
    if (prebuilt_brush_path(library(), category(), variant, packed)) prebuilt_brush_remove(packed);
    forget_variant_tree();
    // No user copy is written for the variant being deleted.
    state.variant_index = -1;
    // Category data is rewritten only if the first variant could be selected, and then carries
    // that variant's name.
    if (select_variant(1)) write_current_category_data(state.variant_name);
    if (CVariantSelector* selector = get_variant_selector()) fill_variant_selector(selector, category());
    return 1;
}

bool make_category_icon(const uint8_t* cat) {
    canvas* c = current_canvas;
    if (!c || !cat || cat[0] == 0) return false;
    Rect area{0, 0, c->height, c->width};
    // The selection is clipped to the canvas: a left edge of -5 becomes 0. One lying wholly
    // outside ends up with no rows or columns and is refused below.
    if (canvas_has_selection(c)) {
        const Rect& s = c->selection_bounds;
        area = Rect{std::max<int16_t>(s.top, 0), std::max<int16_t>(s.left, 0),
                    std::min<int16_t>(s.bottom, c->height), std::min<int16_t>(s.right, c->width)};
    }
    const int rows = area.bottom - area.top, columns = area.right - area.left;
    if (rows <= 0 || columns <= 0) return false;
    TQXString1023 icon;
    if (!category_icon_path(library(), cat, icon, kUserRoot)) return false;
    if (file_exists(icon) && report_error_with_alert(kAlertTitleMessage, kReplaceIconAlert) == kCancel)
        return false;
    IPictureDatabase* db = slot_database(c->image_plane);
    if (!db) return false;
    std::vector<uint32_t> pixels, row;
    try {
        // Both buffers are allocated before the folder or icon is touched, so running out of
        // memory changes nothing on disk.
        pixels.resize(size_t(kIconSide) * kIconSide);
        row.resize(size_t(columns));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    // Each icon pixel takes the picture pixel at its centre: a small area is scaled up, a large one down.
    for (int y = 0; y < kIconSide; ++y) {
        // Since 2y + 1 is at most 59 and the divisor is 60, the row stays inside the area. With
        // 300 rows, y = 0 reads row 5 and y = 29 row 295; with 10 rows they read 0 and 9.
        const int source_row = area.top + (2 * y + 1) * rows / (2 * kIconSide);
        // Only one picture row is held at a time, however large the area is.
        db->pb_get(short(source_row), area.left, short(columns), row.data());
        for (int x = 0; x < kIconSide; ++x)
            pixels[size_t(y) * kIconSide + size_t(x)] =
                row[size_t((2 * x + 1) * columns / (2 * kIconSide))] & 0xFFFFFF;
    }
    // The folder is made last, so a cancelled or failed attempt leaves no empty folder behind.
    if (!make_user_category_folder(cat)) return false;
    // The writer returns 0 on success, which becomes true here.
    return write_pixels_jpeg(kIconSide, kIconSide, pixels.data(), icon) == 0;
}

void fill_variant_menu(MenuHandle menu, int16_t first) {
    if (!menu) return;
    // The set sorts the names and merges the two folders, so a user variant with a shipped one's
    // name is listed once.
    std::set<std::string> names;
    list_variant_names(&names, category(), kUserRoot);
    list_variant_names(&names, category(), kProgramRoot);
    int16_t position = 0;
    for (const std::string& text : names) {
        ++position;
        uint8_t name[256];
        set_pstring(name, text, sizeof name);
        convert_pstring_text(name, true);
        prepare_desired_memory();
        append_menu(menu, reinterpret_cast<const unsigned char*>("\x02XX"));
        // The menu must already hold exactly first items: with first 4, the first name becomes
        // item 5. A different count would put names on the wrong items.
        const int16_t item = int16_t(first + position);
        set_menu_item_text(menu, item, name);
        // Each variant is loaded into a local, so filling the menu does not disturb
        // current_variant.
        BrushVariant local;
        const bool loads = load_variant_file(name, &local);
        // Brush plug-ins are not loaded by this program: a variant that needs one cannot be chosen.
        if (!loads || local.pen_type >= 100 || local.stroke_type >= stroke_plugin_first)
            disable_menu_item(menu, item);
    }
    insert_menu(menu, -1);
    update_last_effect_items();
}

// The dialog edits a local copy, so name is unchanged after a cancel. The caller's buffer needs 24
// bytes, the length and up to 23 characters, and must hold a valid length-prefixed string on
// entry.
bool ask_brush_name(uint8_t* name) {
    if (!name) return false;
    Str255 text{};
    std::memcpy(text, name, size_t(std::min<uint8_t>(name[0], 255)) + 1);
    if (!run_name_dialog(kNameDialog, kNameItem, text, kLongestName, [](unsigned char* typed) {
            if (typed[0] > kLongestName) {
                report_error(kNameTooLong);
                return false;
            }
            // A slash would name a folder inside the category.
            for (int i = 1; i <= typed[0]; ++i)
                if (typed[i] == '/') typed[i] = '-';
            return true;
        }))
        return false;
    std::memcpy(name, text, size_t(text[0]) + 1);
    return true;
}
