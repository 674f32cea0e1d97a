#pragma once
// GessaryRIPLib: every plane of every picture stored as a grid of 240 by 240 tiles of 32-bit values.
// Tiles live in one pool under a memory budget; evicted tiles go to a private temporary file, and
// tiles whose values are all equal cost only their cell. Everything runs on the caller's thread.
#include <cstdint>
#include <list>

#include "GessaryRIPLib/RIPExport.h"
#include "GessaryRIPLib/RIPCombine.h"
#include "Platform/DAR32_14/dar_types.h"

class ITile;
class ITileControl;
class ITileManager;
class IPictureDatabase;
class ScanLineIter;

// Sizes shared by the whole library.
constexpr int kRipTileSide = 240;
constexpr int kRipTileWords = kRipTileSide * kRipTileSide; // 57600
constexpr uint32_t kRipTileBytes = kRipTileWords * 4;      // 230400
constexpr int kRipMaskTileBytesAcross = kRipTileSide * 4;  // 960 mask bytes per tile row
constexpr uint64_t kRipBudgetBytesPerTile = 230432;        // every memory figure counts a tile so
constexpr int kRipMaxTileLimit = 9319;
constexpr int kRipMinTileLimit = 8;

// The kind of values a database holds; other values are stored and behave like pixels.
enum tile_data_type : int32_t {
    tdt_pixels = 0,
    tdt_integers = 2,
    tdt_floats = 3,
    tdt_packed_colour = 5,
};

// What a request to ITileManager::get_free_tile is for.
enum gft_types : int32_t {
    gft_normal = 0,   // new content; the pool may grow up to its limit
    gft_reuse = 1,    // taken from its owner without growing the pool
    gft_no_wait = 2,  // like gft_normal, but never waits for reads in flight
    gft_constant = 3, // a clean constant tile whose fill value is the key; never grows the pool
};

// Tile flags (ITile::tile_flags).
constexpr uint32_t tf_free = 0x1;
constexpr uint32_t tf_locked = 0x4;
constexpr uint32_t tf_dirty = 0x8;
constexpr uint32_t tf_reading = 0x20;
constexpr uint32_t tf_grabbed = 0x40;
constexpr uint32_t tf_scratch = 0x80;
constexpr uint32_t tf_constant = 0x8000;
constexpr uint32_t tf_lost = 0x80000;

// Cell flags (ITileControl::cell_flags).
constexpr uint32_t cf_constant = 0x8000;
constexpr uint32_t cf_on_disk = 0x10000;
constexpr uint32_t cf_undone = 0x20000;
constexpr uint32_t cf_aliased = 0x40000;
constexpr uint32_t cf_lost = 0x80000;

// Values a lost tile reads as: a loud colour for pixel planes, the database constant otherwise.
constexpr uint32_t kRipLostPixel = 0x00FF003F;
constexpr uint32_t kRipLostPackedColour = 0x3FF000FF;

// One buffer of the pool. A pointer into it stays valid while the tile is locked, or until the next
// call that may load another tile.
class RIP_EXPORT ITile {
  public:
    ITileControl* owner_cell = nullptr;
    uint32_t tile_flags = 0;
    uint32_t use_stamp = 0;
    IPictureDatabase* owner_db = nullptr;
    Rect pixel_bounds{};
    uint32_t fill_value = 0;
    uint32_t* pixel_data = nullptr;

    void Lock() { tile_flags |= tf_locked; }
    void Unlock() { tile_flags &= ~tf_locked; }
    uint32_t* GetData() { return pixel_data; }
};

// One cell of a database's tile grid: a constant value, or a tile in the pool and/or a temp-file slot.
class RIP_EXPORT ITileControl {
  public:
    ITile* cell_tile = nullptr;
    uint32_t cell_flags = 0;
    uint32_t cell_value = 0;
    uint32_t slot_offset = 0; // 0 means no slot
    // A value the library's one counter gives each time the cell's content may change (a write is
    // asked for, cells are swapped or reset, content is lost), never given twice: a reader that kept
    // the value knows the content is still what it saw while the value is the same.
    uint64_t content_generation = 0;

    ITileControl() = default;
    void Clear();

    ITile* RGetTile() const { return cell_tile; }
    ITile* GetTile() const { return cell_tile; }
    void RSetTile(ITile* tile) { cell_tile = tile; }
    uint32_t GetFlags() const { return cell_flags; }
    void SetFlags(uint32_t flags) { cell_flags = flags; }
    bool GetFlag(uint32_t mask) const { return (cell_flags & mask) != 0; }
    void SetFlag(uint32_t mask) { cell_flags |= mask; }
    void ClearFlag(uint32_t mask) { cell_flags &= ~mask; }
    bool IsConstant() const { return GetFlag(cf_constant); }
    bool IsUndone() const { return GetFlag(cf_undone); }
    bool IsAliased() const { return GetFlag(cf_aliased); }
    void SetUndone() { SetFlag(cf_undone); }
    void ClearUndone() { ClearFlag(cf_undone); }
    uint32_t GetConstValue() const { return cell_value; }
    void SetConstantValue(uint32_t value) { cell_value = value; }
    uint32_t GetDiskAddr() const { return slot_offset; }
    void SetDiskAddr(uint32_t offset) { slot_offset = offset; }
    uint64_t GetGeneration() const { return content_generation; }
    // The cell's content changes other than by a write through DirtyTile: it takes a fresh generation.
    void NoteChanged();

    // The cell is about to change: it stops being constant or aliased, and the tile becomes dirty.
    void DirtyTile(ITile* tile);
    // Drops the cell's content without writing it: its tile is freed and its slot given back.
    void cleanse_undo_tile();

    // Hands the live cell's stored content to the undo cell (sharing for undo) and back.
    static bool alias_tile_for_undo(ITileControl* live, ITileControl* undo);
    static bool unalias_tile_for_undo(ITileControl* live, ITileControl* undo);
};

// Three counts of the tile list.
struct RIPInfo {
    int32_t tiles_in_pool;
    int32_t tiles_held;
    int32_t tiles_idle;
};

// One record of the pool: a tile, a pointer to it, and whether its buffer is committed.
struct RIPPoolSlot {
    ITile tile;
    ITile* self;
    uint8_t committed;
};

// The singleton that owns all tile memory and the temporary file.
class RIP_EXPORT ITileManager {
  public:
    int32_t tile_limit = 8;
    int32_t tile_count = 0;
    int32_t memory_percent = 75;
    bool swap_open = false;
    bool swap_overflow = false;
    uint32_t keep_free_bytes = 5000000;
    std::list<ITile*> tile_list;
    int swap_handle = -1;
    int32_t pool_count = 0;
    RIPPoolSlot* pool_slots = nullptr;
    uint8_t* pool_base = nullptr;
    uint8_t* pool_open_end = nullptr; // the reserved range is accessible up to here
    void* reserve_base = nullptr;
    uint64_t reserve_size = 0;
    uint32_t tile_stride = 0;
    uint32_t mem_page_size = 0;
    uint64_t memory_budget = 0;
    unsigned char swap_name[64] = {};
    int16_t slot_map_size = 1000;
    uint8_t* slot_map = nullptr;
    int16_t swap_slots = 0;
    uint32_t slot_bytes = 0;
    bool io_failed = false;

    static ITileManager* m_instance;
    static ITileManager& instance();
    static void finalize();

    ITileManager() = default;
    ITileManager(const ITileManager&) = default;
    ITileManager& operator=(const ITileManager&) = default;

    // Life cycle.
    bool init_tiles();
    void cleanupTiles();

    // Settings.
    void SetPhysicalMemoryUsage(int percent);
    void SetTempFileName(const unsigned char* name);
    // Tests and benchmarks only: a tile limit the physical memory would not give (at least 1).
    void SetTileLimitForTesting(int32_t limit);
    // The tile limit for a total physical memory and a percentage (clamped to 8..9319).
    static int32_t ComputeTileLimit(uint64_t total_memory, int percent);

    // Memory budget.
    bool memory_prep(uint64_t bytes);
    int32_t free_mem(int32_t bytes);
    uint64_t GetFreeMem() const;
    uint64_t GetTotalMemForApp() const;
    uint32_t GetDesiredFreeMem() const;
    int16_t get_n_tiles() const;
    int16_t locked_tiles() const;
    int16_t free_tiles() const;
    int16_t memory_free_tiles() const;

    // Tiles.
    ITile* get_free_tile(gft_types kind, uint32_t key);
    ITile* grab_tile();
    void ungrab_tile(ITile* tile);
    void MoveToListFront(ITile* tile);
    void MoveToListBack(ITile* tile);
    void virtual_reserve_pages(int16_t count);

    // Temp file.
    [[nodiscard]] bool write_tile(ITile* tile, ITileControl* cell);
    bool read_tile(ITile* tile, int32_t offset);
    [[nodiscard]] bool flush_tile(ITile* tile, bool release);
    bool allocate_tile_in_temp_file(ITileControl* cell);
    void free_tile_in_temp_file(ITileControl* cell);
    [[nodiscard]] bool write_dirty_buffer();
    bool GetTempFileOpen() const { return swap_open; }
    bool GetTempFileOverflow() const { return swap_overflow; }
    bool GetDiskError() const { return io_failed; }
    void SetTempFileOverflow(bool value) { swap_overflow = value; }
    void SetDiskError(bool value) { io_failed = value; }

    // Asynchronous reads.
    bool preread_tile(ITile* tile, int32_t offset);
    bool finish_read_tile(ITile* tile);
    void FinishPendingReads();

  private:
    void SetupMaximumTiles();
    bool InitTilePool();
    void ReleaseTilePool();
    void give_back_tiles(int32_t count, int32_t& given);
    bool open_pool_span(uint8_t* buffer);
    ITile* AllocTile();
    ITile* AllocPooledTile();
    void FreeTile(ITile* tile);
    void FreePooledTile(ITile* tile);
    ITile* take_candidate(ITile* tile);

    bool open_temp_file(bool setup_only);
    void close_temp_file();
    bool expand_temp_file(int16_t index);
    bool grow_temp_file();
    bool find_slot(ITileControl* cell, ITile* storing);
    void lose_tile(ITile* tile, ITileControl* cell);

    void AsyncInit();
    int AllocateAsyncPos(ITile* tile);
    int FindAsyncPos(ITile* tile);
    void FreeAsyncPos(int pos);
};

// One plane of a picture: a grid of tiles_across by tiles_down cells, row by row.
class RIP_EXPORT IPictureDatabase {
  public:
    uint8_t ready = 0;
    tile_data_type data_type = tdt_pixels;
    int16_t tiles_across = 0;
    int16_t tiles_down = 0;
    double range_min = 0;
    double range_max = 0;
    uint32_t base_value = 0;
    ITileControl* cells = nullptr;
    IPictureDatabase* alias_partner = nullptr;
    IPictureDatabase* alias_source = nullptr;

    // Every database object is known to the library while it exists, so that a partner in tile sharing
    // can tell whether the other side is still there before it follows the pointer.
    IPictureDatabase();
    IPictureDatabase(const IPictureDatabase& other);
    IPictureDatabase& operator=(const IPictureDatabase&) = default;
    ~IPictureDatabase();

    // Creation and release.
    [[nodiscard]] bool new_database(short width, short height, uint32_t constant, tile_data_type type,
                                    double min, double max);
    [[nodiscard]] bool new_database(short width, short height, IPictureDatabase* like);
    void dispose_database();
    void free_database();
    void ClearTiles();
    bool resize_database(short top, short left, short bottom, short right);
    void database_new_picture();

    // Tiles. load_tile takes (column, row); GetLoadTile takes (row, column).
    ITile* load_tile(short column, short row, bool dirty, bool no_read);
    ITile* GetLoadTile(short row, short column, bool dirty, ITile* keep);
    // Static: the one tile call that accepts no database (and answers null for it).
    static ITile* load_unaligned_tile(IPictureDatabase* db, Rect* where, bool copy);
    void preload_tile(short column, short row);
    void preload_tile(short first_column, short first_row, short last_column, short last_row);
    void flush_database();

    // Whole database.
    void FillExtraData(int width, int height, int value);
    bool FindDatabaseTileBounds(int& first_row, int& first_column, int& last_row, int& last_column,
                                int32_t channel_mask);
    void invert_mask_database(int rows, int byte_columns);

    // Accessors.
    bool IsValid() const { return ready != 0; }
    void SetValid(uint8_t value) { ready = value; }
    tile_data_type GetType() const { return data_type; }
    void SetType(tile_data_type type) { data_type = type; }
    int16_t GetXTiles() const { return tiles_across; }
    int16_t RGetXTiles() const { return tiles_across; }
    void SetXTiles(int16_t n) { tiles_across = n; }
    int16_t GetYTiles() const { return tiles_down; }
    int16_t RGetYTiles() const { return tiles_down; }
    void SetYTiles(int16_t n) { tiles_down = n; }
    double GetMinVal() const { return range_min; }
    void SetMinVal(double v) { range_min = v; }
    double GetMaxVal() const { return range_max; }
    void SetMaxVal(double v) { range_max = v; }
    uint32_t GetConstValue() const { return base_value; }
    void SetConstValue(uint32_t v) { base_value = v; }
    ITileControl* GetTileControl(int index) { return &cells[index]; }
    ITileControl* RGetTileControl(int index) { return &cells[index]; }

    // Pixel runs: row v, first column h. No bound check except where a name says extended.
    void pb_get(short v, short h, short count, uint32_t* buffer);
    // Lays the run over dst with proc, share by share in order along the row, reading each tile where
    // it lies: the same pixels as pb_get into a row and proc over it, without the copy.
    void pb_combine(short v, short h, short count, uint32_t* dst, combine_proc proc);
    void pb_put(short v, short h, short count, const uint32_t* buffer);
    // A row run handed to step share by share where it lies in the tiles, for a caller that changes
    // pixels without a copy of the row: step(context, pixels, done, n) may rewrite the run's n pixels
    // from done on. Each share's tile is loaded and marked written as pb_put marks it; the parts of the
    // run off the cells are left out.
    using change_step = void (*)(void* context, uint32_t* pixels, int done, int n);
    void pb_change_in_place(short v, short h, short count, change_step step, void* context);
    void pb_put_alpha(short v, short h, short count, const uint32_t* buffer);
    void pb_put_nomask(short v, short h, short count, const uint32_t* buffer);
    void pb_get_extended(short v, short h, short count, uint32_t* buffer);
    void pb_get_column(short v, short h, short count, uint32_t* buffer);
    void pb_put_column(short v, short h, short count, const uint32_t* buffer);
    void pb_get_column_extended(short v, short h, short count, uint32_t* buffer);
    void pb_get_mask(short v, short h, short count, uint32_t* buffer, short byte_index, bool invert);
    void pb_put_mask(short v, short h, short count, const uint32_t* buffer, short byte_index, bool invert);
    void pb_get_mask_column(short v, short h, short count, uint32_t* buffer, short byte_index);
    void pb_put_mask_column(short v, short h, short count, const uint32_t* buffer, short byte_index);
    void pb_get_mask_packed(short v, short h, short count, uint8_t* buffer, bool invert);
    void pb_put_mask_packed(short v, short h, short count, const uint8_t* buffer);
    void pb_get_rect(Rect* rect, uint32_t* buffer);
    void pb_put_rect(Rect* rect, const uint32_t* buffer);
    void pb_get_scanline(short v, short h, short count, uint32_t* fill, ScanLineIter& iter);
    uint32_t GetPixel(short v, short h);
    uint32_t GetMaskPixel(short v, short h);

    // Tile sharing for undo (this database is the live one unless noted).
    bool alias_db(bool share, IPictureDatabase* undo, int first_row, int first_column, int last_row,
                  int last_column);
    int32_t cleanup_aliased_pdb(); // on the undo database
    void TouchTile(IPictureDatabase* undo, short column, short row);
    void SwapTileArrays(IPictureDatabase* undo, bool mask, Rect& changed);
    Rect GetUndoneRect(); // on the undo database
    void pb_get_combined(IPictureDatabase* live, short v, short h, short count, uint32_t* buffer);
    void swap_tile_identities(short column, short row, IPictureDatabase* other, short other_column,
                              short other_row);

  private:
    void release_cell(ITileControl& cell);
    void attach_tile(ITile* tile, ITileControl& cell, short column, short row, bool fresh);
    ITile* attach_new_tile(ITileControl& cell, short column, short row, bool dirty, bool no_read,
                           gft_types kind);
    bool fill_from_partner(ITile* tile, ITileControl& cell, int index, bool wait);
    void load_lost_alias(ITile* tile, ITileControl& cell);
    // Before this database goes: a copy that still shares tiles hands them back to the live database,
    // and a live database lets its copy know that it has gone.
    void unlink_alias_partners();
};

// Pointers straight into the tiles of one row run; the tiles stay locked until reuse or destruction.
class RIP_EXPORT ScanLineIter {
  public:
    uint32_t** seg_begin = nullptr;
    uint32_t** seg_end = nullptr;
    uint32_t* seg_limit = nullptr;
    int32_t seg_count = 0;
    uint32_t* read_ptr = nullptr;
    ITile** held_tiles = nullptr;
    uint32_t* inline_begin[20] = {};
    uint32_t* inline_end[20] = {};
    ITile* inline_tiles[20] = {};
    int32_t seg_index = 0;
    int32_t seg_capacity = 0;
    bool on_heap = false;

    ScanLineIter();
    ~ScanLineIter();
    ScanLineIter(const ScanLineIter&) = delete;
    ScanLineIter& operator=(const ScanLineIter&) = delete;

    // Unlocks the held tiles and makes room for at least capacity segments.
    void prepare(int32_t capacity);
};

// The library's facade: one object without data of its own.
class RIP_EXPORT IRIP {
  public:
    IRIP() = default;
    IRIP(const IRIP&) = default;
    IRIP& operator=(const IRIP&) { return *this; }

    bool init();
    IPictureDatabase* CreatePictureDatabase(short width, short height, uint32_t constant, tile_data_type type,
                                            double min, double max);
    IPictureDatabase* CreatePictureDatabase(short width, short height, IPictureDatabase* like);
    void SetSystemPreferences(const char* scratch_folder, bool processor_flag);
    void SetPhysicalMemoryUsage(int percent);
    void SetTempFileName(const unsigned char* name);
    uint64_t GetTotalMemForApp();
    void SetFreeMemoryRequestCallback(bool (*callback)());
    void SetReportRipErrorCallback(void (*callback)(short code, unsigned char* text));
    void SetAbsorbtionDensityTables(short* absorbance, unsigned char* density);
    RIPInfo GetRIPInfo();
    ITileManager& GetTileManager();
    IRandomData& GetRandomData();
    view_tracing_proc get_view_tracing(short type);

    void float_combine_setup(unsigned short opacity, bool channel_view, short method, bool use_mask,
                             bool invert_mask, bool dest_mask, bool invert_dest_mask, bool dest_alpha);
    void float_combine_setup_shapes(unsigned short opacity, short method);
    combine_proc GetFloatCombineProc();
    void SetFloatCombineProc(combine_proc proc);
    unsigned short GetFloatCombineOpacity();
    void SetFloatCombineOpacity(unsigned short opacity);

    static uint16_t float_combine_opacity;
    static combine_proc float_combine_proc;
};

RIP_EXPORT IRIP& RIP_instance();
