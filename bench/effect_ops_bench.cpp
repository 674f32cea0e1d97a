// Fill at half opacity, Flip Horizontal and Vertical, and Canvas Size adding 64 pixels on every side, each on a
// 2048 x 2048 document, played from its script token through the token's registered handler as a stored
// script plays: the line is compiled once, and every iteration opens the stored script, reads the token and
// runs it, so that the call is the same whatever the operation runs through inside. Outside the timed part
// each iteration's step is undone (thrown away) and the target's pixels read back, as the program's redraw
// after an undo reads them, so every iteration does the same work on the same pixels from tiles in memory.
//
// The documents: a canvas of hashed colours under a pixel layer of the same size (a third of its pixels
// empty, a third opaque, a third partly covered), which is current for the layer cases and neither current
// nor selected for the canvas cases; and a second canvas whose selection is a disc with an 8-pixel soft edge.
//
// The peers are one-thread library calls over the same pixels in flat memory, keeping what a program needs
// for undo: the fills are pixman's OVER of the colour at half strength (a solid premultiplied source; through
// the disc an 8-bit mask of its coverage), after a copy of the target's pixels; the flips std::reverse_copy of
// each row, or the rows copied in reverse order, into a second buffer (the first stays as it was); Canvas Size
// the rows copied into a larger buffer with the paper colour round them. Before a case is timed, ours and the
// peer run once and their pixels are compared (the flips and Canvas Size exactly, the fills within the
// rounding of two different blends), and the undo is checked to give the document back. The closing note
// gives ours / peer for each case.
//
// An instruction count of one run of ours, apart from the set-up and the checks:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timed_ours*' effect_ops_bench
//     --benchmark_filter='^ours_fill_canvas$' --benchmark_min_time=0.000001
#include <benchmark/benchmark.h>

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/shell_hooks.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Color/current_colors.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "WetMedia/script_library_refnum.h"
#include "layered_document.h"
#include "ratio_reporter.h"

namespace {

using layered_document::hash;

constexpr int kSide = 2048;
constexpr int kAdded = 64; // Canvas Size: on every side
constexpr int kGrown = kSide + 2 * kAdded;
constexpr uint32_t kPaper = 0x00FFFFFFu;
constexpr uint32_t kFillColour = 0x00C04020u;
constexpr double kMegapixels = double(kSide) * kSide / 1e6;

// The disc selection: centre, radius and the width of its soft edge; its bounds (the fill's area) hold the
// whole edge, which reaches half its width past the radius.
constexpr double kDiscCentre = 1024.0, kDiscRadius = 900.0, kDiscEdge = 8.0;
constexpr int kDiscTop = 1024 - 905, kDiscBottom = 1024 + 905;

size_t at(int x, int y, int width = kSide) {
    return size_t(y) * size_t(width) + size_t(x);
}

// 32-bit top byte the canvas's selection byte (0: selected), then red, green, blue.
uint32_t canvas_colour(int x, int y) {
    return hash(uint32_t(x), uint32_t(y), 1) & 0x00FFFFFFu;
}

uint8_t disc_coverage(int x, int y) {
    const double d = std::hypot(x + 0.5 - kDiscCentre, y + 0.5 - kDiscCentre);
    return uint8_t(std::lround(255.0 * std::clamp((kDiscRadius - d) / kDiscEdge + 0.5, 0.0, 1.0)));
}

// ---- our documents ----

struct documents {
    canvas* plain = nullptr; // the canvas with the layer
    picture* layer = nullptr;
    canvas* disc = nullptr; // the canvas selected through the disc
    std::string folder;
};
documents g_docs;

// The flat pixels the documents were made from, as our pictures hold them.
struct flat_pixels {
    std::vector<uint32_t> canvas, layer, disc_canvas;
    std::vector<uint8_t> disc_mask; // the disc's coverage, 255 inside
};
flat_pixels g_flat;

void discard_steps(canvas* c) {
    for (list_node* head : {&c->undo_list, &c->redo_list}) {
        while (head->next != nullptr && !list_is_empty(head)) {
            auto* r = reinterpret_cast<undo_record*>(head->next);
            unlink_undo_record(r);
            discard_undo_record(r);
        }
    }
}

// A layer's picture has a margin round its bounds: its rows are written and read at the canvas's place.
void put_rows(picture* p, const std::vector<uint32_t>& pixels) {
    IPictureDatabase* db = slot_database(p->image_plane);
    for (int y = 0; y < kSide; ++y)
        db->pb_put(short(y - p->origin_v), short(-p->origin_h), kSide, pixels.data() + at(0, y));
}

// The canvas whole, a layer over its bounds.
std::vector<uint32_t> read_rows(const picture* p) {
    const Rect r = p->is_canvas ? Rect{0, 0, p->height, p->width} : p->bounds;
    const int width = r.right - r.left;
    std::vector<uint32_t> out(size_t(width) * size_t(r.bottom - r.top));
    IPictureDatabase* db = slot_database(p->image_plane);
    for (int y = r.top; y < r.bottom; ++y)
        db->pb_get(short(y - (p->is_canvas ? 0 : p->origin_v)), short(r.left - (p->is_canvas ? 0 : p->origin_h)),
                   short(width), out.data() + at(0, y - r.top, width));
    return out;
}

// The tile library over a fresh folder, a tile written so that its file is open (undo steps share tiles
// with their targets from then on, as in the program), the shell's hooks with their script command owners,
// and a script library of its own for the compiled lines.
bool start_library(const char*& why) {
    why = "the tile library did not start";
    std::string folder = std::filesystem::temp_directory_path().string() + "/effect_ops_bench-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) return false;
    g_docs.folder = folder;
    folder += "/";
    std::string prefixed(1, static_cast<char>(folder.size()));
    prefixed += folder;
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    if (!RIP_instance().init()) return false;
    IPictureDatabase* db = RIP_instance().CreatePictureDatabase(240, 240, 0, tdt_pixels, 0, 0);
    std::vector<uint32_t> row(240, 0x00808080u);
    db->pb_put(0, 0, 240, row.data());
    if (ITile* tile = db->load_tile(0, 0, true, false))
        static_cast<void>(RIP_instance().GetTileManager().write_tile(tile, db->GetTileControl(0)));
    db->dispose_database();
    if (!RIP_instance().GetTileManager().GetTempFileOpen()) return false;
    install_shell_hooks();
    install_selection_undo_steps();
    why = "the script library could not be made";
    const std::string library = g_docs.folder + "/Scripts.rsr";
    if (create_resource_file_path(library, four_cc("rsrc"), four_cc("RUVI")) != noErr) return false;
    const int16_t ref = open_resource_file_path(library, fsRdWrPerm);
    if (ref < 0) return false;
    set_script_library_refnum(ref);
    why = "the script commands did not register";
    return register_script_commands();
}

bool make_documents(const char*& why) {
    why = "the documents could not be made";
    g_flat.canvas.resize(size_t(kSide) * kSide);
    g_flat.layer.resize(g_flat.canvas.size());
    g_flat.disc_canvas.resize(g_flat.canvas.size());
    g_flat.disc_mask.resize(g_flat.canvas.size());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            g_flat.canvas[at(x, y)] = canvas_colour(x, y);
            g_flat.layer[at(x, y)] = layered_document::layer_pixel(x, y, 0);
            g_flat.disc_mask[at(x, y)] = disc_coverage(x, y);
            g_flat.disc_canvas[at(x, y)] = canvas_colour(x, y) | uint32_t(255 - g_flat.disc_mask[at(x, y)]) << 24;
        }

    g_docs.plain = new_canvas(kSide, kSide, nullptr, kPaper, false);
    if (g_docs.plain == nullptr) return false;
    // As a document window's opening gives it: the colour Canvas Size adds.
    g_docs.plain->paper_color = kPaper;
    current_canvas = g_docs.plain;
    put_rows(g_docs.plain, g_flat.canvas);
    g_docs.layer = create_layer_in_rect(g_docs.plain, 0, 0, kSide, kSide, false, false, 0xFF000000u);
    if (g_docs.layer == nullptr) return false;
    put_rows(g_docs.layer, g_flat.layer);
    discard_steps(g_docs.plain);

    g_docs.disc = new_canvas(kSide, kSide, nullptr, kPaper, false);
    if (g_docs.disc == nullptr) return false;
    g_docs.disc->paper_color = kPaper;
    put_rows(g_docs.disc, g_flat.disc_canvas);
    g_docs.disc->selection_active = 1;
    g_docs.disc->selection_is_rect = 0;
    g_docs.disc->selection_mask_present = 1;
    g_docs.disc->selection_bounds = Rect{kDiscTop, kDiscTop, kDiscBottom, kDiscBottom};
    set_primary_and_secondary_colors(kFillColour, 0x00102030u);
    return true;
}

// ---- playing a token ----

// The id of the stored script compiled from the line; -1 when it does not compile.
int16_t compile_line(const char* line) {
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    if (s == nullptr) return -1;
    const int16_t id = s->next_id;
    const bool ok = compile_text_script_text(s, line, std::strlen(line));
    return dispose_session(s) == noErr && ok ? id : -1;
}

// Every token of the stored script run through its registered handler; false at the first refused one.
bool play(int16_t id) {
    script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
    if (s == nullptr) return false;
    bool ok = true;
    script_token t{};
    while (ok && session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
        script_command_handler h = nullptr;
        if (t.opcode == opcode_long_value || t.opcode == opcode_short_value) {
            if (const script_value_entry* v = script_value_entry_of(t.extra & 0xFF)) h = v->handler;
        } else if (const script_opcode_entry* e = script_opcode_entry_of(t.opcode)) {
            h = e->handler;
        }
        ok = h != nullptr && h(script_mode_execute, s, &t, nullptr, 0);
    }
    release_session_data(s);
    return dispose_session(s) == noErr && ok;
}

// ---- the peers ----

// A flat picture's copy with what a peer keeps beside it: the buffer it works in (restored before each
// iteration), the one it writes into or keeps for undo, and pixman's images over them.
struct peer_buffers {
    std::vector<uint32_t> live, other;
    std::vector<uint8_t> mask;
    pixman_image_t* live_image = nullptr;
    pixman_image_t* mask_image = nullptr;
    pixman_image_t* colour = nullptr;
};

pixman_image_t* half_colour() {
    // Premultiplied: each channel times 128 / 255, as pixman's 8-bit paths take it.
    const auto half = [](uint32_t c) { return uint16_t(((c * 128 + 127) / 255) * 257); };
    const pixman_color_t c{half((kFillColour >> 16) & 0xFF), half((kFillColour >> 8) & 0xFF), half(kFillColour & 0xFF),
                           0x8080};
    return pixman_image_create_solid_fill(&c);
}

void peer_fill(peer_buffers& b) {
    std::copy(b.live.begin(), b.live.end(), b.other.begin());
    if (b.mask_image == nullptr)
        pixman_image_composite32(PIXMAN_OP_OVER, b.colour, nullptr, b.live_image, 0, 0, 0, 0, 0, 0, kSide, kSide);
    else
        pixman_image_composite32(PIXMAN_OP_OVER, b.colour, b.mask_image, b.live_image, 0, 0, kDiscTop, kDiscTop,
                                 kDiscTop, kDiscTop, kDiscBottom - kDiscTop, kDiscBottom - kDiscTop);
}

void peer_flip_horizontal(peer_buffers& b) {
    for (int y = 0; y < kSide; ++y) {
        const uint32_t* row = b.live.data() + at(0, y);
        std::reverse_copy(row, row + kSide, b.other.data() + at(0, y));
    }
}

void peer_flip_vertical(peer_buffers& b) {
    for (int y = 0; y < kSide; ++y) {
        const uint32_t* row = b.live.data() + at(0, kSide - 1 - y);
        std::copy(row, row + kSide, b.other.data() + at(0, y));
    }
}

void peer_canvas_size(peer_buffers& b) {
    constexpr uint32_t paper = kPaper | 0xFF000000u;
    uint32_t* out = b.other.data();
    std::fill(out, out + at(0, kAdded, kGrown), paper);
    for (int y = 0; y < kSide; ++y) {
        uint32_t* row = out + at(0, y + kAdded, kGrown);
        std::fill(row, row + kAdded, paper);
        std::copy(b.live.data() + at(0, y), b.live.data() + at(0, y + 1), row + kAdded);
        std::fill(row + kAdded + kSide, row + kGrown, paper);
    }
    std::fill(out + at(0, kAdded + kSide, kGrown), out + b.other.size(), paper);
}

// ---- the cases ----

enum class on { canvas, layer, disc };
// How the two outputs are compared: pixel for pixel, the colours within the blends' rounding, or ours
// premultiplied (the peer keeps a8r8g8b8) within that rounding.
enum class compare { exact, colours, premultiplied };

struct effect_case {
    const char* name;
    const char* peer_name;
    on target;
    const char* line;
    void (*peer)(peer_buffers&);
    compare how;
    bool grows; // the output is the grown canvas
};

const effect_case kCases[] = {
    {"fill_canvas", "pixman", on::canvas, "opac_fill_3 with 0 opacity 0.5\n", peer_fill, compare::colours, false},
    {"fill_layer", "pixman", on::layer, "opac_fill_3 with 0 opacity 0.5\n", peer_fill, compare::premultiplied,
     false},
    {"fill_disc_selection", "pixman", on::disc, "opac_fill_3 with 0 opacity 0.5\n", peer_fill, compare::colours,
     false},
    {"flip_horizontal_canvas", "reverse_copy", on::canvas, "flip_horizontal\n", peer_flip_horizontal,
     compare::exact, false},
    {"flip_vertical_canvas", "row_copy", on::canvas, "flip_vertical\n", peer_flip_vertical, compare::exact, false},
    {"flip_horizontal_layer", "reverse_copy", on::layer, "flip_horizontal\n", peer_flip_horizontal, compare::exact,
     false},
    {"flip_vertical_layer", "row_copy", on::layer, "flip_vertical\n", peer_flip_vertical, compare::exact, false},
    {"canvas_size_add_64", "row_copy", on::canvas, "canvas_size add_top 64 add_left 64 add_bottom 64 add_right 64\n",
     peer_canvas_size, compare::exact, true},
};
constexpr size_t kCaseCount = std::size(kCases);

std::string ours_name(const effect_case& k) {
    return std::string("ours_") + k.name;
}
std::string peer_name(const effect_case& k) {
    return std::string(k.peer_name) + "_" + k.name;
}

int16_t g_scripts[kCaseCount];

// The document made ready for the case: current, with its layer current and selected or neither.
canvas* use_target(const effect_case& k) {
    canvas* c = k.target == on::disc ? g_docs.disc : g_docs.plain;
    current_canvas = c;
    if (c == g_docs.plain) {
        g_docs.layer->selected = k.target == on::layer ? 1 : 0;
        set_current_layer(c, k.target == on::layer ? g_docs.layer : nullptr);
    }
    return c;
}

const std::vector<uint32_t>& flat_source(const effect_case& k) {
    return k.target == on::layer ? g_flat.layer : k.target == on::disc ? g_flat.disc_canvas : g_flat.canvas;
}

// The case's pixels as the peer keeps them: for the fills the canvas as x8r8g8b8 and the layer
// premultiplied as a8r8g8b8, for the others as ours holds them.
void peer_pixels(const effect_case& k, std::vector<uint32_t>& out) {
    const std::vector<uint32_t>& source = flat_source(k);
    out.resize(source.size());
    if (k.peer != peer_fill)
        std::copy(source.begin(), source.end(), out.begin());
    else if (k.target == on::layer)
        std::transform(source.begin(), source.end(), out.begin(), layered_document::premultiplied);
    else
        std::transform(source.begin(), source.end(), out.begin(), [](uint32_t v) { return v | 0xFF000000u; });
}

void make_peer(const effect_case& k, peer_buffers& b) {
    peer_pixels(k, b.live);
    b.other.assign(k.grows ? size_t(kGrown) * kGrown : b.live.size(), 0);
    if (k.peer != peer_fill) return;
    b.live_image = pixman_image_create_bits(k.target == on::layer ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, kSide, kSide,
                                            b.live.data(), kSide * 4);
    b.colour = half_colour();
    if (k.target == on::disc) {
        b.mask = g_flat.disc_mask;
        b.mask_image = pixman_image_create_bits(PIXMAN_a8, kSide, kSide, reinterpret_cast<uint32_t*>(b.mask.data()),
                                                kSide);
    }
}

void free_peer(peer_buffers& b) {
    for (pixman_image_t* i : {b.live_image, b.mask_image, b.colour})
        if (i != nullptr) pixman_image_unref(i);
    b = peer_buffers{};
}

// Gives the fills' peer its pixels back, as undo gives ours back; the others leave theirs as they were.
void reset_peer(const effect_case& k, peer_buffers& b) {
    if (k.peer == peer_fill) peer_pixels(k, b.live);
}

const std::vector<uint32_t>& peer_output(const effect_case& k, const peer_buffers& b) {
    return k.peer == peer_fill ? b.live : b.other;
}

// Ours against the peer's output: pixel for pixel, or the mean and largest channel difference.
bool outputs_agree(const effect_case& k, const std::vector<uint32_t>& ours, const std::vector<uint32_t>& peer,
                   std::string& why) {
    if (ours.size() != peer.size()) {
        why = "the outputs differ in size";
        return false;
    }
    if (k.how == compare::exact) {
        const auto first = std::mismatch(ours.begin(), ours.end(), peer.begin());
        if (first.first == ours.end()) {
            std::printf("%s: %zu pixels the same as %s\n", k.name, ours.size(), k.peer_name);
            return true;
        }
        char text[128];
        std::snprintf(text, sizeof text, "pixel %zu differs: ours %08x, %s %08x", size_t(first.first - ours.begin()),
                      *first.first, k.peer_name, *first.second);
        why = text;
        return false;
    }
    const int channels = k.how == compare::premultiplied ? 4 : 3;
    double sum = 0;
    int most = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const uint32_t p = k.how == compare::premultiplied ? layered_document::premultiplied(ours[i]) : ours[i];
        for (int c = 0; c < channels; ++c) {
            const int d = std::abs(int((p >> (8 * c)) & 0xFF) - int((peer[i] >> (8 * c)) & 0xFF));
            sum += d;
            most = std::max(most, d);
        }
    }
    const double mean = sum / (double(channels) * double(ours.size()));
    std::printf("%s: against %s a mean difference of %.3f levels, largest %d\n", k.name, k.peer_name, mean, most);
    if (mean > 0.5 || most > 2) {
        char text[96];
        std::snprintf(text, sizeof text, "outputs differ: mean %.3f, largest %d", mean, most);
        why = text;
        return false;
    }
    return true;
}

// The picture the case changes, as it is after the run (a flipped layer is a new copy).
const picture* output_picture(const effect_case& k, canvas* c) {
    return k.target == on::layer ? c->current_layer : c;
}

// One run of ours and of the peer, their pixels compared, and the step undone to give back the document;
// done once per case, before either is timed.
bool checked(size_t i, std::string& why) {
    static int verdicts[kCaseCount] = {};
    static std::string reasons[kCaseCount];
    int& v = verdicts[i];
    if (v == 0) {
        const effect_case& k = kCases[i];
        canvas* c = use_target(k);
        const std::vector<uint32_t> before = read_rows(output_picture(k, c));
        v = 2;
        if (g_scripts[i] < 0) {
            reasons[i] = "the line did not compile";
        } else if (!play(g_scripts[i]) || newest_undo_record() == nullptr) {
            reasons[i] = "the token did not run";
        } else {
            const std::vector<uint32_t> ours = read_rows(output_picture(k, c));
            peer_buffers b;
            make_peer(k, b);
            k.peer(b);
            const bool same = outputs_agree(k, ours, peer_output(k, b), reasons[i]);
            free_peer(b);
            if (!perform_undo(true) || newest_undo_record() != nullptr)
                reasons[i] = "the step did not undo";
            else if (read_rows(output_picture(k, c)) != before)
                reasons[i] = "the undo did not give the pixels back";
            else if (same)
                v = 1;
        }
    }
    why = reasons[i];
    return v == 1;
}

// Apart from the checks' runs, so that an instruction count of the timed run alone can toggle on them.
[[gnu::noinline]] bool timed_ours(int16_t script) {
    return play(script);
}
[[gnu::noinline]] void timed_peer(const effect_case& k, peer_buffers& b) {
    k.peer(b);
}

// What the program's redraw after an undo does to the tiles: the target's pixels are read, which brings the
// tiles the undo gave back from the library's file into memory. Without it the next run would wait for
// them, a wait the program has already had before the user chooses the next command.
void redraw(const effect_case& k) {
    benchmark::DoNotOptimize(read_rows(output_picture(k, current_canvas)).data());
}

// The case checked before its first timing; a case that failed its check is skipped with the reason.
bool ready(benchmark::State& state, size_t i) {
    std::string why;
    if (checked(i, why)) return true;
    state.SkipWithError(why.c_str());
    return false;
}

void count_pixels(benchmark::State& state) {
    state.counters["Mpixel/s"] = benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}

void run_ours(benchmark::State& state, size_t i) {
    if (!ready(state, i)) return;
    const effect_case& k = kCases[i];
    use_target(k);
    redraw(k);
    for (auto _ : state) {
        if (!timed_ours(g_scripts[i])) {
            state.SkipWithError("the token was refused");
            break;
        }
        state.PauseTiming();
        const bool undone = newest_undo_record() != nullptr && perform_undo(true);
        redraw(k);
        state.ResumeTiming();
        if (!undone) {
            state.SkipWithError("the step did not undo");
            break;
        }
    }
    count_pixels(state);
}

void run_peer(benchmark::State& state, size_t i) {
    if (!ready(state, i)) return;
    const effect_case& k = kCases[i];
    peer_buffers b;
    make_peer(k, b);
    for (auto _ : state) {
        timed_peer(k, b);
        benchmark::DoNotOptimize(peer_output(k, b).data());
        state.PauseTiming();
        reset_peer(k, b);
        state.ResumeTiming();
    }
    free_peer(b);
    count_pixels(state);
}

} // namespace

int main(int argc, char** argv) {
    const char* why = "";
    if (!start_library(why) || !make_documents(why)) {
        std::fprintf(stderr, "%s\n", why);
        return 1;
    }
    for (size_t i = 0; i < kCaseCount; ++i) {
        g_scripts[i] = compile_line(kCases[i].line);
        benchmark::RegisterBenchmark(ours_name(kCases[i]).c_str(), run_ours, i)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(peer_name(kCases[i]).c_str(), run_peer, i)->Unit(benchmark::kMillisecond);
    }
    const int code = run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf("\nours / peer time (below 1: ours is faster)\n");
        for (const effect_case& k : kCases) {
            const double ours = r.time_of(ours_name(k)), peer = r.time_of(peer_name(k));
            if (ours > 0 && peer > 0)
                std::printf("  %-24s %7.3f  (ours %8.2f ms, %s %8.2f ms)\n", k.name, ours / peer, ours, k.peer_name,
                            peer);
        }
    });
    std::filesystem::remove_all(g_docs.folder);
    return code;
}
