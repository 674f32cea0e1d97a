// A page on a PostScript printer: the page items of string list 5, the composite as hexadecimal image rows,
// the vector layers as paths, annotations, and for a separation plate its screen, marks and plate bar.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Base/text_bytes.h"
#include "Base/user_abort.h"
#include "ColorManagement/color_plugin_choice.h"
#include "ColorManagement/postscript_stream.h"
#include "ColorManagement/print_output.h"
#include "ColorManagement/separation_tables.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "EditOps/print_job.h"
#include "Effects/annotation_commands.h"
#include "Effects/annotation_display.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/text_layer_shapes.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"

namespace {

constexpr int16_t kUntitledPlateMessage = 6;
constexpr int16_t kPageSetupFont = 21;
constexpr int16_t kScaledFontList = 31;

// A plain function of the form the item and mark writers take for their output, so their text
// joins the rest of the page through emit_ps_text.
void sink(const char* text) {
    emit_ps_text(text);
}

std::string formatted(const char* format, int a, int b) {
    char out[128];
    std::snprintf(out, sizeof out, format, a, b);
    return out;
}

// The vector layers, depth first: shapes as paths, text layers through a group of shapes made for the page.
void emit_vector_layers(const print_page_values& v) {
    emit_ps_text("%% begin shape layer\r");
    // Moves the origin to the picture's top edge and turns the vertical axis down, so shapes can
    // be written in picture coordinates. With y 100 and a scaled height of 500 the origin is at
    // 600, and a point 50 down lands at 550. The names height and fact must be defined by page
    // text sent earlier.
    emit_ps_text(formatted("gsave %d %d height fact mul add translate 1 -1 scale\r", v.x, v.y).c_str());
    // The walk keeps its position outside this function, so the layers are listed before any is
    // drawn; another walk started during conversion or drawing then cannot disturb this one.
    for_each_layer_start(&v.document->children, 0);
    std::vector<picture*> layers;
    while (picture* layer = next_layer_in_walk())
        layers.push_back(layer);
    for (picture* layer : layers) {
        if (layer->flags & (layer_flag_hidden | layer_flag_from_pixels)) continue;
        if (layer->kind == picture_kind_shape) {
            emit_shape_layer(layer, v.kx, v.ky, v.x, v.y, v.plate);
        } else if (layer->kind == picture_kind_text) {
            // The group lives for one text layer and is disposed whether or not the conversion
            // worked. Without memory for it, only this text layer is left out.
            picture* group = new_layer_group();
            if (!group) continue;
            if (convert_text_layer_to_shapes(layer, group))
                emit_shape_tree(group, v.kx, v.ky, v.x, v.y, v.plate);
            dispose_layer(group);
        }
    }
    emit_ps_text("grestore\r%% end shape layer\r");
}

void emit_plate_marks(const print_page_values& v) {
    const double hres = v.horizontal_resolution, vres = v.vertical_resolution;
    emit_ps_item(25, sink);
    emit_ps_screens(halftone_screens, sink, v.plate);
    emit_ps_item(16, sink);
    // Distances are inches times resolution: at 300 per inch a mark's offset of 0.375 is 112.5
    // units.
    const double mh = 0.375 * hres, mv = 0.375 * vres;
    // The marks surround the part of the picture that lies on the page. A picture starting at x
    // -50 on a page whose left is 0 takes L as 0, so a mark follows the page edge instead of the
    // overhanging one.
    const double L = std::max<double>(v.page_left, v.x), T = std::max<double>(v.page_top, v.y);
    const double R = std::min<double>(v.x + v.pw, v.page_right),
                 B = std::min<double>(v.y + v.ph, v.page_bottom);
    const double hc = (L + R) / 2, vc = (T + B) / 2;
    emit_registration_mark(R + mh, vc, mh, mv, sink);
    emit_registration_mark(L - mh, vc, mh, mv, sink);
    emit_registration_mark(hc, T - mv, mh, mv, sink);
    // An empty file name has a zero length byte and is replaced by the untitled text.
    Str255 name{};
    if (v.document->file_name[0])
        copy_pstring(name, v.document->file_name);
    else
        get_indexed_pstring(name, kMessageList, kUntitledPlateMessage);
    // The bar starts 2.25 inches left of centre, and the two lower marks stand 2.625 inches either
    // side: at 300 per inch, 675 and 787.5 units. Changing one distance means checking the other
    // for overlap.
    emit_plate_bar(v.plate, hc - 2.25 * hres, B + 0.75 * vres, 0.1875 * hres, 0.1875 * vres, sink,
                   pstring_text(name));
    emit_registration_mark(hc - 2.625 * hres, B + mv, mh, mv, sink);
    emit_registration_mark(hc + 2.625 * hres, B + mv, mh, mv, sink);
    emit_ps_item(24, sink);
}

} // namespace

bool write_postscript_page(const print_page_values& v) {
    if (!v.document || !v.row || !print_settings.port) return false;
    set_port(print_settings.port);
    // Neither drawing step leaves ink: the pen has no size and the character is a space. The pen
    // is put back to normal before the page's own text begins.
    pen_size(0, 0);
    move_to(0, 0);
    line_to(1, 1);
    text_font(kPageSetupFont);
    set_text_size(10);
    draw_char(' ');
    pen_size(1, 1);
    pen_normal();
    postscript_comment(190, 0, nullptr);
    if (!begin_postscript_carrier()) return false;
    const int16_t mode = print_settings.print_mode;
    // The procedures are sent under the same test as emit_vector_layers and ahead of it, since the
    // shape text calls short operators that must be defined first.
    if (v.vector_layers > 0) emit_ps_text_resource(kShapeProcedures);
    emit_ps_item2(64, sink, v.page_height, 0);
    emit_ps_item3(12, sink, v.image_width, v.image_height, v.kx);
    emit_ps_item(mode == kPrintPostScriptColour ? 15 : 16, sink);
    const bool colour = mode == kPrintPostScriptColour;
    // Colour pages go as the inks of the plug-in the job chose, else as RGB (through the plug-in's RGB
    // output when it offers one).
    const bool inks = colour && active_conversion_plugin != 0;
    const bool device_rgb = colour && !inks && rgb_conversion_plugin != 0;
    // Has to agree with per_pixel in the row loop, because the printer reads that many bytes for
    // each pixel. A row of 100 pixels is 400 bytes as inks, 300 as RGB and 100 as grey or a plate.
    const int components = inks ? 4 : colour ? 3 : 1;
    emit_ps_item2(42, sink, components, 0);
    emit_ps_item(14, sink);
    emit_ps_item(17, sink);
    emit_ps_item(inks ? 66 : colour ? 67 : 65, sink);
    emit_ps_item(20, sink);
    emit_ps_item2(21, sink, v.x, v.y);
    emit_ps_item(22, sink);

    reset_composite_cache();
    // The converted bytes overlay the composite's own 32-bit pixels; no mode needs more than four
    // bytes a pixel, so they fit. Each row is composited afresh, so overwriting it costs nothing.
    auto* bytes = reinterpret_cast<uint8_t*>(v.row);
    // The plug-in's RGB output needs its own buffer, from which the swapped bytes are written back
    // to the row; in other modes it stays empty.
    std::vector<uint8_t> device(device_rgb ? size_t(v.image_width) * 3 : 0);
    for (int32_t r = 0; r < v.image_height; ++r) {
        composite_canvas_row(v.document, int16_t(r), 0, int16_t(v.image_width), v.row, true);
        int32_t per_pixel = 1;
        if (inks) {
            // The values' memory order, black first: the page's image turns each four round (item 66),
            // as it does the EPS composite's.
            rgb_to_cmyk_pixels(v.row, v.row, int16_t(v.image_width));
            per_pixel = 4;
        } else if (device_rgb) {
            // The plug-in gives blue, green, red; the page takes red, green, blue.
            rgb_to_rgb_pixels(v.row, device.data(), int16_t(v.image_width));
            // Device bytes 10, 20, 30 go out as 30, 20, 10.
            for (int32_t i = 0; i < v.image_width; ++i) {
                bytes[3 * i] = device[size_t(3 * i + 2)];
                bytes[3 * i + 1] = device[size_t(3 * i + 1)];
                bytes[3 * i + 2] = device[size_t(3 * i)];
            }
            per_pixel = 3;
        } else if (colour) {
            // In place: each pixel is read before its three bytes are written.
            pixels_to_rgb_bytes(v.row, bytes, v.image_width);
            per_pixel = 3;
        } else if (mode == kPrintSeparations) {
            // A plate value of 255 becomes 0, which PostScript grey takes as black.
            // emit_shape_paint inverts its colours the same way, so paths and pixels on one plate
            // agree.
            separation_plate_pixels(v.row, bytes, v.image_width, v.plate);
            invert_bytes(bytes, v.image_width);
        } else {
            pixels_to_grey_bytes(v.row, v.image_width);
        }
        emit_ps_hex(bytes, v.image_width * per_pixel);
        if (check_user_abort() || get_print_error() == print_aborted) print_settings.cancel = 1;
        // A user abort, a printer error and a stop from the progress display all end here: cancel
        // is set for the rest of the job and the carrier is closed before leaving. The row is
        // widened to 64 bits before the shift; row 500 of 1000 gives 32768, half of the scale.
        if (print_settings.cancel || get_print_error() != print_no_error ||
            set_progress(uint16_t((int64_t(r) << 16) / v.image_height), true)) {
            print_settings.cancel = 1;
            end_postscript_carrier();
            return false;
        }
    }
    emit_ps_item(24, sink);
    // PostScript paints in order, so the vector layers must follow the image to lie over its
    // pixels.
    if (v.vector_layers > 0) emit_vector_layers(v);
    char scaled[256];
    string_list_text(scaled, sizeof scaled, kScaledFontList, 3);
    if (scaled[0]) emit_ps_text(scaled);
    // A point is 1/72 inch, so at 300 units per inch the font is enlarged by 300 / 72, about 4.17;
    // at 72 the factor would be 1 and the line is left out.
    if (v.horizontal_resolution != 72) {
        char line[96];
        std::snprintf(line, sizeof line, "currentfont %f scalefont setfont\r",
                      v.horizontal_resolution / 72.0);
        emit_ps_text(line);
    }
    if (annotations_shown) {
        emit_ps_item3(23, sink, v.page_height, v.x, v.y);
        write_annotations_postscript(v.document, v.document, sink, v.kx, v.ky);
        emit_ps_item3(39, sink, v.x, v.y, v.page_height);
        emit_ps_item(24, sink);
    }
    if (mode == kPrintSeparations) emit_plate_marks(v);
    emit_ps_item(24, sink);
    postscript_comment(191, 0, nullptr);
    end_postscript_carrier();
    return true;
}
