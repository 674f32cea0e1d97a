/*
 * Keeps the print settings and print record, computes where a picture lands on the page, and
 * brackets each page's output. The dialog setup functions run before and after a dialog and
 * install hooks that edit the shared print_settings. Page opening then reads the mode and port
 * from those settings to choose between bands and one piece. layout_print_page works from its
 * request alone and reports what does not fit through flags, leaving messages to its caller.
 */
#include "ColorManagement/print_output.h"

#include <algorithm>
#include <cmath>

#include "Base/general_prefs.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_memory.h"

print_settings_record print_settings;
Rect print_band_rect{};
uint16_t print_band_counter = 0, print_expected_bands = 1;

namespace {

Handle g_print_record = nullptr;

constexpr uint32_t kDialogFlagsAdded =
    print_dialog_custom_template | print_dialog_enable_hook | print_dialog_no_selection;
// Clearing takes away one flag more, 0x8, than the setup adds.
constexpr uint32_t kDialogFlagsRemoved = kDialogFlagsAdded | 0x8;
constexpr int32_t kPageRangeControls[] = {print_control_page_range, print_control_from, print_control_to,
                                          1089, 1090};

// Adding a half before truncating rounds positive distances to the nearest dot: 0.6 inch at 300
// dpi gives 180.
int16_t trunc_dots(double v) {
    return int16_t(std::trunc(v + 0.5));
}

// Mode 3 prints the four plates as pages 1 to 4; the other modes one page.
void show_mode_controls(print_dialog_record* dialog, int16_t mode) {
    dialog->max_page = mode == kPrintSeparations ? 4 : 1;
    for (int32_t c : kPageRangeControls)
        print_dialog_enable(dialog, c, mode == kPrintSeparations);
    // Leaving separations disables the range controls, so the choice is also put back to all
    // pages; otherwise a range picked earlier would stay selected with no way to change it.
    if (mode != kPrintSeparations) {
        print_dialog_check(dialog, print_control_all_pages, true);
        print_dialog_check(dialog, print_control_page_range, false);
    }
    print_dialog_show(dialog, kPrintInGreyBox, mode == kPrintRaster);
}

} // namespace

void init_print_tables() {
    print_settings = print_settings_record{};
}

Handle kept_print_record() {
    // A kept record is validated on every request, not just when it is made, so callers need not
    // do it themselves.
    if (g_print_record && get_handle_size(g_print_record) >= print_record_size) {
        validate_print_record(g_print_record);
        return g_print_record;
    }
    g_print_record = NewHandle(print_record_size);
    if (g_print_record) set_print_defaults(g_print_record);
    return g_print_record;
}

bool single_pass_printing() {
    return (general_prefs.u16(prefs_offset::platform_bits) & 4) != 0;
}

int16_t page_setup_command(uint8_t show) {
    open_printing();
    if (get_print_error() != print_no_error) {
        report_error(kPrintLayerMessage);
        return kPrintLayerMessage;
    }
    // The record is fetched while printing is open. With show 0 the command does just this,
    // preparing the record without a dialog or a redraw.
    Handle record = kept_print_record();
    if (record && show) (void)show_page_setup_dialog(record);
    close_printing();
    if (show) redraw_element(kElementInfoPreview, false);
    return 0;
}

int16_t choose_printer_resolution(double dpi, const print_request_block* request) {
    if (!request || request->count <= 0) return -1;
    // The count is capped at the size of the entries array, so a larger one cannot lead the loop
    // past its end.
    const int16_t count = std::min<int16_t>(request->count, int16_t(std::size(request->entries)));
    for (int16_t i = 0; i < count; ++i) {
        const print_resolution_entry& e = request->entries[i];
        // The first match wins, not the smallest, so the order of the list matters. For 250 dpi,
        // the list 150x150, 300x600, 300x300, 600x600 gives index 2, since unequal pairs are
        // skipped.
        if (e.horizontal == e.vertical && e.horizontal >= dpi) return i;
    }
    return int16_t(count - 1);
}

print_layout layout_print_page(const print_layout_request& r) {
    print_layout out;
    const Rect& page = r.page;
    const int32_t page_height = page.bottom - page.top, page_width = page.right - page.left;
    const double hres = r.horizontal_resolution, vres = r.vertical_resolution;
    const bool plates = r.mode == kPrintSeparations;
    double s;
    if (r.fit_to_page && r.image_width > 0 && r.image_height > 0) {
        // The scale s is in inches per pixel. Separations give up 2 inches of height and 1.5 of
        // width around the picture. For 800 x 1000 pixels on 2400 x 3000 dots at 300 dpi, the
        // other modes get min(10 / 1000, 8 / 800) * 0.995 = 0.00995, so kx is 2.985 and the
        // picture 2388 x 2985 dots.
        const double hi = page_height / vres - (plates ? 2.0 : 0.0);
        const double wi = page_width / hres - (plates ? 1.5 : 0.0);
        s = std::min(hi / r.image_height, wi / r.image_width) * 0.995;
    } else {
        // Without fitting, the picture keeps its own size: 144 dpi on a 300 dpi printer gives
        // about 2.08 dots per pixel. A resolution of zero or less counts as 72, which also avoids
        // a division by zero.
        s = 1.0 / (r.resolution > 0 ? r.resolution : 72.0);
    }
    out.kx = s * hres;
    out.ky = s * vres;
    out.pw = int32_t(std::trunc(r.image_width * out.kx + 0.5));
    out.ph = int32_t(std::trunc(r.image_height * out.ky + 0.5));
    int32_t x = (page_width - out.pw) / 2, y = (page_height - out.ph) / 2;
    if (!plates) {
        // The picture starts at least one dot inside the left edge, so one exactly as wide as the
        // page fails the width test below: with left 0 and a width of 2400, 1 + 2400 exceeds 2400.
        if (x <= 0) x = page.left + 1;
        if (out.ph + y > page.bottom) y = page.bottom - out.ph;
        if (y <= 0) y = page.top + 1;
        out.fits = !(x + out.pw > page.right || y < page.top);
    } else {
        // Plates keep 0.6 inch free on the left and, below, an inch under the picture.
        x = std::max<int32_t>(x, trunc_dots(0.6 * hres));
        const int32_t inch = trunc_dots(vres);
        if (out.ph + y + inch > page.bottom) y = page.bottom - out.ph - inch;
        // first_plate affects the tests alone, not the position, so all four plates land on the
        // same place. Later plates keep both flags true, and a misfit is reported once for the
        // set.
        if (r.first_plate) {
            const int32_t mh = trunc_dots(0.6 * hres), mv = trunc_dots(0.6 * vres);
            // The wider test includes the 0.6 inch for the marks; when it fails, the inner test
            // decides whether the picture itself is too large or just the marks.
            if (x + out.pw + mh > page.right || y - mv < page.top) {
                if (x + out.pw > page.right || y < page.top)
                    out.fits = false;
                else
                    out.marks_fit = false;
            }
        }
    }
    out.x = x;
    out.y = y;
    return out;
}

void open_print_page() {
    if (print_settings.print_mode == kPrintRaster && !single_pass_printing()) {
        next_print_band(print_settings.port, 0, &print_band_rect);
        const Rect page = print_settings.port ? print_settings.port->port_rect : Rect{};
        print_band_counter = 0;
        // A first band that equals the whole port rectangle sets the expected count to 2, any
        // other band to 1.
        print_expected_bands = (print_band_rect.top == page.top && print_band_rect.left == page.left &&
                                print_band_rect.bottom == page.bottom && print_band_rect.right == page.right)
                                   ? 2
                                   : 1;
    } else {
        open_print_page_port(print_settings.port, nullptr);
    }
}

void close_print_page() {
    close_print_page_port(print_settings.port);
    // The error is read after closing, so a failure while the page is being closed is reported
    // too.
    const int16_t error = get_print_error();
    if (error != print_no_error && error != print_aborted && !print_settings.cancel)
        report_error(kPrintDocumentMessage);
}

void print_dialog_setup(bool before, intptr_t result, intptr_t, void* dialog_record) {
    auto* dialog = static_cast<print_dialog_record*>(dialog_record);
    if (!dialog || (dialog->flags & (print_dialog_page_setup | print_dialog_return_defaults))) return;
    if (before) {
        dialog->flags |= kDialogFlagsAdded;
        dialog->hook = print_dialog_hook;
        dialog->template_id = 1601;
        // The dialog edits a copy of the mode, so cancelling leaves print_mode as it was; the copy
        // is taken over below when the result is non-zero.
        print_settings.working_mode = print_settings.print_mode;
        dialog->min_page = 1;
        dialog->max_page = 4;
        return;
    }
    dialog->flags &= ~kDialogFlagsRemoved;
    if (result) print_settings.print_mode = print_settings.working_mode;
}

// Returns 1 for the controls it deals with and 0 for everything else.
intptr_t print_dialog_hook(print_dialog_record* dialog, uint32_t message, int32_t control) {
    if (!dialog) return 0;
    if (message == print_dialog_message_init) {
        const int16_t mode = print_settings.working_mode;
        // The radio buttons are numbered in mode order, so mode 3 is control 1063; the command
        // branch below reverses the same sum.
        for (int16_t m = kPrintRaster; m <= kPrintPostScriptGrey; ++m)
            print_dialog_check(dialog, kPrintModeRadio + m - 1, m == mode);
        print_dialog_show(dialog, kFitToPageBox, true);
        print_dialog_check(dialog, kFitToPageBox, print_settings.fit_to_page != 0);
        print_dialog_check(dialog, kPrintInGreyBox, print_settings.print_in_grey != 0);
        print_dialog_show(dialog, kUnusedPrintBox, false);
        // Sets the page limit and the grey box to suit the starting mode, replacing the general
        // limit of 4 given by the setup.
        show_mode_controls(dialog, mode);
        return 0;
    }
    if (message != print_dialog_message_command) return 0;
    if (control >= kPrintModeRadio && control < kPrintModeRadio + 4) {
        print_settings.working_mode = int16_t(control - kPrintModeRadio + 1);
        show_mode_controls(dialog, print_settings.working_mode);
        return 1;
    }
    switch (control) {
    case kFitToPageBox:
        // The stored value is flipped without asking the control; the two agree because the box
        // was set from this value at the start.
        print_settings.fit_to_page = print_settings.fit_to_page ? 0 : 1;
        return 1;
    case kPrintInGreyBox:
        print_settings.print_in_grey = print_settings.print_in_grey ? 0 : 1;
        return 1;
    case kUnusedPrintBox:
        return 1;
    default:
        return 0;
    }
}

void page_setup_dialog_setup(bool before, intptr_t, intptr_t, void* dialog_record) {
    auto* dialog = static_cast<print_dialog_record*>(dialog_record);
    // The reverse of the test in print_dialog_setup, so the two functions never act on the same
    // request.
    if (!dialog || !(dialog->flags & print_dialog_page_setup)) return;
    if (before) {
        dialog->flags |= print_dialog_setup_hook;
        dialog->hook = page_setup_dialog_hook;
    } else {
        dialog->flags &= ~print_dialog_setup_hook;
    }
}

// The layer centres its dialogs already; the hook has nothing more to do.
intptr_t page_setup_dialog_hook(print_dialog_record*, uint32_t, int32_t) {
    return 0;
}
