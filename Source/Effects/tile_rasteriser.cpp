#include "Effects/tile_rasteriser.h"

#include <algorithm>
#include <cstring>

#include "Controls/alerts.h"
#include "Effects/mosaic_tile_store.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// Sub-pixel positions are 16.16 values of pixels times 4. They are held in 64 bits: a canvas taller or
// wider than 8191 pixels would not fit 32.
constexpr int kMaxCrossings = 50;

struct raster_edge {
    raster_edge* next; // in its bucket, then in the active list
    int64_t x;         // at the current sub-scanline
    int64_t slope;     // dx per sub-scanline
    int64_t y_end;     // the lower end
    uint8_t up;        // the edge runs upward in the outline's order
};

struct raster_state {
    raster_edge** buckets = nullptr; // one head per sub-scanline
    raster_edge* pool = nullptr;
    uint16_t* coverage = nullptr; // one counter per pixel column of the clip
    uint32_t* row = nullptr;
    int16_t height = 0, width = 0;
    canvas* picture = nullptr;
    picture_database plane{}; // held from one render to the next
    int32_t first_sub = 0, last_sub = 0;
    int32_t first_subcol = 0, first_col = 0, columns = 0;
    int32_t bucket_low = 0, bucket_high = -1; // buckets in use, emptied after each render
    Rect written{};
};

raster_state g_raster;

int64_t divide_rounded(int64_t num, int64_t den) {
    int64_t q = num / den;
    int64_t r = num % den;
    if (r < 0) r = -r;
    const int64_t d = den < 0 ? -den : den;
    if (2 * r >= d) q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

// a times the 16.16 value b, halves toward plus infinity.
int64_t mul_16(int64_t a, int64_t b) {
    return static_cast<int64_t>((static_cast<__int128>(a) * b + 0x8000) >> 16);
}

int64_t ceil_16(int64_t v) {
    return (v + 0xffff) >> 16;
}

int64_t to_sub(int32_t v) {
    return static_cast<int64_t>(v) * 4;
}

void grow_written(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    Rect& w = g_raster.written;
    if (w.top >= w.bottom) {
        w = Rect{top, left, bottom, right};
        return;
    }
    w.top = std::min(w.top, top);
    w.left = std::min(w.left, left);
    w.bottom = std::max(w.bottom, bottom);
    w.right = std::max(w.right, right);
}

// Takes value's share off the remaining (inverted) coverage in the top bytes of a run of the plane:
// 32-bit pixels whose top byte is 255 where nothing covers them; -1 covers fully.
void write_coverage_run(int32_t column, int32_t row, int32_t count, int32_t value) {
    if (row < 0 || row >= g_raster.height) return;
    if (column < 0) {
        count += column;
        column = 0;
    }
    count = std::min(count, g_raster.width - column);
    if (count <= 0) return;
    if (count > g_raster.width) {
        show_text_alert("TileRen: Buffer Length Overrun in Tile Render");
        return;
    }
    IPictureDatabase* db = slot_database(g_raster.plane);
    if (db == nullptr) return;
    uint32_t* px = g_raster.row;
    db->pb_get(static_cast<short>(row), static_cast<short>(column), static_cast<short>(count), px);
    const uint32_t share = static_cast<uint16_t>(value) / 256;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t t = px[i] >> 24;
        t = value == -1 ? 0 : (t * (255 - share) + 127) / 255;
        px[i] = (px[i] & 0x00ffffffu) | (t << 24);
    }
    db->pb_put(static_cast<short>(row), static_cast<short>(column), static_cast<short>(count), px);
    grow_written(static_cast<int16_t>(row), static_cast<int16_t>(column), static_cast<int16_t>(row + 1),
                 static_cast<int16_t>(column + count));
}

// One pixel row of counts: fully covered runs are written at once, partly covered pixels one by one.
void flush_coverage_row(int32_t y) {
    uint16_t* cov = g_raster.coverage;
    for (int32_t i = 0; i < g_raster.columns;) {
        const uint16_t k = cov[i];
        if (k == 0) {
            ++i;
        } else if (k >= 16) {
            int32_t end = i + 1;
            while (end < g_raster.columns && cov[end] >= 16)
                ++end;
            write_coverage_run(g_raster.first_col + i, y, end - i, -1);
            i = end;
        } else {
            write_coverage_run(g_raster.first_col + i, y, 1, k * 4096);
            ++i;
        }
    }
    std::memset(cov, 0, static_cast<size_t>(g_raster.columns) * sizeof(uint16_t));
}

void add_span_coverage(int64_t start, int64_t end) {
    const int64_t sub_columns = static_cast<int64_t>(g_raster.width) * 4;
    start = std::max<int64_t>(start, 0);
    end = std::min(end, sub_columns);
    for (int64_t sub = start; sub < end; ++sub) {
        const int64_t pixel = (sub - g_raster.first_subcol) / 4;
        if (sub < g_raster.first_subcol || pixel >= g_raster.columns) {
            show_text_alert("TileRen: Caught a Tile Rendering Error");
            return;
        }
        ++g_raster.coverage[pixel];
    }
}

// The first and last sub-scanline, first sub-column and pixel columns of the tile's sub-pixel box;
// the coverage counters of those columns start at 0.
void clip_tile_raster(int64_t top, int64_t left, int64_t bottom, int64_t right) {
    const int64_t rows = static_cast<int64_t>(g_raster.height) * 4;
    g_raster.first_sub = static_cast<int32_t>(std::max<int64_t>(top, 0));
    g_raster.last_sub = static_cast<int32_t>(std::min(bottom, rows));
    g_raster.first_subcol = left <= 3 ? 0 : static_cast<int32_t>(left & ~int64_t{3});
    g_raster.first_col = g_raster.first_subcol / 4;
    g_raster.columns =
        static_cast<int32_t>(std::min<int64_t>(g_raster.width, (right + 3) / 4 - g_raster.first_col + 1));
    std::memset(g_raster.coverage, 0, static_cast<size_t>(g_raster.columns) * sizeof(uint16_t));
}

// Every non-horizontal edge goes to the bucket of the first sub-scanline at or below its upper end.
void build_edge_buckets(const tile_polygon* polygon) {
    const LongPoint* p = tile_polygon_points(polygon);
    const int64_t rows = static_cast<int64_t>(g_raster.height) * 4;
    int used = 0;
    for (int i = 0; i < polygon->count; ++i) {
        int64_t x0 = to_sub(p[i].h), y0 = to_sub(p[i].v);
        int64_t x1 = to_sub(p[i + 1].h), y1 = to_sub(p[i + 1].v);
        if (y0 == y1) continue;
        const bool up = y1 < y0;
        if (up) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        int64_t bucket = ceil_16(y0);
        if (bucket < 0) {
            if (y1 <= static_cast<int64_t>(g_raster.first_sub) << 16) continue;
            bucket = 0;
        }
        if (bucket >= rows) continue;
        // The pool has an edge for every corner a record can hold, and render_tile refuses larger counts.
        raster_edge* e = &g_raster.pool[used++];
        e->slope = divide_rounded((x1 - x0) * 65536, y1 - y0);
        e->x = x0 + mul_16(e->slope, (bucket << 16) - y0);
        e->y_end = y1;
        e->up = up ? 1 : 0;
        e->next = g_raster.buckets[bucket];
        g_raster.buckets[bucket] = e;
        g_raster.bucket_low = std::min(g_raster.bucket_low, static_cast<int32_t>(bucket));
        g_raster.bucket_high = std::max(g_raster.bucket_high, static_cast<int32_t>(bucket));
    }
}

void empty_buckets() {
    for (int32_t b = g_raster.bucket_low; b <= g_raster.bucket_high; ++b)
        g_raster.buckets[b] = nullptr;
    g_raster.bucket_low = INT32_MAX;
    g_raster.bucket_high = -1;
}

struct crossing {
    int64_t x; // whole sub-column
    uint8_t up;
};

// An insertion sort: a sub-scanline of a tile crosses few edges.
void sort_crossings(crossing* found, int n) {
    for (int i = 1; i < n; ++i) {
        const crossing c = found[i];
        int j = i;
        for (; j > 0 && found[j - 1].x > c.x; --j)
            found[j] = found[j - 1];
        found[j] = c;
    }
}

// The sorted crossings in pairs, first with second, third with fourth: each a span [start, end).
void pair_span_crossings(const crossing* found, int n) {
    for (int i = 0; i + 1 < n; i += 2)
        add_span_coverage(found[i].x, found[i + 1].x);
}

// Walks the sub-scanlines from the first that an edge starts on (none above it has coverage) while the
// picture lasts and edges are active.
void scan_edges() {
    const int64_t rows = static_cast<int64_t>(g_raster.height) * 4;
    raster_edge* active = nullptr;
    crossing found[kMaxCrossings];
    int64_t s = g_raster.bucket_low & ~3;
    for (; s < rows && (active != nullptr || s <= g_raster.bucket_high); ++s) {
        if (s <= g_raster.bucket_high) {
            for (raster_edge* e = g_raster.buckets[s]; e != nullptr;) {
                raster_edge* next = e->next;
                e->next = active;
                active = e;
                e = next;
            }
        }
        for (raster_edge** link = &active; *link != nullptr;) {
            if ((*link)->y_end <= (s << 16))
                *link = (*link)->next;
            else
                link = &(*link)->next;
        }
        int n = 0;
        for (raster_edge* e = active; e != nullptr && n < kMaxCrossings; e = e->next)
            found[n++] = crossing{ceil_16(e->x), e->up};
        n &= ~1;
        sort_crossings(found, n);
        pair_span_crossings(found, n);
        if ((s & 3) == 3) flush_coverage_row(static_cast<int32_t>(s >> 2));
        for (raster_edge* e = active; e != nullptr; e = e->next)
            e->x += e->slope;
    }
    if ((s & 3) != 0) flush_coverage_row(static_cast<int32_t>(s >> 2));
}

} // namespace

bool tile_raster_ready(const canvas* c) {
    return c != nullptr && g_raster.buckets != nullptr && g_raster.height == c->height &&
           g_raster.width == c->width;
}

void free_tile_raster() {
    free_ptr(reinterpret_cast<Ptr>(g_raster.buckets));
    free_ptr(reinterpret_cast<Ptr>(g_raster.pool));
    free_ptr(reinterpret_cast<Ptr>(g_raster.coverage));
    free_ptr(reinterpret_cast<Ptr>(g_raster.row));
    g_raster.buckets = nullptr;
    g_raster.pool = nullptr;
    g_raster.coverage = nullptr;
    g_raster.row = nullptr;
    g_raster.height = 0;
    g_raster.width = 0;
    g_raster.picture = nullptr;
}

bool init_tile_raster(canvas* c) {
    free_tile_raster();
    if (c == nullptr || c->height <= 0 || c->width <= 0) return false;
    const int32_t rows = static_cast<int32_t>(c->height) * 4;
    g_raster.buckets =
        reinterpret_cast<raster_edge**>(alloc_ptr_clear(rows * static_cast<int32_t>(sizeof(void*))));
    g_raster.pool = reinterpret_cast<raster_edge*>(
        alloc_ptr(kTileRasterEdges * static_cast<int32_t>(sizeof(raster_edge))));
    g_raster.coverage =
        reinterpret_cast<uint16_t*>(alloc_ptr_clear(c->width * static_cast<int32_t>(sizeof(uint16_t))));
    g_raster.row = reinterpret_cast<uint32_t*>(alloc_ptr(c->width * static_cast<int32_t>(sizeof(uint32_t))));
    if (g_raster.buckets == nullptr || g_raster.pool == nullptr || g_raster.coverage == nullptr ||
        g_raster.row == nullptr) {
        free_tile_raster();
        return false;
    }
    g_raster.height = c->height;
    g_raster.width = c->width;
    g_raster.picture = c;
    g_raster.bucket_low = INT32_MAX;
    g_raster.bucket_high = -1;
    return true;
}

int render_tile(canvas* c, const tile_polygon* polygon, Rect* out) {
    if (!tile_raster_ready(c) || polygon == nullptr) return 0;
    release_database_ref(g_raster.plane);
    g_raster.plane = acquire_database_ref(c->spare_plane);
    g_raster.written = Rect{0, 0, 0, 0};
    // Fewer than 3 corners enclose nothing; a count beyond what a record holds is a damaged record.
    if (polygon->count < 3 || polygon->count > kMaxPolygonCorners) return 0;

    const int64_t rows = static_cast<int64_t>(c->height) * 4;
    const int64_t sub_columns = static_cast<int64_t>(c->width) * 4;
    auto sub_of = [](int32_t v) { return (static_cast<int64_t>(v) + 0x2000) >> 14; };
    const int64_t top = sub_of(polygon->bounds.top) - 4;
    const int64_t left = sub_of(polygon->bounds.left) - 4;
    const int64_t bottom = sub_of(polygon->bounds.bottom) + 4;
    const int64_t right = sub_of(polygon->bounds.right) + 4;
    if (right < 0 || left >= sub_columns || bottom < 0 || top >= rows) return 0;

    clip_tile_raster(top, left, bottom, right);
    empty_buckets();
    build_edge_buckets(polygon);
    scan_edges();
    empty_buckets();
    if (out != nullptr) *out = g_raster.written;
    return 1;
}
