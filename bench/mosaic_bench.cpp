// The mosaic's hot paths: the records of a few thousand tiles (a tile and two small outlines each)
// carved from the record table against one heap block each, and a whole repaint of a 1000 x 1000
// mosaic of 2500 tiles through the rasteriser.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Effects/mosaic_rendering.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_polygon_geometry.h"
#include "Effects/tile_rasteriser.h"
#include "Effects/vlr_allocator.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

constexpr int kTiles = 3000;
constexpr int kCorners = 6;

int32_t polygon_bytes() {
    return static_cast<int32_t>(sizeof(tile_polygon) + (kCorners + 1) * sizeof(LongPoint));
}

// Every tile's three records made, then freed in an order that leaves holes to merge.
void BM_RecordTable(benchmark::State& state) {
    vlr_table* table = vlr_new_table(kMosaicTableDataSize, kMosaicTableHoles);
    if (table == nullptr) std::abort();
    std::vector<void*> records(3 * kTiles);
    for (auto _ : state) {
        for (int i = 0; i < kTiles; ++i) {
            records[3 * i] = VLRALLOC(table, sizeof(mosaic_tile));
            records[3 * i + 1] = VLRALLOC(table, polygon_bytes());
            records[3 * i + 2] = VLRALLOC(table, polygon_bytes());
        }
        for (int pass : {0, 1, 2})
            for (size_t i = static_cast<size_t>(pass); i < records.size(); i += 3)
                VLRFREE(table, records[i]);
        benchmark::DoNotOptimize(records.data());
    }
    vlr_dispose_table_for_testing(table);
    state.SetItemsProcessed(state.iterations() * 3 * kTiles);
}
BENCHMARK(BM_RecordTable);

void BM_HeapBlocks(benchmark::State& state) {
    std::vector<Ptr> records(3 * kTiles);
    for (auto _ : state) {
        for (int i = 0; i < kTiles; ++i) {
            records[3 * i] = alloc_ptr(sizeof(mosaic_tile));
            records[3 * i + 1] = alloc_ptr(polygon_bytes());
            records[3 * i + 2] = alloc_ptr(polygon_bytes());
        }
        for (int pass : {0, 1, 2})
            for (size_t i = static_cast<size_t>(pass); i < records.size(); i += 3)
                free_ptr(records[i]);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * 3 * kTiles);
}
BENCHMARK(BM_HeapBlocks);

void start_library() {
    std::string base = std::filesystem::temp_directory_path().string() + "/bench-mosaic-XXXXXX";
    if (mkdtemp(base.data()) == nullptr) std::abort();
    const std::string folder = base + "/";
    std::string prefixed(1, static_cast<char>(folder.size()));
    prefixed += folder;
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    if (!RIP_instance().init()) std::abort();
}

// Slanted quadrilaterals of about 18 pixels on a 20-pixel grid: every tile has partly covered edges.
void BM_RepaintMosaic(benchmark::State& state) {
    // The benchmark is entered more than once; the library and the record table are made once.
    static bool started = false;
    if (!started) {
        start_library();
        init_mosaic_store();
        started = true;
    }
    canvas* c = new_canvas(1000, 1000, nullptr, 0x00ffffff, false);
    if (c == nullptr || !ensure_coverage_plane(c) || !init_tile_raster(c)) std::abort();
    current_canvas = c;
    c->paper_color = 0xff202020;
    list_node* tiles = mosaic_tile_list(c);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            mosaic_tile* t = new_mosaic_tile();
            if (t == nullptr || (t->visible = new_tile_polygon(4)) == nullptr) std::abort();
            LongPoint* p = tile_polygon_points(t->visible);
            const Fixed left = x * 20 * 65536 + 0x8000, top = y * 20 * 65536 + 0x4000;
            p[0] = LongPoint{left + 0x30000, top};
            p[1] = LongPoint{left + 18 * 65536, top + 0x20000};
            p[2] = LongPoint{left + 0xf0000, top + 18 * 65536};
            p[3] = LongPoint{left, top + 0x100000};
            p[4] = p[0];
            update_polygon_bounds(t->visible);
            t->colour = static_cast<uint32_t>(x * 5) << 16 | static_cast<uint32_t>(y * 5) << 8;
            list_insert_after(tiles->prev, as_node(t));
        }
    }
    const LongRect whole{0, 0, 1000 << 16, 1000 << 16};
    for (auto _ : state)
        rerender_mosaic_rect(c, &whole, false);
    state.SetItemsProcessed(state.iterations() * 2500);
    free_tile_raster();
    current_canvas = nullptr;
    dispose_layer(c);
}
BENCHMARK(BM_RepaintMosaic)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
