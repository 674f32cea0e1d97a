// Shape layers as PostScript paths with their fill and stroke, inside the page's shape block, which
// places the picture on the page and turns its vertical axis down.
#include <cstdio>
#include <string>

#include "ColorManagement/color_plugin_choice.h"
#include "ColorManagement/postscript_stream.h"
#include "ColorManagement/print_output.h"
#include "ColorManagement/separation_tables.h"
#include "EditOps/print_job.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"

namespace {

// The page's text with up to six numbers, at most a few lines of path.
template <typename... Args> void emit(const char* format, Args... args) {
    // Text passes through snprintf, so a literal percent sign must be doubled, and anything beyond
    // 511 characters is cut.
    char out[512];
    std::snprintf(out, sizeof out, format, args...);
    emit_ps_text(out);
}

void emit_shape_path(shape_layer* shape, double kx, double ky) {
    const int16_t n = shape->point_count;
    if (n < 1) return;
    // The lock's result is handed back to the unlock on both ways out, and p is used only between
    // the two.
    const bool locked = lock_shape_points(shape);
    const path_point* p = shape_points(shape);
    // The block holds n records and the closing copy of the first.
    if (!p || shape_points_held(shape) < n + 1) {
        unlock_shape_points(shape, locked);
        return;
    }
    // Coordinates are 16.16 picture units scaled to the page: 98304 with kx 2 gives 3.0.
    auto X = [kx](Fixed h) { return kx * h / 65536.0; };
    auto Y = [ky](Fixed v) { return ky * v / 65536.0; };
    const bool open = shape_is_open(shape);
    // A record holds its anchor and the two controls of the curve leaving it. The operator c wants
    // both controls and then the end point, so each piece of text ends one curve with its anchor
    // and opens the next with its controls.
    emit("  %6.4f %6.4f m\r  %6.4f %6.4f %6.4f %6.4f", X(p[0].anchor.h), Y(p[0].anchor.v), X(p[0].control1.h),
         Y(p[0].control1.v), X(p[0].control2.h), Y(p[0].control2.v));
    // With three points an open path stops the loop at 1 and ends at p[2], two curves; a closed
    // one runs to 2 and ends at p[3], the copy of the first, three curves.
    const int32_t through = open ? n - 2 : n - 1;
    for (int32_t i = 1; i <= through; ++i)
        emit(" %6.4f %6.4f c\r  %6.4f %6.4f %6.4f %6.4f", X(p[i].anchor.h), Y(p[i].anchor.v),
             X(p[i].control1.h), Y(p[i].control1.v), X(p[i].control2.h), Y(p[i].control2.v));
    // A single point always ends at the copy in p[1], open or not, since n - 1 would name the
    // starting record itself.
    const int32_t end = n == 1 ? 1 : (open ? n - 1 : n);
    emit(" %6.4f %6.4f c\r", X(p[end].anchor.h), Y(p[end].anchor.v));
    if (!open) emit_ps_text("  cp\r");
    unlock_shape_points(shape, locked);
}

void emit_shape_paint(shape_layer* shape, int16_t plate) {
    const bool filled = shape->flags & shape_flag_filled, stroked = shape->flags & shape_flag_stroked;
    if (!filled && !stroked) {
        emit_ps_text("");
        return;
    }
    const char* fill_op = (shape->flags & shape_flag_even_odd) ? "eofill" : "fill";
    // The stroke width is 16.16 pixels: 131072 is 2 pixels, or 8 dots at 4 dots per pixel.
    const double w = shape->stroke_width / 65536.0 * print_settings.dots_per_pixel;
    // Two values share one number, four bits for the lower: 0x21 gives lo 1 and hi 2.
    const int lo = shape->cap_join & 15, hi = shape->cap_join >> 4;
    if (print_settings.print_mode == kPrintSeparations) {
        const uint32_t colors[2] = {shape->fill_color, shape->stroke_color};
        uint8_t grey[2] = {0, 0};
        separation_plate_pixels(colors, grey, 2, plate);
        invert_bytes(grey, 2);
        const double gf = grey[0] / 255.0, gs = grey[1] / 255.0;
        // Filling consumes the current path, so when a stroke follows, gsave and grestore keep the
        // path for it. The ink and RGB branches below do the same.
        if (filled && stroked)
            emit("  gsave\r    %f setgray %s\r  grestore\r  %f setgray %d %d %f s\r", gf, fill_op, gs, lo, hi,
                 w);
        else if (filled)
            emit("  %f setgray %s\r", gf, fill_op);
        else
            emit("  %f setgray %d %d %f s\r", gs, lo, hi, w);
        return;
    }
    // Picks one byte as a fraction of 255: from 0x00FF8000, shift 16 gives 1.0 and shift 8 about
    // 0.502.
    auto c = [](uint32_t v, int shift) { return ((v >> shift) & 0xFF) / 255.0; };
    if (active_conversion_plugin != 0) {
        // The job's plug-in gives the colours' inks, cyan in the top byte.
        uint32_t inks[2] = {shape->fill_color & 0x00FFFFFFu, shape->stroke_color & 0x00FFFFFFu};
        // Converts both colours in place; the top bytes were cleared above, so only red, green and
        // blue reach the conversion.
        rgb_to_cmyk_pixels(inks, inks, 2);
        const uint32_t f = inks[0], s = inks[1];
        if (filled && stroked)
            emit("  gsave\r    %f %f %f %f cmyk %s\r  grestore\r  %f %f %f %f cmyk %d %d %f s\r", c(f, 24),
                 c(f, 16), c(f, 8), c(f, 0), fill_op, c(s, 24), c(s, 16), c(s, 8), c(s, 0), lo, hi, w);
        else if (filled)
            emit("  %f %f %f %f cmyk %s\r", c(f, 24), c(f, 16), c(f, 8), c(f, 0), fill_op);
        else
            emit("  %f %f %f %f cmyk %d %d %f s\r", c(s, 24), c(s, 16), c(s, 8), c(s, 0), lo, hi, w);
        return;
    }
    const uint32_t f = shape->fill_color, s = shape->stroke_color;
    if (filled && stroked)
        emit("  gsave\r    %f %f %f rgb %s\r  grestore\r  %f %f %f rgb %d %d %f s\r", c(f, 16), c(f, 8),
             c(f, 0), fill_op, c(s, 16), c(s, 8), c(s, 0), lo, hi, w);
    else if (filled)
        emit("  %f %f %f rgb %s\r", c(f, 16), c(f, 8), c(f, 0), fill_op);
    else
        emit("  %f %f %f rgb %d %d %f s\r", c(s, 16), c(s, 8), c(s, 0), lo, hi, w);
}

} // namespace

// The page position goes unused because the enclosing block has already translated to it.
void emit_shape_layer(picture* layer, double kx, double ky, int32_t, int32_t, int16_t plate) {
    if (!layer || layer->kind != picture_kind_shape) return;
    shape_layer* shape = as_shape(static_cast<layer_header*>(layer));
    if (shape->name[0]) {
        // The name is outside text: one comment line of printable characters.
        const std::string name = ps_comment_text(pstring_text(shape->name));
        emit("%% %s\r", name.c_str());
    }
    emit_ps_text("bs\r");
    emit_shape_path(shape, kx, ky);
    // Child paths join the parent's before the single paint, so they take the parent's fill and
    // stroke, and under eofill a child lying inside its parent cuts a hole.
    for_each_child_shape(shape, [&](shape_layer* child) { emit_shape_path(child, kx, ky); });
    emit_shape_paint(shape, plate);
    emit_ps_text("es\r");
}

// Goes down through groups only. A shape is left to emit_shape_layer, which takes its child paths
// too, and other kinds write nothing.
void emit_shape_tree(picture* layer, double kx, double ky, int32_t x, int32_t y, int16_t plate) {
    if (!layer) return;
    if (layer->kind == picture_kind_shape) {
        emit_shape_layer(layer, kx, ky, x, y, plate);
        return;
    }
    if (layer->kind != picture_kind_group || !layer->children.next) return;
    // The list is a ring that ends at its own head; a null next, tested above, means it was never
    // linked. The cast relies on the node standing at the start of layer_header.
    for (list_node* n = layer->children.next; n != &layer->children; n = n->next)
        emit_shape_tree(static_cast<picture*>(reinterpret_cast<layer_header*>(n)), kx, ky, x, y, plate);
}
