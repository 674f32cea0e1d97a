/*
 * Saves a canvas as a Photoshop document, section by section in file order, through the shared
 * file_stream that output_file opens. Image resources are gathered in memory first, because their
 * total length stands before them; layer records, channel data and the flattened picture are
 * streamed row by row, and lengths learnt only on the way are put into their reserved places
 * afterwards. write_photoshop_file drives the whole: layer_section must collect its records, then
 * write them, and may fill in packed lengths only after the stream is flushed. Lack of memory
 * travels up as false, while write errors stay in file_stream.error.
 */
#include "FileFormats/psd_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ColorManagement/color_plugin_choice.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "FileFormats/buffered_stream.h"
#include "FileFormats/document_output_file.h"
#include "FileFormats/document_resources.h"
#include "FileFormats/document_types.h"
#include "FileFormats/psd_length_table.h"
#include "FileFormats/psd_records.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/impasto_rows.h"
#include "Pictures/layer_buffer_ops.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/vector_layers.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "PlugIns/output_preview_plugin.h"
#include "PlugIns/suite_plugins.h"
#include "Selections/frisket.h"
#include "Selections/mask_channel.h"
#include "Selections/path_outline.h"
#include "Selections/selection_services.h"
#include "Shapes/shape_layer.h"
#include "Text/text_layer.h"

namespace {

// Shared by every save. A hook is tested for null before it is called: without each_guide the file
// has no guides, and without text_to_layers a text takes the road of the other layers.
psd_writer_hooks writer_hooks{};

constexpr OSType kPsdType = four_cc("8BPS");
constexpr OSType kPsdCreator = four_cc("RUVI");
// Matches the 32 characters mac_pstring_to_utf16 converts and sizes the unit buffer in put_blocks,
// so the three have to change together.
constexpr int32_t kWrittenNameMax = 32;
// 64 MiB, that is 67,108,864 bytes. export_profile ignores a longer file, which also keeps the
// size well inside the 32-bit lengths used later.
constexpr int32_t kLongestProfile = 64 << 20;

// Reads exactly four characters, so short keys carry trailing spaces ("mul "). The cast to uint8_t
// before shifting keeps a negative char from spreading its sign over the upper bytes; "8BIM" gives
// 0x3842494D.
constexpr uint32_t block_key(const char* k) {
    return uint32_t(uint8_t(k[0])) << 24 | uint32_t(uint8_t(k[1])) << 16 | uint32_t(uint8_t(k[2])) << 8 |
           uint8_t(k[3]);
}

// Big-endian bytes assembled in memory.
struct be_bytes {
    // Grows by appending only; pad_to measures from the start of this buffer, not from a position
    // in the file.
    std::vector<uint8_t> b;
    void u8(uint32_t v) { b.push_back(uint8_t(v)); }
    // The higher bits are dropped, so a 16-bit -1 passed in goes out as FF FF.
    void u16(uint32_t v) {
        u8(v >> 8);
        u8(v);
    }
    void u32(uint32_t v) {
        u16(v >> 16);
        u16(v);
    }
    void bytes(const void* p, size_t n) {
        const auto* q = static_cast<const uint8_t*>(p);
        b.insert(b.end(), q, q + n);
    }
    void zeros(size_t n) { b.insert(b.end(), n, 0); }
    // Adds nothing when the size is already a multiple, zero included.
    void pad_to(size_t multiple) {
        while (b.size() % multiple)
            u8(0);
    }
};

void emit(const be_bytes& out) {
    // Returns no result: a failed write shows only in file_stream.error, which the row loops and
    // write_photoshop_file look at.
    stream_write(&file_stream, out.b.data(), int32_t(out.b.size()));
}

// ---- The colour plug-in's export profile ----

// The one road to the colour plug-in for the export selector.
suite_plugin* export_profile_plugin() {
    // A number of zero or below means that no plug-in is chosen; the null then lets the save go on
    // without a profile.
    return color_plugin_number > 0 ? nth_suite_plugin(color_plugin_number) : nullptr;
}

// Passed to the plug-in by address. The path is borrowed, so the string behind it has to outlive
// the call.
struct export_profile_message {
    suite_message header;
    void* reserved;
    const char* path;
    int32_t kind; // low byte 1: an RGB file
    int32_t zero;
};

// The plug-in writes the profile into a file of a folder only this save made (in the user's own
// temporary folder), so no other program's file can be given to it or read back; the file and the folder
// are gone again afterwards. Empty: no profile.
std::vector<uint8_t> export_profile() {
    std::vector<uint8_t> profile;
    suite_plugin* plugin = export_profile_plugin();
    if (!plugin) return profile;
    int16_t volume = 0;
    int32_t folder = 0;
    char base[256] = {};
    // Up to the making of the folder a failure can return at once, since there is nothing to
    // remove. After it every way leads through the unlink and rmdir at the end.
    if (find_special_folder(kUserDomain, kTemporaryFolderType, true, &volume, &folder) != noErr ||
        get_full_path(volume, folder, base) != noErr)
        return profile;
    std::string made = std::string(base) + "/profile-XXXXXX";
    // mkdtemp replaces the six X characters in place, so from here on made holds the folder's real
    // name.
    if (!mkdtemp(made.data())) return profile;
    const std::string file = made + "/__GessaryExportProfile.icm";
    // O_EXCL makes the call fail if the name is already there, and O_NOFOLLOW refuses a symbolic
    // link. The plug-in is given the path rather than the descriptor, hence the close straight
    // away.
    const int created = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (created >= 0) {
        (void)close(created);
        export_profile_message m{};
        m.path = file.c_str();
        m.kind = 1;
        if (send_plugin_selector(plugin, kSelectorGetExportProfile, &m) == 0) {
            // Opened afresh, because the plug-in may have replaced the file instead of filling it.
            // fstat asks about this descriptor, so the checks apply to the very file that is read.
            const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            struct stat st {};
            if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                st.st_size <= kLongestProfile) {
                try {
                    profile.resize(size_t(st.st_size));
                    size_t got = 0;
                    // read may deliver less than asked for, so it is repeated until the buffer is
                    // full. An early end or an error breaks off, and the partial profile is then
                    // dropped whole.
                    while (got < profile.size()) {
                        const ssize_t n = read(fd, profile.data() + got, profile.size() - got);
                        if (n <= 0) break;
                        got += size_t(n);
                    }
                    if (got != profile.size()) profile.clear();
                } catch (const std::bad_alloc&) {
                    // A profile is optional: running out of memory here costs the file its
                    // profile, not the save.
                    profile.clear();
                }
            }
            if (fd >= 0) (void)close(fd);
        }
    }
    (void)unlink(file.c_str());
    (void)rmdir(made.c_str());
    return profile;
}

// ---- Image resources ----

void put_resource(be_bytes& out, uint16_t id, const unsigned char* name, const std::vector<uint8_t>& data) {
    out.u32(kPsdBlockSignature);
    out.u16(id);
    // The name is a length byte and its characters, together padded to an even count: no name
    // gives two zero bytes, a name of 4 gives 1 + 4 + 1 = 6.
    const size_t n = name ? name[0] : 0;
    out.u8(uint32_t(n));
    if (n) out.bytes(name + 1, n);
    if ((n + 1) & 1) out.u8(0);
    // The size leaves out the pad byte that follows odd data: 21 bytes are announced as 21 and
    // take up 22.
    out.u32(uint32_t(data.size()));
    out.bytes(data.data(), data.size());
    if (data.size() & 1) out.u8(0);
}

std::vector<mask_channel*> canvas_masks(canvas* c) {
    std::vector<mask_channel*> out;
    // The list is circular with its head inside the canvas, so the walk ends on coming back to the
    // head. A null next is a list never set up and counts as empty.
    if (!c->masks.next) return out;
    for (list_node* n = c->masks.next; n != &c->masks; n = n->next)
        out.push_back(reinterpret_cast<mask_channel*>(n));
    return out;
}

std::vector<uint8_t> resolution_resource(const canvas* c) {
    double dpi = c->canvas_resolution > 0 ? c->canvas_resolution : c->resolution;
    // Written as a negated comparison so that a NaN falls back to 72 as well as zero and negative
    // values.
    if (!(dpi > 0)) dpi = 72.0;
    const uint16_t unit = c->canvas_resolution_unit == 2 ? 2 : 1;
    // The resolution is held per inch and turned to the unit announced: 300 per inch with unit 2
    // becomes 118.11 per centimetre.
    const double value = unit == 1 ? dpi : dpi / 2.54;
    psd_resolution_info r{};
    // 16.16 fixed point, rounded to nearest: 72 becomes 4718592 (0x00480000).
    r.h_resolution = r.v_resolution = static_cast<uint32_t>(value * 65536.0 + 0.5);
    r.h_unit = r.width_unit = r.v_unit = r.height_unit = unit;
    swap_psd_resolution_info(&r);
    std::vector<uint8_t> out(sizeof r);
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

std::vector<uint8_t> alpha_names(const std::vector<mask_channel*>& masks) {
    be_bytes out;
    // Names stand back to back and are matched to channels by position, so this list,
    // display_infos and the extra channels of write_composite all have to follow the same order of
    // masks.
    for (const mask_channel* m : masks) {
        // The clamp keeps a length byte larger than the array from reading past its end.
        const size_t n = std::min<size_t>(m->name[0], sizeof m->name - 1);
        out.u8(uint32_t(n));
        out.bytes(m->name + 1, n);
    }
    out.pad_to(2);
    return out.b;
}

std::vector<uint8_t> display_infos(const std::vector<mask_channel*>& masks) {
    std::vector<uint8_t> out;
    for (const mask_channel* m : masks) {
        psd_display_info d{};
        const auto colour = uint32_t(m->value32);
        d.color_space = 0;
        // Multiplying by 257 stretches 8 bits over 16 exactly: 0xFF becomes 65535 and 0x80 becomes
        // 32896. The first component comes from bits 16 to 23 of the colour.
        d.components[0] = uint16_t(((colour >> 16) & 0xFF) * 257);
        d.components[1] = uint16_t(((colour >> 8) & 0xFF) * 257);
        d.components[2] = uint16_t((colour & 0xFF) * 257);
        d.components[3] = 0;
        // Turns 0..65535 into 0..100: 65535 gives 100 and 32768 gives 50. The cast to uint16_t
        // stops a value above 32767 from counting as negative.
        d.opacity = uint16_t((uint32_t(uint16_t(m->value16)) * 100 + 0x8000) >> 16);
        d.kind = m->view_masked == 0 ? 1 : 0;
        // Fields may be set only before this point; afterwards the record is in file order and
        // goes out as raw bytes.
        swap_psd_display_info(&d);
        const auto* p = reinterpret_cast<const uint8_t*>(&d);
        out.insert(out.end(), p, p + sizeof d);
    }
    return out;
}

// Grid and guides, or nothing when the document has no guide or the shell gave no road to them.
std::vector<uint8_t> grid_and_guides(const canvas* c) {
    if (!writer_hooks.each_guide) return {};
    std::vector<psd_guide_entry> guides;
    // The callback captures nothing and reaches the vector through the context pointer, which
    // each_guide hands back with each guide.
    const bool has_record = writer_hooks.each_guide(
        c,
        [](void* context, const psd_guide_entry& g) {
            static_cast<std::vector<psd_guide_entry>*>(context)->push_back(g);
        },
        &guides);
    if (!has_record || guides.empty()) return {};
    // Vertical guides go first; the stable form keeps the document's order within each of the two
    // directions.
    std::stable_partition(guides.begin(), guides.end(), [](const psd_guide_entry& g) { return g.vertical; });
    float h = 0, v = 0;
    if (writer_hooks.grid_spacing) writer_hooks.grid_spacing(&h, &v);
    be_bytes out;
    out.u32(1);
    // The file counts in 1/32 of a pixel, so a spacing of 18 is written as 576. Without the
    // grid_spacing hook both values stay 0.
    out.u32(uint32_t(int32_t(h * 32)));
    out.u32(uint32_t(int32_t(v * 32)));
    out.u32(uint32_t(guides.size()));
    for (const psd_guide_entry& g : guides) {
        // From 16.16 to 1/32 pixel: position 6586368 (100.5 pixels) becomes 3216. The product
        // needs 64 bits, as from 1024 pixels on it no longer fits in 32.
        out.u32(uint32_t(int32_t(int64_t(g.position) * 32 / 65536)));
        out.u8(g.vertical ? 0 : 1);
    }
    // The body is 16 bytes and 5 for each guide, so an odd number of guides leaves it odd: one
    // guide makes 21, padded to 22. This pad counts in the resource's size.
    out.pad_to(2);
    return out.b;
}

// A point as fractions of the picture's height and width, 8.24.
int32_t path_fraction(int32_t value, int32_t size) {
    if (size <= 0) return 0;
    // The value is 16.16 pixels: 50 pixels (3276800) in a size of 200 give 0.25, written as
    // 4194304. Points outside the picture give fractions below 0 or above 1, and the cast cuts
    // towards zero.
    return static_cast<int32_t>(double(value) / 65536.0 / double(size) * 16777216.0);
}

void put_path_record(be_bytes& out, uint16_t selector, const FixedPoint* points, int32_t width,
                     int32_t height) {
    // 2 bytes of selector and three points of 8 make the 26 bytes of a path record. The vertical
    // part goes first and is measured against the height, the horizontal one against the width.
    out.u16(selector);
    for (int i = 0; i < 3; ++i) {
        out.u32(uint32_t(path_fraction(points[i].v, height)));
        out.u32(uint32_t(path_fraction(points[i].h, width)));
    }
}

void put_length_record(be_bytes& out, bool closed, int32_t knots) {
    // Opens a subpath and says how many knot records follow it; the count must match what the
    // caller then writes. 2 + 2 + 22 bytes fill the same 26 as a knot record.
    out.u16(closed ? psd_path_closed_length : psd_path_open_length);
    out.u16(uint32_t(knots));
    out.zeros(22);
}

void put_outline(be_bytes& out, const frisket* f, int32_t width, int32_t height) {
    // Curve segments are used when there is at least one; otherwise the outline comes from the
    // polygon points.
    const bool closed = (f->flags & frisket_bezier_closed) != 0;
    const int16_t segments = path_segment_count(f);
    if (segments >= 1) {
        const auto* seg = reinterpret_cast<const path_segment*>(*f->cpoints);
        put_length_record(out, closed, segments);
        for (int32_t i = 0; i < segments; ++i) {
            // A knot's incoming handle is kept in the segment before it, so knot i takes
            // control_in from segment i - 1, and knot 0 from the last segment.
            const path_segment& previous = seg[i == 0 ? segments - 1 : i - 1];
            const bool unlinked = (seg[i].kind & 0x100000u) != 0;
            const uint16_t selector = unlinked ? (closed ? psd_path_closed_unlinked : psd_path_open_unlinked)
                                               : (closed ? psd_path_closed_linked : psd_path_open_linked);
            const FixedPoint points[3] = {previous.control_in, seg[i].anchor, seg[i].control_out};
            put_path_record(out, selector, points, width, height);
        }
        return;
    }
    // With neither segments nor a polygon nothing is added, not even a length record.
    if (!f->points || f->point_count < 0) return;
    // The polygon block holds point_count + 1 points; one that holds fewer gives what it holds.
    const int32_t held = get_handle_size(f->points) / frisket_point_bytes;
    const int32_t knots = std::min<int32_t>(f->point_count + 1, held);
    if (knots < 1) return;
    const auto* p = reinterpret_cast<const frisket_point*>(*f->points);
    put_length_record(out, closed, knots);
    for (int32_t i = 0; i < knots; ++i) {
        const FixedPoint point{p[i].x, p[i].y};
        // A polygon corner has no handles of its own, so both controls coincide with the anchor
        // and the sides stay straight.
        const FixedPoint points[3] = {point, point, point};
        put_path_record(out, psd_path_closed_unlinked, points, width, height);
    }
}

// Turns friskets into path resources appended straight to the caller's buffer. written is both the
// count so far and the offset of the next resource id.
struct path_writer {
    const canvas* c;
    be_bytes& out;
    int32_t written = 0;
    bool reported = false;

    void add(const frisket* f) {
        // A group gets no path of its own: its members are added one by one, to any depth, and
        // take consecutive ids.
        if (f->group) {
            for_each_frisket_child(f, [&](const frisket* member) { add(member); });
            return;
        }
        // Beyond the limit friskets are left out but the save goes on; reported keeps the message
        // to a single showing per save.
        if (written >= kPsdMostPaths) {
            if (!reported) report_error(message_psd_too_many);
            reported = true;
            return;
        }
        // One resource holds the frisket's outline followed by those of its children, each behind
        // its own length record, so holes stay part of the same path.
        be_bytes data;
        put_outline(data, f, c->width, c->height);
        if (!f->group)
            for_each_frisket_child(
                f, [&](const frisket* hole) { put_outline(data, hole, c->width, c->height); });
        unsigned char name[64] = {};
        // 63 characters and the length byte fill the 64-byte buffer; a longer name is cut.
        const size_t n = std::min<size_t>(f->name[0], 63);
        name[0] = uint8_t(n);
        std::memcpy(name + 1, f->name + 1, n);
        put_resource(out, uint16_t(psd_resource_first_path + written), name, data.b);
        ++written;
    }
};

// One channel row as it is or, with a packing buffer, packed; *written gets the bytes written. False when
// the row cannot be packed.
bool put_row(const uint8_t* bytes, int32_t width, uint8_t* packing, int32_t* written) {
    // No packing buffer means raw: the row goes out unchanged and always takes width bytes.
    if (!packing) {
        stream_write(&file_stream, bytes, width);
        *written = width;
        return true;
    }
    // The buffer must hold packbits_worst_case(width) bytes, for instance 152 for a row of 100. A
    // refusal returns before the stream is touched.
    if (!packbits_encode(bytes, packing, width, written)) return false;
    stream_write(&file_stream, packing, *written);
    return true;
}

// ---- The layer and mask section ----

const char* blend_key(int16_t method) {
    // Several methods share a key, so the mapping cannot be turned back. A number without a case
    // is written as normal.
    switch (method) {
    case 1:
    case 17:
        return "dark";
    case 2:
    case 23:
        return "colr";
    case 4:
    case 11:
        return "mul ";
    case 5:
    case 18:
        return "lite";
    case 9:
        return "diss";
    case 12:
        return "scrn";
    case 13:
        return "over";
    case 14:
        return "sLit";
    case 15:
        return "hLit";
    case 19:
        return "diff";
    case 21:
        return "hue ";
    case 22:
        return "sat ";
    case 24:
        return "lum ";
    default:
        return "norm";
    }
}

bool is_group(const layer_header* l) {
    return l->kind == picture_kind_group;
}

// Layers that keep pixels of their own are written as they are; shapes, texts and the other kinds are
// written as their renditions.
bool keeps_pixels(layer_header* l) {
    // The kind alone does not decide: a layer whose image plane has no valid database is treated
    // like one without pixels, and add_layer then asks for its rendition.
    return !layer_keeps_no_pixels(l->kind) && database_is_valid(as_picture(l)->image_plane);
}

std::vector<layer_header*> child_layers(list_node* head) {
    std::vector<layer_header*> out;
    // A missing head and a head whose list was never set up both give an empty result.
    if (!head || !head->next) return out;
    for (list_node* n = head->next; n != head; n = n->next)
        out.push_back(as_layer(n));
    return out;
}

// The layers of a group, groups inside it walked through.
void group_members(layer_header* g, std::vector<layer_header*>& out) {
    // Inner groups leave no trace in the file: their layers join those of the outermost group,
    // which alone gets a divider and a folder record.
    for (layer_header* l : child_layers(layer_children(g))) {
        if (is_group(l))
            group_members(l, out);
        else
            out.push_back(l);
    }
}

bool has_children(layer_header* l) {
    list_node* kids = layer_children(l);
    return kids && kids->next && !list_is_empty(kids);
}

// One record of the section, in file order.
struct written_record {
    enum kind_t { background, pixel, divider, folder } kind;
    layer_header* layer = nullptr; // the layer or the group: visibility and layer mask
    int32_t id = 0;
    // Fixes the order of both the channel list in the record and the channel data later: 0 to 2
    // colours, -1 coverage, -2 layer mask.
    std::vector<int16_t> channels;
    // Not owned by the record; it belongs to the document, to a layer's rendition or to made_, and
    // has to stay alive until write has run.
    picture* pixels = nullptr;           // a pixel record's pixels: the layer, or its rendition
    picture* look = nullptr;             // a pixel record's opacity and composite method
    const layer_header* named = nullptr; // where the record's name comes from (the layer unless set)
};

// Call collect, then write, then finish once the stream is flushed. The object keeps the temporary
// pictures its records point to and frees them in its destructor, so it must outlive all three
// calls. An entry's index in entries_ is also its index in the length table.
class layer_section {
  public:
    layer_section(canvas* c, bool packed, output_file& out) : c_(c), packed_(packed), out_(out) {}
    ~layer_section() {
        table_.release();
        // This list holds the layers, not their renditions, because free_masked_copy is given the
        // layer. The pictures in made_ belong to this object and are disposed of outright.
        for (picture* l : rendered_)
            free_masked_copy(l);
        for (picture* p : made_)
            dispose_picture(p);
    }

    // collect always adds the background, so a single record means that no layer was found worth
    // writing.
    bool empty() const { return entries_.size() <= 1; }

    // The records in file order. False when a layer's pixels cannot be had for lack of memory.
    bool collect() {
        // The background is the whole canvas and has no coverage channel. It takes id 1, which is
        // why the counter below starts at 1.
        entries_.push_back(written_record{written_record::background, nullptr, 1, {0, 1, 2}});
        int32_t counter = 1;
        for (layer_header* l : child_layers(&c_->children)) {
            if (is_group(l)) {
                // The folder takes the first id and the divider the second: for a group at the
                // very start the folder is 2, the divider 3 and the members begin at 4.
                const int32_t first = ++counter;
                const int32_t second = ++counter;
                // Records run from the bottom layer up, so the divider that closes the group
                // stands before the members and the folder itself after them.
                entries_.push_back(written_record{written_record::divider, l, second, {0, 1, 2, -1}});
                std::vector<layer_header*> members;
                group_members(l, members);
                for (layer_header* m : members)
                    if (!add_layer(m, counter)) return false;
                entries_.push_back(written_record{written_record::folder, l, first, {0, 1, 2, -1}});
            } else if (!add_layer(l, counter)) {
                return false;
            }
        }
        return true;
    }

    // The section: its length, the layer info (count, records, channel data) and an empty global mask
    // info. False without memory.
    bool write() {
        // A section without layers is just a length of zero, and the composite alone carries the
        // picture.
        if (empty()) {
            be_bytes zero;
            zero.u32(0);
            emit(zero);
            return true;
        }
        // Both length words stand here one after the other, so one write of 8 bytes can fill them
        // in at the end.
        const int32_t section_at = stream_write_position(&file_stream);
        be_bytes head;
        head.u32(0); // the section's length, filled in at the end
        head.u32(0); // the layer info's length
        head.u16(uint32_t(entries_.size()));
        emit(head);
        if (packed_) {
            // The table has to know each record and its channels before the first record is
            // written, since write_record and put_channel address it by index.
            if (!table_.prepare_layers(int16_t(entries_.size()), &file_stream)) return false;
            for (size_t i = 0; i < entries_.size(); ++i) {
                const Rect r = bounds(entries_[i]);
                if (!table_.prepare_channels(int16_t(i), int16_t(r.bottom - r.top),
                                             int16_t(entries_[i].channels.size())))
                    return false;
            }
        }
        // All records come before any channel data, hence two passes, which must keep the same
        // order of entries and channels.
        for (size_t i = 0; i < entries_.size(); ++i)
            write_record(int16_t(i), entries_[i]);
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!write_channels(int16_t(i), entries_[i])) return false;
        int32_t info_end = stream_write_position(&file_stream);
        // Subtracting the 8 bytes of the two length words leaves the layer info's own length. An
        // odd one gets a pad byte, which counts in that length because info_end moves on.
        if ((info_end - section_at - 8) & 1) {
            const uint8_t pad = 0;
            stream_write(&file_stream, &pad, 1);
            ++info_end;
        }
        be_bytes global;
        global.u32(0);
        emit(global);
        const int32_t end = stream_write_position(&file_stream);
        be_bytes lengths;
        // Neither length counts itself. With section_at 500 and 1000 bytes of layer info, info_end
        // is 1508 and end 1512, so the section says 1008 and the layer info 1000.
        lengths.u32(uint32_t(end - section_at - 4));
        lengths.u32(uint32_t(info_end - section_at - 8));
        out_.write_at(section_at, lengths.b.data(), 8);
        return true;
    }

    // The packed lengths, once every byte is in the file.
    bool finish() { return !packed_ || empty() || table_.write_lengths(); }

  private:
    void add_record(layer_header* l, int32_t id, picture* pixels, picture* look, const layer_header* named) {
        written_record e{written_record::pixel, l, id, {0, 1, 2, -1}, pixels, look, named};
        // The mask is appended last, so it is the fifth channel and its rows follow those of the
        // coverage.
        if (l->layer_mask) e.channels.push_back(-2);
        entries_.push_back(e);
    }

    // A layer's records, each taking the next id. A pixel layer's floating children are laid into a
    // copy of its pixels (the document stays as it is), which carries the layer's own opacity and
    // method. Another kind without a rendition (nothing drawn) is left out. False when memory
    // is short for pixels the file needs.
    bool add_layer(layer_header* l, int32_t& counter) {
        if (l->kind == picture_kind_text && writer_hooks.text_to_layers) return add_text(l, counter);
        if (l->kind == picture_kind_shape) return add_shape(l, counter);
        if (keeps_pixels(l)) {
            picture* own = as_picture(l);
            picture* pixels = own;
            if (has_children(l)) {
                pixels = render_layer_with_children(own);
                // A null here is a failure, unlike a null rendition further down, because these
                // pixels belong in the file.
                if (!pixels) return false;
                made_.push_back(pixels);
            }
            add_record(l, ++counter, pixels, own, l);
            return true;
        }
        picture* rendition = render_layer_rendition(as_picture(l));
        if (!rendition) return true;
        // Noted so that the destructor can free the rendition made for this layer.
        rendered_.push_back(as_picture(l));
        add_record(l, ++counter, rendition, rendition, l);
        return true;
    }

    // A shape's fill and its stroke, each a record of its own as the shape draws them (its name, the
    // part's opacity and method, the shape's visibility and mask), the fill first; a part the shape does
    // not draw has none. A shape drawing nothing is left out.
    bool add_shape(layer_header* l, int32_t& counter) {
        shape_layer* shape = as_shape(l);
        // Asked first so that a shape without fill or stroke costs no rasterizing.
        if (!shape_draws_something(as_picture(l))) return true;
        picture* parts[2] = {nullptr, nullptr};
        if (!rasterize_shape(shape, &parts[0], &parts[1])) {
            // Bounds left empty (a path without points) draw nothing; otherwise memory ran short.
            const Rect& b = shape->bounds;
            return b.bottom <= b.top || b.right <= b.left;
        }
        for (picture* p : parts) {
            if (!p) continue;
            // Handed to made_ before the record is added, so the part is freed whatever happens
            // later. It serves as pixels, look and name alike.
            made_.push_back(p);
            add_record(l, ++counter, p, p, p);
        }
        return true;
    }

    // A text's letters and its effect, each a record of its own with the text layer's visibility and
    // mask; the effect below the letters unless it lies inside them.
    bool add_text(layer_header* l, int32_t& counter) {
        unsigned char name[36] = {};
        // At most 31 characters are taken, so the length byte and the name fit the 36-byte buffer
        // with room to spare.
        name[0] = uint8_t(std::min<int>(l->name[0], kWrittenNameMax - 1));
        std::memcpy(name + 1, l->name + 1, name[0]);
        picture* text = nullptr;
        picture* effect = nullptr;
        // Preset to 1, so a hook that leaves it alone gets the effect beneath the letters.
        uint8_t below = 1;
        if (!writer_hooks.text_to_layers(as_text(l)->block, &text, &effect, &below, name)) return false;
        for (picture* p : {text, effect})
            if (p) made_.push_back(p);
        if (effect) {
            unsigned char suffix[256] = {};
            get_indexed_pstring(suffix, kMessageList, message_psd_effect);
            // Leaves room for a space and the suffix within 32 characters: a suffix of 6 lets 25
            // characters of the name stay, 25 + 1 + 6 = 32. A very long suffix would make this
            // negative, hence the lower bound of 0.
            const int keep = std::max(0, std::min<int>(name[0], kWrittenNameMax - 1 - suffix[0]));
            unsigned char& n = effect->name[0];
            std::memcpy(effect->name + 1, name + 1, size_t(keep));
            n = uint8_t(keep);
            if (suffix[0]) {
                effect->name[++n] = ' ';
                const int room = std::min<int>(suffix[0], kWrittenNameMax - n);
                std::memcpy(effect->name + 1 + n, suffix + 1, size_t(room));
                n = uint8_t(n + room);
            }
        }
        picture* order[2] = {text, effect};
        // Earlier records lie lower in the picture, so an effect below the letters has to be added
        // first.
        if (below) std::swap(order[0], order[1]);
        for (picture* p : order)
            if (p) add_record(l, ++counter, p, p, p);
        return true;
    }

    Rect bounds(const written_record& e) const {
        if (e.kind == written_record::background) return Rect{0, 0, c_->height, c_->width};
        if (e.kind == written_record::pixel) return e.pixels->bounds;
        // Group records cover nothing; the empty rectangle gives them no rows in the table.
        return Rect{0, 0, 0, 0};
    }

    static int32_t area(const Rect& r) {
        // An empty or inverted rectangle counts as 0 instead of giving a false product.
        return std::max(0, r.right - r.left) * std::max(0, r.bottom - r.top);
    }

    Rect mask_bounds(const written_record& e) const {
        Rect r{};
        // Without a mask the rectangle stays empty.
        if (e.layer && e.layer->layer_mask) get_mask_bounds(e.layer->layer_mask, &r);
        return r;
    }

    void name_of(const written_record& e, unsigned char* name) const {
        name[0] = 0;
        if (e.kind == written_record::background) {
            get_indexed_pstring(name, kMessageList, message_psd_background);
        } else {
            const layer_header* from = e.named ? e.named : e.layer;
            // Copies the length byte along with at most 35 characters. A source length of 40 is
            // copied as 40 too and is brought down to 32 by the cut at the end.
            std::memcpy(name, from->name, size_t(std::min<int>(from->name[0], 35)) + 1);
        }
        name[0] = uint8_t(std::min<int>(name[0], kWrittenNameMax));
    }

    void write_record(int16_t index, const written_record& e) {
        const Rect r = bounds(e);
        be_bytes head;
        // Widened through int32_t so that a layer reaching beyond the canvas keeps its sign: a top
        // of -5 becomes FFFFFFFB.
        head.u32(uint32_t(int32_t(r.top)));
        head.u32(uint32_t(int32_t(r.left)));
        head.u32(uint32_t(int32_t(r.bottom)));
        head.u32(uint32_t(int32_t(r.right)));
        head.u16(uint32_t(e.channels.size()));
        emit(head);
        for (size_t k = 0; k < e.channels.size(); ++k) {
            be_bytes id;
            id.u16(uint16_t(e.channels[k]));
            emit(id);
            // Two bytes stand for the compression word alone. Group records never use the table,
            // so their length is exact even in a packed file.
            if (e.kind == written_record::divider || e.kind == written_record::folder) {
                be_bytes length;
                length.u32(2);
                emit(length);
            } else if (packed_) {
                // A packed length is not known yet: the table starts it with the 2 bytes of the
                // compression word, and put_channel adds the row counts.
                table_.add_channel_length(index, int16_t(k), 2, true);
            } else {
                // Raw data is one byte a pixel and the compression word: 100 by 50 pixels make
                // 5002. A mask is measured by its own bounds, not by the layer's.
                const int32_t a = e.channels[k] == -2 ? area(mask_bounds(e)) : area(r);
                be_bytes length;
                length.u32(uint32_t(a + 2));
                emit(length);
            }
        }
        const bool hidden = e.layer && (e.layer->flags & layer_flag_hidden);
        be_bytes rest;
        rest.u32(kPsdBlockSignature);
        // The method comes from look, not from the pixels: a layer flattened with its children
        // still uses its own.
        rest.u32(block_key(e.kind == written_record::pixel ? blend_key(e.look->composite_method) : "norm"));
        uint8_t flags = 0x29;
        if (e.kind == written_record::pixel) flags = 0x28;
        // 0x38 has both bits of kPsdLayerNoPixels set, which marks a group record; 0x28 has only
        // one of them, so a pixel record still counts.
        if (e.kind == written_record::divider || e.kind == written_record::folder) flags = 0x38;
        if (hidden && e.kind != written_record::background) flags |= kPsdLayerHidden;
        // Brings 16-bit opacity down to 8 bits: 65535 gives 255 and 32896 gives 128.
        rest.u8(e.kind == written_record::pixel ? uint32_t(e.look->opacity / 257) : 255);
        rest.u8(0);
        rest.u8(flags);
        rest.u8(0);
        // Kept apart from rest because its total length has to be written before it.
        be_bytes extra;
        if (e.kind == written_record::pixel && e.layer->layer_mask) {
            const Rect m = mask_bounds(e);
            // 20 bytes follow: 16 of rectangle, one of fill, one of flags and two of padding.
            extra.u32(20);
            extra.u32(uint32_t(int32_t(m.top)));
            extra.u32(uint32_t(int32_t(m.left)));
            extra.u32(uint32_t(int32_t(m.bottom)));
            extra.u32(uint32_t(int32_t(m.right)));
            extra.u8(e.layer->layer_mask->fill);
            // A switched-off mask is marked disabled (bit 1), as every reader takes it.
            extra.u8(e.layer->layer_mask->active ? 0 : 2);
            extra.u16(0);
        } else {
            extra.u32(0);
        }
        // Five pairs of blending ranges, 8 bytes each, all left at the full span from 0 to 255.
        extra.u32(40);
        for (int i = 0; i < 5; ++i) {
            extra.u32(0x0000FFFFu);
            extra.u32(0x0000FFFFu);
        }
        unsigned char name[256] = {};
        name_of(e, name);
        extra.u8(name[0]);
        extra.bytes(name + 1, name[0]);
        // What stands before the name is 48 bytes, or 68 with a mask, both multiples of 4, so this
        // pads just the name: 5 characters and the length byte grow from 6 to 8.
        extra.pad_to(4);
        put_blocks(extra, e, name);
        rest.u32(uint32_t(extra.b.size()));
        rest.bytes(extra.b.data(), extra.b.size());
        emit(rest);
    }

    // Fills the whole block with one repeated value: a length of 8 writes it twice. The length
    // should be a multiple of 4 and at least 4, since the first value is always written.
    static void block(be_bytes& out, const char* k, uint32_t value, uint32_t length = 4) {
        out.u32(kPsdBlockSignature);
        out.u32(block_key(k));
        out.u32(length);
        out.u32(value);
        for (uint32_t n = 4; n < length; n += 4)
            out.u32(value);
    }

    static void put_blocks(be_bytes& out, const written_record& e, const unsigned char* name) {
        // One slot for the count and 32 for the units, the most the conversion writes.
        uint16_t units[1 + kWrittenNameMax] = {};
        (void)mac_pstring_to_utf16(name, units);
        const uint32_t n = units[0];
        out.u32(kPsdBlockSignature);
        out.u32(block_key("luni"));
        // The units are padded to a multiple of 4 and the count adds 4: 5 units take 10 bytes,
        // padded to 12, so the length is 16 and two zeros follow.
        out.u32(((2 * n + 3) & ~3u) + 4);
        out.u32(n);
        for (uint32_t i = 0; i < n; ++i)
            out.u16(units[1 + i]);
        out.zeros(((2 * n + 3) & ~3u) - 2 * n);
        const bool group = e.kind == written_record::divider || e.kind == written_record::folder;
        block(out, "lnsr",
              block_key(e.kind == written_record::background ? "bgnd"
                        : group                              ? "lset"
                                                             : "layr"));
        // The id collect gave out; no two records of a file share one.
        block(out, "lyid", uint32_t(e.id));
        if (e.kind == written_record::divider) {
            block(out, "lsct", 3);
        } else if (e.kind == written_record::folder) {
            // Written out by hand, as block can only repeat a single value. The 12 bytes hold the
            // type (1 open, 2 closed), a signature and the key that lets the group's blending pass
            // through.
            out.u32(kPsdBlockSignature);
            out.u32(block_key("lsct"));
            out.u32(12);
            out.u32(e.layer->group_open ? 1 : 2);
            out.u32(kPsdBlockSignature);
            out.u32(block_key("pass"));
        } else {
            block(out, "clbl", 0x01000000u);
            block(out, "infx", 0);
            block(out, "knko", 0);
        }
        block(out, "lspf", e.kind == written_record::background ? 5 : 0);
        block(out, "lclr", 0, 8);
        block(out, "fxrp", 0, 16);
    }

    // A channel's rows: each row filled by row(y, bytes), raw or packed.
    template <typename RowFn>
    bool put_channel(int16_t index, int16_t k, int32_t rows, int32_t width, RowFn row) {
        be_bytes word;
        // 1 announces PackBits rows, 0 raw ones.
        word.u16(packed_ ? 1 : 0);
        emit(word);
        // An empty channel ends after its compression word, which agrees with the 2 bytes already
        // counted in its record.
        if (rows <= 0 || width <= 0) return true;
        std::vector<uint8_t> bytes, packed;
        try {
            bytes.assign(size_t(width), 0);
            if (packed_) packed.assign(size_t(packbits_worst_case(width)), 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (packed_) {
            // The row counts stand before the rows, so their place is reserved first. They belong
            // to the channel's length: 50 rows add 100 bytes.
            if (!table_.reserve_row_counts(index, k, rows, true)) return false;
            table_.add_channel_length(index, k, rows * 2, true);
        }
        // A write error ends the loop without a false; it stays in file_stream.error and is dealt
        // with by the callers further up.
        for (int32_t y = 0; y < rows && file_stream.error == 0; ++y) {
            row(y, bytes.data());
            int32_t n = 0;
            if (!put_row(bytes.data(), width, packed_ ? packed.data() : nullptr, &n)) return false;
            if (packed_) table_.set_row_count(index, k, y, uint16_t(n));
        }
        return true;
    }

    bool write_channels(int16_t index, const written_record& e) {
        if (e.kind == written_record::divider || e.kind == written_record::folder) {
            // One zero word for each channel, even in a packed file, to match the length of 2 in
            // the record.
            be_bytes words;
            for (size_t k = 0; k < e.channels.size(); ++k)
                words.u16(0);
            emit(words);
            return true;
        }
        const Rect r = bounds(e);
        const int32_t width = std::max(0, r.right - r.left), height = std::max(0, r.bottom - r.top);
        std::vector<uint32_t> pixels;
        try {
            pixels.assign(size_t(std::max(width, 1)), 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        picture* layer = e.kind == written_record::pixel ? e.pixels : nullptr;
        // Fills the shared pixel row. The file wants whole planes, so every row is asked for three
        // times, once for each colour. A layer's rows are addressed from its own origin, hence the
        // subtraction of origin_v and origin_h.
        auto colour_row = [&](int32_t y) {
            if (!layer) {
                get_cached_composite_row(c_, c_, int16_t(y), 0, int16_t(width), pixels.data());
            } else {
                get_cached_composite_row(c_, layer, int16_t(r.top + y - layer->origin_v),
                                         int16_t(r.left - layer->origin_h), int16_t(width), pixels.data());
            }
        };
        for (size_t k = 0; k < e.channels.size(); ++k) {
            const int16_t id = e.channels[k];
            bool ok = true;
            if (id >= 0) {
                // Channel 0 lies in bits 16 to 23, channel 1 in 8 to 15 and channel 2 in 0 to 7.
                const int shift = 16 - 8 * id;
                ok = put_channel(index, int16_t(k), height, width, [&](int32_t y, uint8_t* out) {
                    colour_row(y);
                    for (int32_t x = 0; x < width; ++x)
                        out[x] = uint8_t(pixels[size_t(x)] >> shift);
                });
            } else if (id == -1) {
                // The channel is coverage: the top byte counts transparency, whether or not the layer
                // preserves it.
                // A rendition always carries its coverage.
                const bool opaque = layer == as_picture(e.layer) && layer->transparency_on == 0;
                ok = put_channel(index, int16_t(k), height, width, [&](int32_t y, uint8_t* out) {
                    if (opaque) {
                        std::memset(out, 255, size_t(width));
                        return;
                    }
                    fetch_layer_row(layer, int16_t(r.top + y - layer->origin_v),
                                    int16_t(r.left - layer->origin_h), int16_t(width), pixels.data());
                    // Turned round on the way out: a top byte of 0 becomes 255, fully covered, and
                    // 255 becomes 0.
                    for (int32_t x = 0; x < width; ++x)
                        out[x] = uint8_t(255 - (pixels[size_t(x)] >> 24));
                });
            } else {
                // The mask has its own size, and its rows are read from 0 at its own top left
                // corner.
                const Rect m = mask_bounds(e);
                const int32_t mw = std::max(0, m.right - m.left), mh = std::max(0, m.bottom - m.top);
                IPictureDatabase* db = slot_database(e.layer->layer_mask->plane);
                if (!db) return false;
                ok = put_channel(index, int16_t(k), mh, mw, [&](int32_t y, uint8_t* out) {
                    db->pb_get_mask_packed(int16_t(y), 0, int16_t(mw), out, false);
                });
            }
            if (!ok) return false;
        }
        return true;
    }

    canvas* c_;
    bool packed_;
    output_file& out_;
    std::vector<written_record> entries_;
    std::vector<picture*> rendered_; // layers given a rendition for the file
    std::vector<picture*> made_;     // pictures made for the file alone
    psd_length_table table_;
};

// ---- The composite ----

bool write_composite(canvas* c, const std::vector<mask_channel*>& alphas, bool packed, output_file& out) {
    const int32_t width = c->width, height = c->height;
    // Must equal the channel count in the file header: three colours and then one channel for each
    // mask.
    const int32_t channels = 3 + int32_t(alphas.size());
    be_bytes word;
    word.u16(packed ? 1 : 0);
    emit(word);
    // The composite keeps the row counts of all channels in a single table ahead of the rows.
    // Zeros hold its place until the real counts are known.
    const int32_t table_at = stream_write_position(&file_stream);
    std::vector<uint8_t> counts, bytes, squeezed;
    std::vector<uint32_t> pixels;
    try {
        if (packed) counts.assign(size_t(channels) * height * 2, 0);
        bytes.assign(size_t(width), 0);
        squeezed.assign(size_t(packbits_worst_case(width)), 0);
        pixels.assign(size_t(width), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (packed) stream_write(&file_stream, counts.data(), int32_t(counts.size()));
    const int64_t all_rows = int64_t(height) * channels;
    // Channel after channel, each with all its rows, so the canvas is composited anew for each
    // colour.
    for (int32_t k = 0; k < channels && file_stream.error == 0; ++k) {
        IPictureDatabase* mask = k >= 3 ? slot_database(alphas[size_t(k - 3)]->plane) : nullptr;
        if (k >= 3 && !mask) return false;
        for (int32_t y = 0; y < height && file_stream.error == 0; ++y) {
            // Progress moves every 16th row, counted over all channels; the product is taken in 64
            // bits.
            if ((y & 15) == 0) out.row_done(int32_t(int64_t(k) * height + y), int32_t(all_rows));
            if (mask) {
                mask->pb_get_mask_packed(int16_t(y), 0, int16_t(width), bytes.data(), false);
            } else {
                composite_canvas_row(c, int16_t(y), 0, int16_t(width), pixels.data(), false);
                const int shift = 16 - 8 * k;
                for (int32_t x = 0; x < width; ++x)
                    bytes[size_t(x)] = uint8_t(pixels[size_t(x)] >> shift);
            }
            int32_t n = 0;
            if (!put_row(bytes.data(), width, packed ? squeezed.data() : nullptr, &n)) return false;
            if (!packed) continue;
            // Two bytes a row, channel after channel: with a height of 300, row 5 of channel 1
            // stands at (300 + 5) * 2 = 610, high byte first.
            const size_t at = (size_t(k) * height + size_t(y)) * 2;
            counts[at] = uint8_t(n >> 8);
            counts[at + 1] = uint8_t(n);
        }
    }
    if (packed) out.write_at(table_at, counts.data(), int32_t(counts.size()));
    return true;
}

// A selection that is not made of friskets has no place in the file: the user is asked first.
bool selection_may_go(canvas* c) {
    // No question is asked without a selection or when it is made of friskets. If the alert
    // resource is missing, the save goes ahead too; only answer 2 stops it.
    if (!(c->selection_active || c->drawing_limited) || has_selected_friskets(c)) return true;
    if (!get_resource(four_cc("ALRT"), kPsdSelectionAlert)) return true;
    return run_alert_variant3(kPsdSelectionAlert) != 2;
}

} // namespace

// Replaces the whole set, so a hook left null in the argument is switched off.
void set_psd_writer_hooks(const psd_writer_hooks& hooks) {
    writer_hooks = hooks;
}

// Returns 0 when the file is written, 1 on failure and 3 when the user declines to lose the
// selection. Masks go in as extra channels only if save_alpha is not 0.
int16_t write_photoshop_file(canvas* c, int16_t save_alpha, uint8_t write_document_extras) {
    if (!c || c->width <= 0 || c->height <= 0) {
        report_error(message_out_of_memory);
        return 1;
    }
    // Asked before the output file is opened, so a refusal leaves nothing to undo.
    if (!selection_may_go(c)) return 3;
    const bool packed = !canvas_save_uncompressed(c);
    const std::vector<mask_channel*> alphas = save_alpha ? canvas_masks(c) : std::vector<mask_channel*>{};
    // An estimate of the raw composite with some room for the rest: 1000 by 800 without masks
    // gives 2,402,048. It is reckoned in 64 bits and capped for the 32-bit parameter.
    const int64_t needed = int64_t(c->width) * c->height * (3 + int64_t(alphas.size())) + 2048;
    output_file out;
    int16_t message = out.open(c, int32_t(std::min<int64_t>(needed, INT32_MAX)), kPsdType, kPsdCreator,
                               -(int32_t(c->width) * 4 + 16));
    // For this value the function reports nothing itself, unlike for the other failures.
    if (message == -1) return 1;
    if (message == 0) {
        (void)alloc_composite_buffers();
        // The resources, assembled first: the section's length precedes them.
        be_bytes resources;
        put_resource(resources, psd_resource_resolution, nullptr, resolution_resource(c));
        if (!alphas.empty()) {
            put_resource(resources, psd_resource_alpha_names, nullptr, alpha_names(alphas));
            put_resource(resources, psd_resource_display_info, nullptr, display_infos(alphas));
        }
        const std::vector<uint8_t> guides = grid_and_guides(c);
        if (!guides.empty()) put_resource(resources, psd_resource_grid_guides, nullptr, guides);
        {
            // The block frees this copy, which can be large, before the layers need their memory.
            const std::vector<uint8_t> profile = export_profile();
            if (!profile.empty()) put_resource(resources, psd_resource_icc_profile, nullptr, profile);
        }
        // Paths go directly into resources, so they must all be added before its size is taken
        // below.
        path_writer paths{c, resources};
        for_each_frisket_in_list(&c->friskets, [&](const frisket* f) { paths.add(f); });
        psd_file_header h{};
        h.signature = kPsdSignature;
        h.version = 1;
        h.channels = uint16_t(3 + alphas.size());
        h.rows = uint32_t(c->height);
        h.columns = uint32_t(c->width);
        h.depth = 8;
        h.mode = psd_mode_rgb;
        // The last step on the header: from here its fields are in file order and no longer usable
        // as numbers.
        swap_psd_file_header(&h);
        be_bytes head;
        head.bytes(&h, sizeof h);
        head.u32(0); // no colour mode data
        head.u32(uint32_t(resources.b.size()));
        head.bytes(resources.b.data(), resources.b.size());
        emit(head);
        out.show_progress(message_psd_writing);
        // Declared here so that it lives past finish; the temporary pictures go when this block
        // ends.
        layer_section layers(c, packed, out);
        // The order of the three calls is the order of the file, and the first failure stops the
        // rest.
        if (!layers.collect() || !layers.write() || !write_composite(c, alphas, packed, out)) {
            message = message_out_of_memory;
        } else {
            // The packed lengths are put back into places already written, so the buffered bytes
            // have to reach the file first.
            stream_flush(&file_stream);
            if (file_stream.error == 0 && !layers.finish()) message = message_write_incomplete;
            if (message == 0) message = out.finish();
        }
    }
    if (message != 0) {
        // The output file is given up (the old file stays as it was) when out leaves.
        report_error(message);
        return 1;
    }
    // Reached only after the file was finished without a message, so a failed save gets no extras.
    if (write_document_extras) write_document_resources(c, nullptr);
    return 0;
}
