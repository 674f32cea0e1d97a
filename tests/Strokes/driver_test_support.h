#pragma once
// Shared set-up of the stroke tests: the tile library over a private scratch folder with its temporary
// file open (so undo steps share tiles), the brush engine started on it with the program's records, the
// script commands registered, and documents with layers that are made current and freed with their steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Strokes/stroke_records.h"

struct script_session;

namespace stroketest {

void ensure_engine();

// A document filled with one colour (0x00RRGGBB, nothing selected: top byte 0).
canvas* make_document(int16_t height, int16_t width, uint32_t fill = 0x00FFFFFF);
// An empty (transparent) pixel layer placed at (origin_h, origin_v), appended at the top of the document.
picture* add_layer(canvas* c, int16_t height, int16_t width, int16_t origin_h, int16_t origin_v);

std::vector<uint32_t> read_plane(const picture* pic);
uint32_t pixel(const picture* pic, int x, int y);

// A mouse-like pen sample at whole pixels (16.16), full pressure, time in ticks.
BrushSavePnt point_at(double x, double y, int32_t time = 0, int32_t pressure = 0x10000);

// The current variant becomes a hard round cover brush of the given radius whose dabs lie advance times
// their diameter apart, nothing driven by pen input, and the dab is built.
void set_round_brush(float radius, float advance = 0.05f);
// Rebuilds the dab after a test changed the variant.
void rebuild_brush();

// Records every dab the engine lays (they are still painted) while it is alive.
struct dab_spy {
    struct dab {
        float x, y, radius;
        uint32_t colour;
    };
    static std::vector<dab>& dabs();
    dab_spy();
    ~dab_spy();
    dab_spy(const dab_spy&) = delete;
    dab_spy& operator=(const dab_spy&) = delete;
    // True when a dab lies within tolerance pixels of (x, y).
    static bool dab_near(double x, double y, double tolerance);
};

// Makes the document current and, at the end, frees its steps, disposes it and resets the pool and the
// driver's target.
struct document {
    canvas* c;
    explicit document(canvas* cv);
    ~document();
    document(const document&) = delete;
    document& operator=(const document&) = delete;
};

using Bytes = std::vector<uint8_t>;

// A script library resource file in a temporary folder for the time of a test, with helpers that record,
// store, print and compile scripts in it.
struct script_file {
    std::string dir;
    int16_t ref = -1;
    script_file();
    ~script_file();
    script_file(const script_file&) = delete;
    script_file& operator=(const script_file&) = delete;

    // Runs fn with a new session recording; the script's bytes.
    template <typename F> Bytes record(F fn) {
        int16_t id = begin_recording();
        fn();
        end_recording();
        return read_all(id);
    }
    int16_t begin_recording();
    void end_recording();
    Bytes read_all(int16_t id);
    // Stores bytes as a new script; its id.
    int16_t store(const Bytes& bytes);
    // The text of a stored script and whether printing reached its end.
    std::string print(int16_t id, bool* complete = nullptr);
    // Compiles a text script into a new script; its bytes (empty and ok false when compiling failed).
    Bytes compile(const std::string& text, bool* ok);

    ::script_session* recorder = nullptr;
};

// One token of a stream: opcode, extra and its payload size.
struct token_info {
    uint16_t opcode;
    uint16_t extra;
    int32_t length;
    size_t offset; // of the header in the stream
};
std::vector<token_info> split_tokens(const Bytes& bytes);

} // namespace stroketest
