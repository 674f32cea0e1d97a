/*
 * Turns the layers that carry a URL into a text file of clickable areas, in one of three syntaxes.
 * The public writers hand a kind and a suffix to write_map, which opens the output under a
 * lengthened name, writes a heading, walks the layers and closes with the default URL and the
 * counts. write_layer puts one layer into the chosen syntax. Lines go through write_text_line into
 * the shared file_stream, so an output_file has to be open while they are written.
 */
#include "FileFormats/image_maps.h"

#include <cctype>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Controls/alerts.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/document_output_file.h"
#include "FileFormats/jpeg_files.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/frisket.h"
#include "Shapes/path_visitor.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr OSType kImageMapType = four_cc("TEXT");
constexpr OSType kImageMapCreator = four_cc("ttxt");
constexpr int16_t kMessageCannotCreate = 21;

enum class map_kind { ncsa, cern, client_side };

// The strings here are Pascal strings: p[0] is the length and the characters follow without a
// closing zero. Null gives an empty string.
std::string map_text_of(const unsigned char* p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

// Text placed inside the HTML map's attributes and tags.
std::string html_escaped(const std::string& s) {
    std::string out;
    for (char ch : s) switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch;
        }
    return out;
}

std::string map_format(const char* f, ...) __attribute__((format(printf, 1, 2)));
// Text past 1023 characters is cut by vsnprintf, so a polygon's list is put together in a string
// from one call per point.
std::string map_format(const char* f, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, f);
    std::vsnprintf(buffer, sizeof buffer, f, args);
    va_end(args);
    return buffer;
}

struct area {
    int16_t left, top, right, bottom;
    int16_t cx, cy, w, h, radius;
};

// Centre and half sizes in whole pixels: bounds 10,20 to 50,40 give centre 30,30, w 20, h 10 and
// radius 10, the largest circle that fits inside. Odd sizes lose the half pixel.
area area_of(const picture* layer) {
    area a{};
    a.left = layer->bounds.left;
    a.top = layer->bounds.top;
    a.right = layer->bounds.right;
    a.bottom = layer->bounds.bottom;
    a.cx = int16_t((a.left + a.right) / 2);
    a.cy = int16_t((a.top + a.bottom) / 2);
    a.w = int16_t((a.right - a.left) / 2);
    a.h = int16_t(std::abs((a.bottom - a.top) / 2));
    a.radius = std::min(a.w, a.h);
    return a;
}

// The polygon's points rounded to pixels, each formatted; empty for a layer that is no shape.
std::string polygon_points(const picture* layer, const char* point_format) {
    if (layer->kind != picture_kind_shape) return {};
    const auto* shape = static_cast<const shape_layer*>(static_cast<const layer_header*>(layer));
    const std::vector<FixedPoint> points = shape_path_polygon(shape);
    std::string out;
    // Adding 0x8000 rounds 16.16 to the nearest pixel, halves upward: 0x28000 (2.5) gives 3. The
    // sum is taken in 64 bits so that a coordinate near the top of the range does not overflow.
    for (const FixedPoint& p : points)
        out += map_format(point_format, int((int64_t(p.h) + 0x8000) >> 16), int((int64_t(p.v) + 0x8000) >> 16));
    return out;
}

// With several shape bits set the first in this order wins, so rectangle and oval together give a
// rectangle.
uint32_t shape_of(const picture* layer) {
    for (uint32_t bit : {kImageMapRectangle, kImageMapOval, kImageMapPolygon})
        if (layer->flags & bit) return bit;
    return 0;
}

bool takes_part(const picture* layer) {
    return layer->note && layer->note[0] != 0 && (layer->flags & kImageMapHasUrl);
}

void write_layer(map_kind kind, const picture* layer) {
    const std::string name = map_text_of(layer->name);
    const std::string url = map_text_of(layer->note);
    const uint32_t shape = shape_of(layer);
    // A server map names the layer even when the test below leaves it without an area; the HTML
    // map has no such line.
    if (kind != map_kind::client_side) write_text_line(("# " + name).c_str());
    // A link that is neither a web, mail nor relative address gets no area.
    if (shape == 0 || !image_map_url_allowed(layer->note)) return;
    const area a = area_of(layer);
    const char* u = url.c_str();
    switch (kind) {
    case map_kind::ncsa:
        // The circle is given by its centre and a point on its edge: centre 30,30 and radius 10
        // are written as 30,30 40,30.
        if (shape == kImageMapRectangle)
            write_text_line(map_format("rect %s %d,%d %d,%d", u, a.left, a.top, a.right, a.bottom).c_str());
        else if (shape == kImageMapOval)
            write_text_line(map_format("circle %s %d,%d %d,%d", u, a.cx, a.cy, a.cx + a.radius, a.cy).c_str());
        else if (layer->kind == picture_kind_shape)
            write_text_line((map_format("poly %s ", u) + polygon_points(layer, "%d,%d ")).c_str());
        else
            write_text_line("");
        break;
    case map_kind::cern:
        if (shape == kImageMapRectangle)
            write_text_line(map_format("rectangle (%d,%d) (%d,%d) %s", a.left, a.top, a.right, a.bottom, u).c_str());
        else if (shape == kImageMapOval)
            write_text_line(map_format("circle (%d,%d) %d %s", a.cx, a.cy, a.radius, u).c_str());
        else if (layer->kind == picture_kind_shape)
            write_text_line(("polygon " + polygon_points(layer, "(%d,%d) ") + url).c_str());
        else
            write_text_line(u);
        break;
    case map_kind::client_side: {
        const std::string href = html_escaped(url);
        const char* e = href.c_str();
        // An oval counts as a circle when its half width differs from its half height by less than
        // a fifth of the latter; otherwise its bounds are written as a rectangle. 50 by 60 gives
        // 0.17 and a circle, 65 by 50 gives 0.3 and a rectangle. A zero height is ruled out before
        // the division.
        const bool circle = shape == kImageMapOval && a.h != 0 && std::fabs(1.0f - float(a.w) / float(a.h)) < 0.2f;
        if (shape == kImageMapRectangle || (shape == kImageMapOval && !circle))
            write_text_line(map_format("<area shape=\"rect\" href=\"%s\" coords=\"%d,%d,%d,%d\">", e, a.left, a.top,
                                   a.right, a.bottom)
                                .c_str());
        else if (shape == kImageMapOval)
            write_text_line(map_format("<area shape=\"circle\" href=\"%s\" coords=\"%d,%d,%d\">", e, a.cx, a.cy,
                                   a.radius)
                                .c_str());
        else {
            std::string line = layer->kind == picture_kind_shape
                                   ? map_format("<area shape=\"poly\" href=\"%s\" coords=\"", e) + polygon_points(layer, "%d,%d,")
                                   : std::string();
            write_text_line((line + "\">").c_str());
            write_text_line("");
        }
        break;
    }
    }
}

int16_t write_map(canvas* c, map_kind kind, const char* suffix) {
    const size_t suffix_length = std::strlen(suffix);
    if (size_t(c->file_name[0]) + suffix_length > sizeof c->file_name - 1) {
        // Cut to fit, the name would be another file's.
        report_error(kMessageCannotCreate);
        return 1;
    }
    // open is handed the canvas and no name, so the suffix is put on the canvas's own file name
    // for the length of the call: photo.jpg becomes photo.jpgNCSA.map, length 9 + 8 = 17.
    unsigned char kept[sizeof c->file_name];
    std::memcpy(kept, c->file_name, sizeof kept);
    const std::string name = map_text_of(kept);
    std::memcpy(c->file_name + 1 + c->file_name[0], suffix, suffix_length);
    c->file_name[0] = uint8_t(c->file_name[0] + suffix_length);
    output_file out;
    const int16_t opened = out.open(c, 1028, kImageMapType, kImageMapCreator, -256);
    // Restored before the result is looked at, so the returns below leave the canvas under its own
    // name and the next map's suffix does not pile up on this one.
    std::memcpy(c->file_name, kept, sizeof kept);
    if (opened == -1) return 1;
    if (opened != 0) {
        report_error(opened);
        return -1;
    }
    const std::string html_name = html_escaped(name);
    if (kind == map_kind::ncsa) {
        write_text_line("#");
        write_text_line(map_format("# WWW NCSA Image Map file for '%s'", name.c_str()).c_str());
        write_text_line("#");
        write_text_line("#");
        write_text_line("#");
    } else if (kind == map_kind::cern) {
        write_text_line("");
        write_text_line("default");
    } else {
        write_text_line(map_format("<img src=\"%s\" usemap=\"#%s\">", html_name.c_str(), html_name.c_str()).c_str());
        write_text_line("");
        write_text_line("");
        write_text_line(map_format("<map name=\"%s\">", html_name.c_str()).c_str());
    }
    int floaters = 0, urls = 0;
    // In an HTML map the first of overlapping areas wins, so the walk's direction decides which
    // layer gets the click; this kind runs opposite to the server maps.
    if (kind == map_kind::client_side)
        start_reverse_layer_walk(&c->children, 1);
    else
        for_each_layer_start(&c->children, 1);
    for (;;) {
        picture* layer = kind == map_kind::client_side ? next_layer_in_reverse_walk() : next_layer_in_walk();
        if (!layer) break;
        // Layers are counted before the test, and a URL is counted even if write_layer refuses it,
        // so the closing counts can exceed the areas written.
        ++floaters;
        if (!takes_part(layer)) continue;
        ++urls;
        write_layer(kind, layer);
    }
    const bool has_default = (c->flags & kImageMapRectangle) && c->note && c->note[0] != 0 &&
                             image_map_url_allowed(c->note);
    const std::string default_url = map_text_of(has_default ? c->note : nullptr);
    if (kind == map_kind::client_side) {
        if (has_default)
            write_text_line(map_format("<area shape=\"default\" href=\"%s\">", html_escaped(default_url).c_str()).c_str());
        write_text_line("</map>");
        write_text_line("");
        write_text_line(map_format("<!-- %d total floaters, %d have URLs -->", floaters, urls).c_str());
        write_text_line("");
    } else {
        if (has_default) write_text_line(("default " + default_url).c_str());
        if (kind == map_kind::ncsa) write_text_line("");
        write_text_line(map_format("# %d total floaters, %d have URLs", floaters, urls).c_str());
        write_text_line("");
    }
    // The lines above are written without a check of their own; the outcome is read here once, as
    // a message number.
    const int16_t message = out.finish();
    if (message != 0) {
        report_error(message);
        return 1;
    }
    return 0;
}

} // namespace

void write_text_line(const char* text) {
    stream_write(&file_stream, text, int32_t(std::strlen(text)));
    stream_write(&file_stream, "\r\n", 2);
}

bool image_map_url_allowed(const unsigned char* url) {
    const std::string u = map_text_of(url);
    if (u.empty()) return false;
    // Compared as unsigned char, so bytes from 0x80 up pass; as signed values they would count as
    // below 0x20.
    for (unsigned char ch : u)
        if (ch <= 0x20 || ch == 0x7F) return false;
    // A colon ends a scheme only when no slash, question mark or hash comes before it: a/b:c is
    // relative and allowed, while ftp:x has the scheme ftp and is refused.
    const size_t colon = u.find(':');
    const size_t end_of_path = u.find_first_of("/?#");
    if (colon == std::string::npos || (end_of_path != std::string::npos && end_of_path < colon)) return true;
    std::string scheme = u.substr(0, colon);
    for (char& ch : scheme) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

int16_t write_ncsa_image_map(canvas* c) {
    return c ? write_map(c, map_kind::ncsa, "NCSA.map") : 1;
}

int16_t write_cern_image_map(canvas* c) {
    return c ? write_map(c, map_kind::cern, "CERN.map") : 1;
}

int16_t write_client_side_image_map(canvas* c) {
    return c ? write_map(c, map_kind::client_side, "CS.htm") : 1;
}

// The settings are independent: a map that fails does not keep the next from being tried.
void write_chosen_image_maps(canvas* c) {
    if (jpeg_export_settings.ncsa_map) (void)write_ncsa_image_map(c);
    if (jpeg_export_settings.cern_map) (void)write_cern_image_map(c);
    if (jpeg_export_settings.client_side_map) (void)write_client_side_image_map(c);
}
