// The new picture dialog: size, resolution, units and paper colour of a new document; its last values
// are kept as 'NEWP' id 0 in the preferences file.
#include "AppShell/new_picture_dialog.h"

#include <cmath>
#include <cstring>
#include <string>

#include "AppShell/preferences.h"
#include "Base/byte_fields.h"
#include "Base/menu_state.h"
#include "Color/choose_color.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kNewPictureDialog = 9;
constexpr int16_t kOkItem = 1, kCancelItem = 2, kWidthItem = 3, kHeightItem = 4, kResolutionItem = 5;
constexpr int16_t kWidthUnitItem = 6, kHeightUnitItem = 7, kResolutionUnitItem = 8;
constexpr int16_t kWidthLabel = 9, kHeightLabel = 10, kResolutionLabel = 11, kSizeTextItem = 12;
constexpr int16_t kFramesItem = 14, kPaperItem = 16, kFirstGroup = 17, kSecondGroup = 19;
// These two items are hidden before the dialog is first shown.
constexpr int16_t kHiddenFirst = 18, kHiddenSecond = 20;
constexpr int16_t kSizeText = 522, kKilobytes = 83, kMegabytes = 84, kPaperPrompt = 86;
constexpr ResType kNEWP = four_cc("NEWP");
// Limits for the numbers as typed, in whatever unit is shown. The limit in pixels is checked
// separately, after conversion and rounding.
constexpr double kSmallest = 0.2, kLargestSize = 100000.0, kLargestResolution = 10000.0;
constexpr int32_t kLargestPixels = 16382;
constexpr double kCmPerInch = 2.54;

// What the dialog shows, in pixels and pixels per inch, with the units it shows them in.
struct picture_fields {
    // Sizes stay in pixels whatever unit is shown, so a change of unit converts only the text and
    // never the picture's size.
    double width = 0, height = 0; // pixels
    double resolution = 72.0;     // pixels per inch
    int16_t width_unit = unit_pixels, height_unit = unit_pixels, resolution_unit = 1;
    uint32_t paper = 0xFFFFFF;
    // The size at opening, which the percent unit counts as 100.
    double width_reference = 0, height_reference = 0; // 100 percent
};

// The dialog that is up, for the swatch's drawing procedure.
picture_fields* g_shown = nullptr;

// Writes the value into the item in the unit and shows it.
void show_value(WindowPtr dialog, int16_t item, double value, int16_t unit) {
    Handle h = dialog_item_handle(dialog, item);
    if (!h) return;
    // The formatted text goes into the item's handle first, then is read back as a Pascal string
    // and set again through the dialog, which shows it.
    format_real_text(h, value, unit);
    Str255 text{};
    get_item_text(h, text);
    set_dialog_item_text(dialog, item, text);
}

double shown_resolution(const picture_fields& f) {
    // Unit 2 is pixels per centimetre: 254 pixels per inch shows as 254 / 2.54 = 100.
    return f.resolution_unit == 2 ? f.resolution / kCmPerInch : f.resolution;
}

void show_all(WindowPtr dialog, const picture_fields& f) {
    show_value(dialog, kWidthItem, pixels_to_unit(f.width, f.width_unit, f.resolution, f.width_reference),
               f.width_unit);
    show_value(dialog, kHeightItem, pixels_to_unit(f.height, f.height_unit, f.resolution, f.height_reference),
               f.height_unit);
    // The resolution always shows its decimals.
    show_value(dialog, kResolutionItem, shown_resolution(f), unit_inches);
    set_dialog_popup_value(dialog, kWidthUnitItem, f.width_unit);
    set_dialog_popup_value(dialog, kHeightUnitItem, f.height_unit);
    set_dialog_popup_value(dialog, kResolutionUnitItem, f.resolution_unit);
}

void draw_paper(WindowPtr dialog, int16_t item) {
    if (g_shown) draw_color_swatch(dialog_item_box(dialog, item), g_shown->paper);
}

void draw_group(WindowPtr dialog, int16_t item) {
    const Rect box = dialog_item_box(dialog, item);
    draw_etched_frame(box);
}

// Reads the three numbers as typed (nothing reported); false when one is not a number in its range.
bool read_typed(WindowPtr dialog, const picture_fields& f, double* width, double* height, double* resolution,
                bool report) {
    double w = 0, h = 0, r = 0;
    // The resolution is read first because the conversions of width and height below need it. A
    // bad resolution therefore ends the reading before either side is looked at.
    if (!get_item_real_in_range(dialog_item_handle(dialog, kResolutionItem), &r, kSmallest,
                                kLargestResolution, report))
        return false;
    // The reverse of shown_resolution: 100 typed per centimetre becomes 254 pixels per inch.
    const double ppi = f.resolution_unit == 2 ? r * kCmPerInch : r;
    // The outputs are written only after all three numbers have passed, so a false result leaves
    // the caller's values as they were.
    if (!get_item_real_in_range(dialog_item_handle(dialog, kWidthItem), &w, kSmallest, kLargestSize,
                                report) ||
        !get_item_real_in_range(dialog_item_handle(dialog, kHeightItem), &h, kSmallest, kLargestSize, report))
        return false;
    *resolution = ppi;
    *width = unit_to_pixels(w, f.width_unit, ppi, f.width_reference);
    *height = unit_to_pixels(h, f.height_unit, ppi, f.height_reference);
    return true;
}

// OK is enabled and the size text shown only while both sides are 1 to 16382 pixels.
void update_size(WindowPtr dialog, picture_fields& f) {
    double w = 0, h = 0, r = 0;
    const bool typed = read_typed(dialog, f, &w, &h, &r, false);
    // While a field holds unusable text, f keeps the last good numbers, and a change of unit then
    // converts those.
    if (typed) {
        f.width = w;
        f.height = h;
        f.resolution = r;
    }
    // Sides are rounded before the test: 0.4 becomes 0 and disables OK, while 16382.4 becomes
    // 16382 and still fits.
    const int32_t pw = int32_t(std::lround(f.width)), ph = int32_t(std::lround(f.height));
    const bool fits = typed && pw >= 1 && ph >= 1 && pw <= kLargestPixels && ph <= kLargestPixels;
    set_dialog_item_enabled(dialog, kOkItem, fits);
    // Stays empty when the size does not fit, which clears the size line.
    Str255 text{};
    if (fits) {
        const std::string size = new_picture_size_text(pw, ph);
        set_pstring(text, size);
    }
    Str255 old{};
    get_dialog_item_text(dialog, kSizeTextItem, old);
    // Compares the length byte and the characters after it. The item is set only when the text
    // differs, as this runs after each handled item and would otherwise rewrite the same line
    // again and again.
    if (std::memcmp(old, text, size_t(old[0]) + 1) != 0) set_dialog_item_text(dialog, kSizeTextItem, text);
}

// Reads 'NEWP' id 0 from the file (the current resource file is kept); false when it has none.
bool read_newp(int16_t file, picture_fields& f) {
    if (file <= 0) return false;
    // The lookup works on the current resource file, so the former one is saved here and must be
    // put back on each way out that follows.
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    Handle h = get_current_file_resource(kNEWP, 0);
    bool ok = false;
    // A record shorter than 22 bytes is treated as missing, since the reader takes bytes up to
    // offset 21.
    if (h && get_handle_size(h) >= new_picture_record_size) {
        new_picture_record r;
        read_new_picture_record(reinterpret_cast<const uint8_t*>(*h), &r);
        // One zero or negative number rejects the whole record and leaves f untouched, so the
        // caller can go on to another file or to its own values.
        ok = r.width > 0 && r.height > 0 && r.resolution > 0;
        if (ok) {
            // The fields are 16.16 fixed point: 41943040 / 65536 gives 640 pixels.
            f.width = r.width / 65536.0;
            f.height = r.height / 65536.0;
            f.resolution = r.resolution / 65536.0;
            f.resolution_unit = r.resolution_unit == 2 ? 2 : 1;
            // Drops the top byte and keeps the colour as 0x00RRGGBB.
            f.paper = r.paper_color & 0xFFFFFF;
        }
    }
    if (h) release_resource(h);
    set_current_resource_file(saved);
    return ok;
}

// Updates the existing resource or adds a new one. A failure returns quietly with the current
// resource file restored, so the accepted dialog does not depend on the save.
void write_newp(int16_t file, const picture_fields& f) {
    if (file <= 0) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    Handle h = get_current_file_resource(kNEWP, 0);
    if (!h) {
        h = NewHandle(new_picture_record_size);
        if (!h) {
            set_current_resource_file(saved);
            return;
        }
        static const unsigned char kEmptyName[1] = {0};
        AddResource(h, kNEWP, 0, kEmptyName);
        if (get_resource_error() != noErr) {
            // The handle has not become a resource yet, so it is freed as plain memory; once added
            // it has to go through release_resource instead.
            free_handle(h);
            set_current_resource_file(saved);
            return;
        }
    } else if (get_handle_size(h) < new_picture_record_size) {
        set_handle_size(h, new_picture_record_size);
        // The size is read again because growing a handle can fail, and writing 22 bytes into the
        // shorter block would run past its end.
        if (get_handle_size(h) < new_picture_record_size) {
            release_resource(h);
            set_current_resource_file(saved);
            return;
        }
    }
    new_picture_record r;
    // The dialog's limits keep these products within 32 bits. The largest is a resolution of 10000
    // per centimetre, 25400 per inch, and 25400 * 65536 = 1664614400.
    r.width = int32_t(std::lround(f.width * 65536.0));
    r.height = int32_t(std::lround(f.height * 65536.0));
    r.resolution = int32_t(std::lround(f.resolution * 65536.0));
    r.resolution_unit = f.resolution_unit;
    r.paper_color = f.paper;
    write_new_picture_record(r, reinterpret_cast<uint8_t*>(*h));
    // The order matters: by Resource Manager rules only a resource marked as changed is written,
    // and the handle may not be used after its release.
    mark_resource_changed(h);
    write_resource(h);
    release_resource(h);
    update_resource_file(file);
    set_current_resource_file(saved);
}

// A change of a size unit shows the same length in the new unit.
void change_unit(WindowPtr dialog, picture_fields& f, int16_t item) {
    const int16_t unit = get_dialog_popup_value(dialog, item);
    // A popup value outside the known units changes nothing.
    if (unit < unit_pixels || unit > unit_percent) return;
    // Takes in the typed text while f still holds the old unit. With 2 inches at 72 pixels per
    // inch this stores 144 pixels; if the unit were switched to pixels first, the same text would
    // be read as 2 pixels.
    update_size(dialog, f);
    if (item == kWidthUnitItem) {
        f.width_unit = unit;
        show_value(dialog, kWidthItem, pixels_to_unit(f.width, unit, f.resolution, f.width_reference), unit);
    } else {
        f.height_unit = unit;
        show_value(dialog, kHeightItem, pixels_to_unit(f.height, unit, f.resolution, f.height_reference),
                   unit);
    }
}

} // namespace

// Bytes 8 to 11, the two constant words, are skipped. The caller must supply at least 22 bytes and
// check the values, as nothing is tested here.
void read_new_picture_record(const uint8_t* p, new_picture_record* r) {
    r->width = int32_t(le_get32(p));
    r->height = int32_t(le_get32(p + 4));
    r->resolution = int32_t(le_get32(p + 12));
    r->resolution_unit = int16_t(le_get16(p + 16));
    r->paper_color = le_get32(p + 18);
}

// Fills all 22 bytes in little-endian order, with the last field at offsets 18 to 21, so a newly
// allocated handle needs no clearing first.
void write_new_picture_record(const new_picture_record& r, uint8_t* p) {
    le_put32(p, uint32_t(r.width));
    le_put32(p + 4, uint32_t(r.height));
    le_put16(p + 8, 1);
    le_put16(p + 10, 1);
    le_put32(p + 12, uint32_t(r.resolution));
    le_put16(p + 16, uint16_t(r.resolution_unit));
    le_put32(p + 18, r.paper_color);
}

std::string new_picture_size_text(int32_t width, int32_t height) {
    Str255 label{}, unit{};
    get_indexed_pstring(label, kMessageList, kSizeText);
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
    uint64_t amount = 0;
    // 262144 pixels take exactly one megabyte at four bytes each, so the megabyte figure is never
    // below 1. A 100 x 100 picture has 40000 bytes and gives 40 kilobytes; 640 x 480 has 1228800
    // bytes and gives 2 megabytes.
    if (uint64_t(width) * uint64_t(height) < 262144) {
        amount = (bytes + 1023) / 1024;
        get_indexed_pstring(unit, kMessageList, kKilobytes);
    } else {
        amount = (bytes + 1048575) / 1048576;
        get_indexed_pstring(unit, kMessageList, kMegabytes);
    }
    return std::string(reinterpret_cast<const char*>(label + 1), label[0]) + std::to_string(amount) +
           std::string(reinterpret_cast<const char*>(unit + 1), unit[0]);
}

bool new_picture_dialog(int16_t* width, int16_t* height, double* resolution, int16_t* width_unit,
                        int16_t* height_unit, int16_t* resolution_unit, uint32_t* paper_colour,
                        uint8_t* movie, int16_t* frames, bool use_given) {
    if (!width || !height || !resolution || !width_unit || !height_unit || !resolution_unit ||
        !paper_colour || !movie || !frames)
        return false;
    picture_fields f;
    const int16_t default_unit = int16_t(general_prefs.u16(prefs_offset::measuring_unit));
    // A measuring unit outside the known range falls back to unit 1.
    const int16_t start_unit = default_unit >= unit_pixels && default_unit <= unit_percent ? default_unit : 1;
    ContentsManager* contents = ContentsManager::Instance();
    const int16_t prefs = contents ? contents->prefsFile.GetRefNum() : -1;
    bool from_newp = false;
    if (!use_given && contents)
        from_newp = read_newp(prefs, f) || read_newp(contents->supportFile.GetRefNum(), f);
    // Reached with use_given, or when neither the preferences file nor the support file, tried in
    // that order, holds a usable record. A resolution that is not positive becomes 72.
    if (!from_newp) {
        f.width = *width;
        f.height = *height;
        f.resolution = *resolution > 0 ? *resolution : 72.0;
        f.resolution_unit = *resolution_unit == 2 ? 2 : 1;
        f.paper = *paper_colour & 0xFFFFFF;
    }
    f.width_unit =
        use_given && *width_unit >= unit_pixels && *width_unit <= unit_percent ? *width_unit : start_unit;
    f.height_unit =
        use_given && *height_unit >= unit_pixels && *height_unit <= unit_percent ? *height_unit : start_unit;
    // Taken after the start size is settled, so both sides read 100 when the percent unit is
    // chosen before any edit.
    f.width_reference = f.width;
    f.height_reference = f.height;

    WindowPtr dialog = open_centered_dialog(kNewPictureDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) {
        report_error(11);
        return false;
    }
    // Kept so that a dialog already up gets its swatch colour back when this one closes.
    picture_fields* const outer = g_shown;
    g_shown = &f;
    int16_t keyboard = 0;
    const bool keyboard_changed = reset_keyboard_mode(&keyboard);
    // The paper item stays enabled because a click on it opens the colour choice. The group frames
    // are disabled items: they are drawn but report no clicks.
    set_dialog_item(dialog, kPaperItem, user_item, draw_paper, nullptr);
    set_dialog_item(dialog, kFirstGroup, user_item | item_disabled, draw_group, nullptr);
    set_dialog_item(dialog, kSecondGroup, user_item | item_disabled, draw_group, nullptr);
    hide_dialog_item(dialog, kHiddenFirst);
    hide_dialog_item(dialog, kHiddenSecond);
    show_all(dialog, f);
    show_value(dialog, kFramesItem, *frames >= 1 ? *frames : 1, unit_pixels);
    // Must follow show_all, because it reads the fields back from the dialog. It sets the OK
    // button and the size line before the dialog becomes visible.
    update_size(dialog, f);
    select_item_text(dialog, kWidthItem, 0, 0x7FFF);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);

    bool accepted = false;
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item);
        // Ends the loop without acceptance, yet the clean-up after it still runs.
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        switch (item) {
        case kOkItem: {
            double w = 0, h = 0, r = 0;
            // Reads again with reporting on, so a bad number is named to the user. The break
            // leaves only the switch, and the dialog stays up.
            if (!read_typed(dialog, f, &w, &h, &r, true)) break;
            int32_t frame_count = 1;
            if (!get_item_long(dialog_item_handle(dialog, kFramesItem), &frame_count, 1, 32767)) break;
            const long pw = std::lround(w), ph = std::lround(h);
            // Besides keeping the size in range, this makes the casts to int16_t below exact, as
            // 16382 is less than 32767.
            if (pw < 1 || ph < 1 || pw > kLargestPixels || ph > kLargestPixels) break;
            f.width = w;
            f.height = h;
            f.resolution = r;
            *width = int16_t(pw);
            *height = int16_t(ph);
            *resolution = r;
            *width_unit = f.width_unit;
            *height_unit = f.height_unit;
            *resolution_unit = f.resolution_unit;
            *paper_colour = f.paper;
            *movie = 0;
            *frames = int16_t(frame_count);
            // With use_given the caller owns the settings, so the kept ones are not replaced.
            if (!use_given) write_newp(prefs, f);
            accepted = done = true;
            break;
        }
        case kCancelItem:
            done = true;
            break;
        case kWidthUnitItem:
        case kHeightUnitItem:
            change_unit(dialog, f, item);
            break;
        case kResolutionUnitItem: {
            // The typed resolution is read in the old unit before the switch. Going from 72 pixels
            // per inch to centimetres then shows 72 / 2.54, about 28.35.
            update_size(dialog, f);
            const int16_t unit = get_dialog_popup_value(dialog, item);
            if (unit == 1 || unit == 2) f.resolution_unit = unit;
            show_value(dialog, kResolutionItem, shown_resolution(f), unit_inches);
            break;
        }
        case kWidthLabel:
        case kHeightLabel:
        case kResolutionLabel:
            // Labels 9, 10 and 11 stand for fields 3, 4 and 5: a click on label 10 gives 3 + (10 -
            // 9) = 4 and selects the whole height text.
            select_item_text(dialog, int16_t(kWidthItem + (item - kWidthLabel)), 0, 0x7FFF);
            break;
        case kPaperItem: {
            Str255 prompt{};
            get_indexed_pstring(prompt, kMessageList, kPaperPrompt);
            uint32_t picked = 0;
            if (choose_color(f.paper, &picked, prompt)) {
                f.paper = picked;
                saved_port keep;
                // Drawing goes to the current port, so the dialog's is set before the new colour
                // is painted directly into the swatch.
                set_port(dialog);
                draw_paper(dialog, kPaperItem);
            }
            break;
        }
        default:
            break;
        }
        // Keeps the stored size, the OK button and the size line in step with what was just typed
        // or chosen. After OK or Cancel there is nothing left to update.
        if (!done) update_size(dialog, f);
    }
    // Put back before f goes out of scope, as draw_paper would otherwise read fields that no
    // longer exist.
    g_shown = outer;
    close_dialog(dialog);
    if (keyboard_changed) restore_keyboard_mode(keyboard);
    set_modal_menu_state(false);
    return accepted;
}
