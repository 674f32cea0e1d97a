/*
 * Starts the engine once per process and gives tests short-lived objects for the global state that
 * strokes and scripts depend on. A document makes its canvas current and, when it ends, frees the
 * undo and redo records before the canvas itself. A script_file points the script library at a
 * resource file in a scratch folder, and its helpers pass scripts through sessions as raw bytes. A
 * dab_spy puts itself between the stroke driver and the dab painter. These objects set shared
 * globals and clear them at the end without restoring an earlier value, so two script_files or two
 * spies must not overlap.
 */
#include "driver_test_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Base/current_document.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Effects/stroke_services.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/stroke_path.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"
#include "Scripts/undo_record.h"
#include "Strokes/kept_stroke.h"
#include "WetMedia/script_library_refnum.h"
#include "support/engine_test_setup.h"

namespace stroketest {

// The flag is set only after the last step. A failed ASSERT returns early and leaves it false, so
// the next caller runs the whole start again.
void ensure_engine() {
    static bool started = false;
    if (started) return;
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("stroketest"));
    ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
    build_engine_context();
    ASSERT_TRUE(start_brush_engine());
    ASSERT_TRUE(alloc_kept_points());
    ASSERT_TRUE(register_script_commands());
    started = true;
}

canvas* make_document(int16_t height, int16_t width, uint32_t fill) {
    ensure_engine();
    return new_canvas(height, width, nullptr, fill & 0x00FFFFFFu, false);
}

// The bounds start as an empty rectangle at the origin. A caller that puts pixels into the layer
// must widen them itself, as square_layer in the drop shadow tests does.
picture* add_layer(canvas* c, int16_t height, int16_t width, int16_t origin_h, int16_t origin_v) {
    picture* l = new_picture(height, width, 0xFF000000u);
    if (l == nullptr) return nullptr;
    l->kind = picture_kind_pixel;
    l->origin_h = origin_h;
    l->origin_v = origin_v;
    l->bounds = Rect{origin_v, origin_h, origin_v, origin_h};
    l->opacity = 0xFFFF;
    l->transparency_on = 1;
    // The child list is circular, so the head's prev is the last node, and inserting after it puts
    // the layer on top.
    list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(l)));
    return l;
}

std::vector<uint32_t> read_plane(const picture* pic) {
    IPictureDatabase* db = slot_database(pic->image_plane);
    std::vector<uint32_t> out(static_cast<size_t>(pic->width) * static_cast<size_t>(pic->height));
    for (int y = 0; y < pic->height; ++y)
        db->pb_get(static_cast<short>(y), 0, pic->width, &out[static_cast<size_t>(y) * pic->width]);
    return out;
}

uint32_t pixel(const picture* pic, int x, int y) {
    uint32_t v = 0;
    slot_database(pic->image_plane)->pb_get(static_cast<short>(y), static_cast<short>(x), 1, &v);
    return v;
}

// Coordinates are scaled by 65536 and cut to whole units: x 20.5 becomes 1343488. The wheel is set
// to 1.0 in the same format.
BrushSavePnt point_at(double x, double y, int32_t time, int32_t pressure) {
    BrushSavePnt p{};
    p.x = static_cast<int32_t>(x * 65536.0);
    p.y = static_cast<int32_t>(y * 65536.0);
    p.time = time;
    p.pressure = pressure;
    p.wheel = 0x10000;
    return p;
}

void set_round_brush(float radius, float advance) {
    ensure_engine();
    make_round_brush(radius, advance);
}

// The variant is handed over before the build, so a field changed by a test reaches the engine
// first.
void rebuild_brush() {
    hand_variant_to_engine();
    build_brush(current_brush_dab(), true);
}

namespace {
// The dab is noted before it is painted, so it is listed whatever lay_dab answers, and that answer
// goes back to the driver unchanged.
bool spy_layer(const DabInstance& d, Rect* changed) {
    dab_spy::dabs().push_back({d.x, d.y, d.radius, d.colour});
    return lay_dab(d, changed);
}
} // namespace

// The list is static because spy_layer is a plain function with no spy object to reach. It
// outlives the spy and stays readable until the next one clears it.
std::vector<dab_spy::dab>& dab_spy::dabs() {
    static std::vector<dab> all;
    return all;
}

dab_spy::dab_spy() {
    dabs().clear();
    set_stroke_dab_layer(spy_layer);
}

dab_spy::~dab_spy() {
    set_stroke_dab_layer(nullptr);
}

// Each axis is tested by itself, so the area is a square: with tolerance 1, a dab 1 away in both x
// and y counts as near.
bool dab_spy::dab_near(double x, double y, double tolerance) {
    for (const dab& d : dabs())
        if (std::abs(d.x - x) <= tolerance && std::abs(d.y - y) <= tolerance) return true;
    return false;
}

namespace {
// The undo pool is shared by every document: it is reset when the last holder ends.
int g_documents_alive = 0;
} // namespace

document::document(canvas* cv) : c(cv) {
    current_canvas = cv;
    ++g_documents_alive;
}

// The stroke target is cleared first, while the canvas still exists. The undo pool is reset only
// when the count falls to 0: with two documents alive, ending one leaves the pool to the other.
document::~document() {
    clear_stroke_target();
    if (c != nullptr) {
        for (list_node* head : {&c->undo_list, &c->redo_list}) {
            while (!list_is_empty(head)) {
                // The cast from node to record needs the list node to be the first thing in
                // undo_record. Unlinking moves head->next on, which is what ends the loop.
                auto* r = reinterpret_cast<undo_record*>(head->next);
                unlink_undo_record(r);
                free_undo_record(r);
            }
        }
        dispose_layer(c);
    }
    if (current_canvas == c) current_canvas = nullptr;
    if (--g_documents_alive == 0) reset_undo_pool_for_testing();
}

} // namespace stroketest

namespace stroketest {

script_file::script_file() {
    ensure_engine();
    // mkdtemp writes the folder's name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/stroke_scripts_XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    const std::string file = dir + "/Scripts.rsr";
    EXPECT_EQ(create_resource_file_path(file, four_cc("rsrc"), four_cc("RUVI")), noErr);
    ref = open_resource_file_path(file, 3);
    EXPECT_GE(ref, 0);
    set_script_library_refnum(ref);
}

script_file::~script_file() {
    // A recording still open is ended while its resource file is open. Then the library number is
    // withdrawn, the file closed and the folder removed.
    if (recorder) end_recording();
    set_script_library_refnum(-1);
    if (ref >= 0) close_resource_file(ref);
    std::filesystem::remove_all(dir);
}

int16_t script_file::begin_recording() {
    recorder = create_session(session_kind_resource_chain, chain_kind_script);
    EXPECT_NE(recorder, nullptr);
    if (!recorder) return -1;
    recorder->flags |= session_active_recorder;
    // The id is handed out now because end_recording disposes the session, and the script is read
    // back by this id.
    return recorder->next_id;
}

void script_file::end_recording() {
    if (!recorder) return;
    EXPECT_EQ(dispose_session(recorder), noErr);
    recorder = nullptr;
}

// A script that can't be opened gives the same empty result as one without bytes.
Bytes script_file::read_all(int16_t id) {
    Bytes out;
    script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
    if (!s) return out;
    uint8_t b = 0;
    while (session_read_raw(s, &b, 1) == 0)
        out.push_back(b);
    release_session_data(s);
    EXPECT_EQ(dispose_session(s), noErr);
    return out;
}

// The bytes go in raw, so damaged tokens can be stored too. The length is passed as 16 bits, so a
// script must stay within 65535 bytes.
int16_t script_file::store(const Bytes& bytes) {
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    if (!s) return -1;
    int16_t id = s->next_id;
    if (!bytes.empty())
        session_put_bytes(s, bytes.data(), static_cast<uint16_t>(bytes.size()), script_data_raw);
    EXPECT_EQ(dispose_session(s), noErr);
    return id;
}

std::string script_file::print(int16_t id, bool* complete) {
    script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
    if (!s) return {};
    FILE* f = std::tmpfile();
    bool done = print_session_as_text(s, f);
    if (complete) *complete = done;
    release_session_data(s);
    EXPECT_EQ(dispose_session(s), noErr);
    std::string text;
    std::rewind(f);
    // fgetc's result is kept as an int, so a 0xFF byte is not mistaken for EOF.
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
        text.push_back(static_cast<char>(c));
    std::fclose(f);
    return text;
}

Bytes script_file::compile(const std::string& text, bool* ok) {
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    if (!s) return {};
    int16_t id = s->next_id;
    *ok = compile_text_script_text(s, text.data(), text.size());
    EXPECT_EQ(dispose_session(s), noErr);
    return *ok ? read_all(id) : Bytes{};
}

// Headers are 8 bytes, high byte first, and the length counts the header too: 00 82 00 00 00 00 00
// 1C is opcode 0x82 with length 28, so the next token starts 28 bytes on. A length below 8,
// negative ones included, is listed and ends the walk, which could not advance past it.
std::vector<token_info> split_tokens(const Bytes& bytes) {
    std::vector<token_info> out;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        token_info t{};
        t.opcode = static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
        t.extra = static_cast<uint16_t>(bytes[at + 2] << 8 | bytes[at + 3]);
        t.length = static_cast<int32_t>(uint32_t(bytes[at + 4]) << 24 | uint32_t(bytes[at + 5]) << 16 |
                                        uint32_t(bytes[at + 6]) << 8 | bytes[at + 7]);
        t.offset = at;
        out.push_back(t);
        if (t.length < 8) break;
        at += static_cast<size_t>(t.length);
    }
    return out;
}

} // namespace stroketest
