#include "EditOps/print_job.h"

#include <algorithm>
#include <cmath>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/text_bytes.h"
#include "ColorManagement/color_plugin_choice.h"
#include "ColorManagement/print_output.h"
#include "ColorManagement/separation_tables.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "FileFormats/separation_table_use.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Pictures/vector_layers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kUntitledJobMessage = 6;
constexpr int16_t kSeparationsNameMessage = 190;
constexpr int16_t kPageTitle = 90;
constexpr int16_t kPlateTitles[4] = {71, 72, 92, 93};

void use_program_resources() {
    if (g_app.main_resource_file > 0) set_current_resource_file(g_app.main_resource_file);
}

bool printing_error_pending() {
    return get_print_error() != print_no_error;
}

// A page refused before anything was drawn: the job ends, the spooled job is not printed.
bool refuse_page(uint8_t* row) {
    print_settings.cancel = 1;
    if (row) free_ptr(reinterpret_cast<Ptr>(row));
    return false;
}

double document_resolution(const canvas* c) {
    return c->canvas_resolution > 0 ? double(c->canvas_resolution) : 72.0;
}

void job_name(const canvas* c, Str255 out) {
    if (c->file_name[0]) {
        copy_pstring(out, c->file_name);
        return;
    }
    get_indexed_pstring(out, kMessageList, kUntitledJobMessage);
}

} // namespace

void print_command() {
    if (current_canvas) (void)print_job(true);
}

int16_t print_job(bool show) {
    canvas* c = current_canvas;
    if (!c) return 0;
    int16_t result = 0;
    uint8_t tables_loaded_here = 0;
    bool separations_loaded = false;
    GrafPtr kept_port = get_port();
    Str255 name{};
    job_name(c, name);
    set_print_document_name(name);
    open_printing();
    auto finish = [&](bool close) {
        if (close) {
            close_printing();
            if (separations_loaded) release_separation_tables(tables_loaded_here);
            (void)prepare_desired_memory();
            set_port(kept_port);
        }
        use_program_resources();
        return result;
    };
    if (printing_error_pending()) {
        report_error(kPrintLayerMessage);
        result = kPrintLayerMessage;
        return finish(false);
    }
    Handle record = kept_print_record();
    if (!record) {
        close_printing();
        report_error(message_out_of_memory);
        result = message_out_of_memory;
        return finish(false);
    }
    print_request_block resolutions;
    resolutions.operation = print_request_resolutions;
    send_print_request(&resolutions);
    if (resolutions.result == 0) {
        const int16_t index = choose_printer_resolution(document_resolution(c), &resolutions);
        if (index >= 0) {
            print_request_block choose;
            choose.operation = print_request_set_resolution;
            choose.record = record;
            choose.chosen = resolutions.entries[index];
            send_print_request(&choose);
        }
    }
    set_print_record_i16(record, print_first_page_at, 1);
    set_print_record_i16(record, print_last_page_at, 1);
    if (show) {
        print_settings.printer_kind = int16_t(uint16_t(print_record_i16(record, print_device_word_at)) >> 8);
        if (print_settings.printer_kind != postscript_printer_kind)
            print_settings.print_mode = kPrintRaster;
        else if (print_settings.print_mode == kPrintRaster)
            print_settings.print_mode = kPrintPostScriptColour;
        const bool confirmed = show_print_job_dialog(record);
        if (!confirmed || printing_error_pending()) {
            close_printing();
            result = 0;
            return finish(false);
        }
    }
    print_settings.printer_kind = int16_t(uint16_t(print_record_i16(record, print_device_word_at)) >> 8);
    int16_t first = print_record_i16(record, print_first_page_at);
    int16_t last = print_record_i16(record, print_last_page_at);
    (void)RIP_instance().GetTileManager().memory_prep(uint64_t(c->width) * 4);
    print_request_block pages;
    pages.operation = print_settings.print_mode == kPrintRaster && !single_pass_printing()
                          ? print_request_banded
                          : print_request_whole_pages;
    pages.record = record;
    send_print_request(&pages);
    if (first < 1) first = 1;
    const int16_t mode = print_settings.print_mode;
    print_settings.cancel = 0;
    if (mode == kPrintSeparations) {
        Str255 tables{};
        use_program_resources();
        get_indexed_pstring(tables, kMessageList, kSeparationsNameMessage);
        if (!ensure_separation_tables(tables, &tables_loaded_here)) {
            report_error(message_out_of_memory);
            close_printing();
            result = message_out_of_memory;
            return finish(false);
        }
        separations_loaded = true;
        last = std::min<int16_t>(last, 4);
    }
    const bool postscript_printer = print_settings.printer_kind == postscript_printer_kind;
    if (!postscript_printer && mode != kPrintRaster) {
        print_settings.cancel = 1;
        report_error(kPrintNotPostScriptMessage);
        result = kPrintNotPostScriptMessage;
        return finish(true);
    }
    print_settings.port = open_print_document(record, nullptr, nullptr);
    if (!print_settings.port || printing_error_pending()) {
        if (print_settings.port) close_print_document(print_settings.port);
        print_settings.port = nullptr;
        report_error(kPrintDocumentMessage);
        result = kPrintDocumentMessage;
        return finish(true);
    }
    // The plug-in the pages convert through, for this job only.
    const output_conversion_scope conversion(mode == kPrintSeparations);
    bool last_ok = true;
    auto one_page = [&](int16_t plate, bool first_plate, int16_t title) {
        open_print_page();
        last_ok = print_page(plate, first_plate, title);
        close_print_page();
        return last_ok;
    };
    if (mode == kPrintSeparations) {
        for (int16_t k = 0; k < 4; ++k) {
            if (first > k + 1 || k + 1 > last) continue;
            if (!one_page(k, k == 0, kPlateTitles[k])) break;
        }
    } else {
        one_page(mode == kPrintPostScriptGrey ? -2 : -1, true, kPageTitle);
    }
    if (!last_ok) result = 1;
    // A job whose pages were cancelled or refused is not handed on.
    if (print_settings.cancel && get_print_error() == print_no_error) set_print_error(print_aborted);
    close_print_document(print_settings.port);
    print_settings.port = nullptr;
    const int16_t error = get_print_error();
    if (result == 0 && error != print_no_error && error != print_aborted) {
        // The destination could not take the document: the job failed.
        report_error(kPrintDocumentMessage);
        result = kPrintDocumentMessage;
    }
    return finish(true);
}

bool print_page(int16_t plate, bool first_plate, int16_t title) {
    canvas* c = current_canvas;
    print_settings.cancel = 0;
    Handle record = kept_print_record();
    print_settings.printer_kind = int16_t(uint16_t(print_record_i16(record, print_device_word_at)) >> 8);
    if (!c) return refuse_page(nullptr);
    auto* row = reinterpret_cast<uint8_t*>(alloc_ptr(int32_t(c->width) * 4 + 16));
    if (!row) {
        // Without a row nothing can be printed: the page is refused.
        report_error(message_out_of_memory);
        return refuse_page(nullptr);
    }
    const Rect page = print_record_page_rect(record);
    print_layout_request request;
    request.mode = print_settings.print_mode;
    request.fit_to_page = print_settings.fit_to_page != 0;
    request.first_plate = first_plate;
    request.image_width = c->width;
    request.image_height = c->height;
    request.resolution = document_resolution(c);
    request.page = page;
    request.horizontal_resolution = print_record_i16(record, print_horizontal_resolution_at);
    request.vertical_resolution = print_record_i16(record, print_vertical_resolution_at);
    const print_layout layout = layout_print_page(request);
    print_settings.dots_per_pixel = layout.ky;
    print_settings.page_width = int16_t(page.right - page.left);
    print_settings.page_height = int16_t(page.bottom - page.top);
    if (!layout.fits) {
        report_error(kPrintFitMessage);
        set_print_error(print_aborted);
        return refuse_page(row);
    }
    if (!layout.marks_fit) report_error(kPrintMarksMessage);

    print_page_values v;
    v.document = c;
    v.image_width = c->width;
    v.image_height = c->height;
    v.x = layout.x;
    v.y = layout.y;
    v.kx = layout.kx;
    v.ky = layout.ky;
    v.pw = layout.pw;
    v.ph = layout.ph;
    v.page_width = print_settings.page_width;
    v.page_height = print_settings.page_height;
    v.horizontal_resolution = request.horizontal_resolution;
    v.vertical_resolution = request.vertical_resolution;
    v.page_top = page.top;
    v.page_left = page.left;
    v.page_bottom = page.bottom;
    v.page_right = page.right;
    v.plate = plate;
    v.row = reinterpret_cast<uint32_t*>(row);

    const int16_t mode = print_settings.print_mode;
    bool rendered = false;
    if (mode == kPrintRaster) {
        rendered = render_shape_layers(c, false) > 0;
    } else {
        v.vector_layers = classify_vector_layers(c, true);
        rendered = render_marked_shape_layers(c) > 0;
    }
    (void)prepare_desired_memory();
    Str255 progress{};
    get_indexed_pstring(progress, kMessageList, title);
    start_progress(progress);
    set_cursor_by_id(cursor_watch, false);
    print_request_block orientation;
    orientation.operation = print_request_orientation;
    orientation.record = record;
    send_print_request(&orientation);
    bool rotated = orientation.rotated != 0;
    if (mode == kPrintRaster) {
        print_image_bands(v, rotated);
        while (!single_pass_printing() && !print_settings.cancel &&
               print_band_rect.bottom > print_band_rect.top) {
            const bool across = (print_band_rect.bottom - print_band_rect.top) <
                                (print_band_rect.right - print_band_rect.left);
            if (rotated == across) break;
            rotated = !rotated;
            print_image_bands(v, rotated);
        }
    } else if (print_settings.printer_kind == postscript_printer_kind) {
        if (!write_postscript_page(v)) print_settings.cancel = 1;
    } else {
        print_settings.cancel = 1;
        report_error(kPrintNotPostScriptMessage);
    }
    if (rendered || mode != kPrintRaster) clear_shape_renderings(c);
    close_progress();
    const int16_t error = get_print_error();
    if (error != print_no_error && error != print_aborted && !print_settings.cancel)
        report_error(kPrintDocumentMessage);
    free_ptr(reinterpret_cast<Ptr>(row));
    if (print_settings.cancel) return false;
    return get_print_error() == print_no_error;
}
