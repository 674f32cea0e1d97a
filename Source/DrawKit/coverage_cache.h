#pragma once
// The coverage of figures drawn again and again (the characters of a text), kept as the scan converter
// handed it out: rows of 16.16 values relative to a whole pixel the figure's origin lies in, keyed by
// what the figure is, the linear part of the mapping to pixels and the origin's fraction of a pixel in
// 1/64ths. Replayed through the same span procedure at another whole pixel, an entry gives the pixels
// that scan-converting the figure there would give. The figure's owner names it (its source, a code
// and a part) and gives a few of its numbers that are checked on every use, so that an entry whose
// source has been replaced by another figure under the same name is made again instead of shown.
//
// Beside a figure's coverage at each fraction of a pixel the cache keeps the straight edges a scan of it
// at fraction (0, 0) was given, keyed by the same key with the phase left out: a scan at another
// fraction takes them moved by whole 1/64ths of a pixel instead of flattening the figure's curves again.
//
// The cache is the program's one; it holds at most kCoverageCacheBudget bytes of coverage and edges
// together and forgets everything when a new entry would pass that, keeping its blocks for the entries
// that follow. Single thread.
#include <cstddef>
#include <cstdint>

#include "Base/long_rect.h"
#include "DrawKit/scan_converter.h"

// Origins are placed on this many steps of a pixel.
constexpr int32_t kCoveragePhaseSteps = 64;
// Figures larger than this many pixels are never kept: big text is drawn straight.
constexpr int32_t kCoverageCacheLargestArea = 256 * 256;
constexpr size_t kCoverageCacheBudget = size_t(16) << 20;

struct coverage_key {
    const void* source; // what makes the figure (a font); never dereferenced
    uint32_t code;      // which figure of it (a character)
    uint32_t part;      // which piece of the figure (a contour)
    uint32_t linear[4]; // bits of the mapping's a, b, c, d
    int32_t phase_x, phase_y; // 0 .. kCoveragePhaseSteps - 1
    uint32_t rule;      // fill rule and anything else of the drawing that changes the coverage
};

// Numbers of the figure checked whenever its entry is used: they must agree within kCoverageCheckSlack.
constexpr int kCoverageChecks = 6;
constexpr float kCoverageCheckSlack = 1.0f / 1024.0f;
struct coverage_checks {
    float values[kCoverageChecks];
};

struct coverage_entry;

// The entry for the key whose checks agree, or null.
const coverage_entry* find_coverage(const coverage_key& key, const coverage_checks& checks);

// Records the spans a scan converter hands out for a new entry; row and x are relative to the origin's
// whole pixel by the offsets given. A recording is written where its entry is to stay (a text makes
// thousands of entries in a drawing, and each would otherwise be gathered, copied and allocated alone),
// in blocks the cache keeps from one entry to the next. Making a recorder may forget every entry, as
// keeping one may: an entry found earlier is not to be used after either.
class coverage_recorder {
  public:
    // Room is made for rows spans of columns values each, the most a scan of that area hands out; a
    // recording that would pass it is not kept. With keep_entries making it forgets nothing (where the
    // shared room would pass the budget the recording gets a block of its own), so that what was found
    // before, the edges being scanned, stays whole until it is kept.
    coverage_recorder(int32_t row_offset, int32_t column_offset, int32_t rows, int32_t columns,
                      bool keep_entries = false);
    ~coverage_recorder();
    coverage_recorder(const coverage_recorder&) = delete;
    coverage_recorder& operator=(const coverage_recorder&) = delete;
    static void Span(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage);
    // Stores what was recorded under the key (replacing an entry that failed its checks) and returns it;
    // null when it is too large for the budget or memory is short.
    const coverage_entry* Keep(const coverage_key& key, const coverage_checks& checks);

  private:
    int32_t row_offset, column_offset;
    coverage_entry* entry = nullptr; // the recording's header, its spans right after it
    int32_t* at = nullptr;           // where the next span goes
    int32_t* end = nullptr;          // the end of the room
    void* own = nullptr;             // a block of the recording's own, when the shared room would not do
    size_t own_bytes = 0;
    bool in_room = false; // recording in the shared room
    bool failed = false;
};

// The lines kept for a figure: 16.16, relative to the origin's whole pixel with the origin on it, in the
// order the scan was given them; extent is the smallest rectangle holding every end point, also 16.16.
struct coverage_edges {
    const ScanLine* lines = nullptr;
    uint32_t count = 0;
    LongRect extent{0, 0, 0, 0};
};

// The edges kept under the key (its phase is not looked at) whose checks agree; false when there are none.
// Like an entry, they are not to be used once a recorder of either kind has been made, but for a coverage
// recorder made with keep_entries.
bool find_coverage_edges(const coverage_key& key, const coverage_checks& checks, coverage_edges& out);

// Records the lines a scan of a figure is given, written where they are to stay as a coverage recording
// is. Its room is what is left of the cache's current block, and at least kCoverageEdgeRoomLeast lines;
// a recording that passes it is not kept, nor is one made while a coverage recording is under way.
constexpr uint32_t kCoverageEdgeRoomLeast = 8192;
class coverage_edge_recorder {
  public:
    coverage_edge_recorder();
    ~coverage_edge_recorder();
    coverage_edge_recorder(const coverage_edge_recorder&) = delete;
    coverage_edge_recorder& operator=(const coverage_edge_recorder&) = delete;
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        if (at == end) {
            failed = true;
            return;
        }
        *at++ = ScanLine{x0, y0, x1, y1};
    }
    // Stores the lines under the key with its phase left out (replacing edges that failed their checks)
    // and gives them back in out; false when they are not kept.
    bool Keep(const coverage_key& key, const coverage_checks& checks, coverage_edges& out);

  private:
    coverage_entry* entry = nullptr; // the recording's header, its lines right after it
    ScanLine* at = nullptr;
    ScanLine* end = nullptr;
    bool failed = false;
};

// The spans that land inside clip when the entry's origin pixel is (origin_x, origin_y), handed to proc
// relative to (view_left, view_top), the top-left pixel of the view its context writes.
void replay_coverage(const coverage_entry& entry, int32_t origin_x, int32_t origin_y, const LongRect& clip,
                     int32_t view_left, int32_t view_top, void* context, ScanSpanProc proc);
// The pixels the entry covers when its origin pixel is (origin_x, origin_y).
LongRect coverage_bounds(const coverage_entry& entry, int32_t origin_x, int32_t origin_y);

// Forgets every entry and every kept figure's edges, and the windings the scan converter remembered for
// its drawings, so that nothing of the drawings before is used.
void clear_coverage_cache();
// Coverage entries, figures whose edges are kept and bytes held, for tests.
size_t coverage_cache_entries();
size_t coverage_cache_edge_figures();
size_t coverage_cache_bytes();
