// The dither data of the combine procs: a ring of 191 rounding offsets drawn once from the library's
// own generator, and the same values as tables of four and eight 16-bit lanes for vector callers.
#include <cstdlib>
#include <new>

#include "GessaryRIPLib/RIPCombine.h"
#include "Source/Base/random_generator.h"

namespace {

constexpr int kRing = RIPRandomData::kRingSize;
constexpr size_t kTable4Block = 1536;
constexpr size_t kTable8Block = 3072;
constexpr size_t kTable4Bytes = kRing * 4 * sizeof(int16_t); // 1528
constexpr size_t kTable8Bytes = kRing * 8 * sizeof(int16_t); // 3056
// Without a ring the blends round with a fixed half.
constexpr int32_t kHalfOffset = 16384;

int16_t* aligned_inside(void* block, uintptr_t alignment) {
    uintptr_t p = reinterpret_cast<uintptr_t>(block);
    return reinterpret_cast<int16_t*>((p + alignment - 1) & ~(alignment - 1));
}

void fill_lanes(int16_t* row, int32_t value, int lanes) {
    for (int i = 0; i < lanes; ++i)
        row[i] = static_cast<int16_t>(value >> 9);
}

void set_cursor(int16_t*& cursor, int16_t* end, int16_t* p) {
    cursor = reinterpret_cast<uintptr_t>(p) < reinterpret_cast<uintptr_t>(end) ? p : end;
}

int16_t* table_pointer(int which, int16_t* start, int16_t* end, int16_t* cursor) {
    switch (which) {
    case 0:
        return start;
    case 1:
        return end;
    case 2:
        return cursor;
    default:
        return nullptr;
    }
}

} // namespace

IRandomData::~IRandomData() = default;

RIPRandomData::RIPRandomData() {
    build_random_tables();
}

RIPRandomData::~RIPRandomData() {
    delete[] ring_;
    std::free(table4_block_);
    std::free(table8_block_);
}

void RIPRandomData::build_random_tables() {
    ring_ = new (std::nothrow) int32_t[kRing];
    if (ring_ == nullptr) return;
    for (int n = 0; n < kRing;) {
        int32_t x = random_word() & 0x7FFF;
        if (x <= 0x5555) ring_[n++] = x + 0x1555;
    }
    ring_cursor_ = ring_;
    ring_end_ = ring_ + kRing;

    table4_block_ = std::malloc(kTable4Block);
    table8_block_ = std::malloc(kTable8Block);
    if (table4_block_ == nullptr && table8_block_ == nullptr) {
        delete[] ring_;
        ring_ = ring_cursor_ = ring_end_ = nullptr;
        return;
    }
    if (table4_block_ != nullptr) {
        table4_ = aligned_inside(table4_block_, 8);
        for (int i = 0; i < kRing; ++i)
            fill_lanes(table4_ + 4 * i, ring_[i], 4);
        table4_cursor_ = table4_;
        table4_end_ = table4_ + kTable4Bytes / sizeof(int16_t);
    }
    if (table8_block_ != nullptr) {
        table8_ = aligned_inside(table8_block_, 16);
        // Rows pair neighbouring ring values so that two lanes of four step through the ring in
        // order; the second half starts one value later so both parities are covered.
        for (int j = 0; j < 95; ++j) {
            fill_lanes(table8_ + 8 * j, ring_[2 * j], 4);
            fill_lanes(table8_ + 8 * j + 4, ring_[2 * j + 1], 4);
        }
        fill_lanes(table8_ + 8 * 95, ring_[190], 4);
        fill_lanes(table8_ + 8 * 95 + 4, ring_[0], 4);
        for (int j = 0; j < 95; ++j) {
            fill_lanes(table8_ + 8 * (96 + j), ring_[2 * j + 1], 4);
            fill_lanes(table8_ + 8 * (96 + j) + 4, ring_[2 * j + 2], 4);
        }
        table8_cursor_ = table8_;
        table8_end_ = table8_ + kTable8Bytes / sizeof(int16_t);
    }
}

void RIPRandomData::SetTable4Cursor(int16_t* p) {
    set_cursor(table4_cursor_, table4_end_, p);
}
void RIPRandomData::SetTable8Cursor(int16_t* p) {
    set_cursor(table8_cursor_, table8_end_, p);
}

int16_t* RIPRandomData::GetTable4(int which) {
    return table_pointer(which, table4_, table4_end_, table4_cursor_);
}
int16_t* RIPRandomData::GetTable8(int which) {
    return table_pointer(which, table8_, table8_end_, table8_cursor_);
}

int32_t RIPRandomData::NextValue() {
    if (ring_ == nullptr) return kHalfOffset;
    int32_t value = *ring_cursor_++;
    if (ring_cursor_ == ring_end_) ring_cursor_ = ring_;
    return value;
}

RIPRandomData* random_data_instance() {
    // Lives in static storage and is never destroyed, so it is never missing; should its ring or
    // tables fail to allocate, the blends round by a fixed half instead.
    alignas(RIPRandomData) static unsigned char storage[sizeof(RIPRandomData)];
    static RIPRandomData* instance = nullptr;
    if (instance == nullptr) instance = new (storage) RIPRandomData();
    return instance;
}
