#pragma once
// The pre-built brush file: a cache of packed built brushes, one block per variant used, behind a fixed
// table of 1024 entries. Blocks are found by a key and the last three components of the variant file's
// path; free ranges are reused exact fit first, then first fit, before the file grows; the least recently
// used entries make room, and the file stays within 200 MB.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Tollix/tollix_file.h"

struct brush_file_entry {
    uint32_t key;
    uint32_t in_use; // 1, or 0 for a free entry (all zero)
    uint32_t offset;
    uint32_t size;
    uint32_t time_stamp; // seconds since 1970 when stored or last loaded
    char library[32];
    char category[32];
    char variant[32];
};
static_assert(sizeof(brush_file_entry) == 116);

constexpr int16_t kBrushFileVersion = 2;
constexpr int16_t kBrushFileEntries = 1024;
constexpr uint32_t kBrushFileDataStart = 4 + 116 * kBrushFileEntries; // 118788
constexpr uint32_t kBrushFileLimit = 200u * 1024u * 1024u;

// Open's statuses besides the file layer's own errors.
constexpr int32_t kBrushFileNoObject = static_cast<int32_t>(0x8001006c);
constexpr int32_t kBrushFileBadPath = static_cast<int32_t>(0x8001002b);
constexpr int32_t kBrushFileUnusable = 1; // wrong version, damaged table or no memory for it

// The clock of the time stamps; tests set their own.
extern uint32_t (*brush_file_clock)();

struct brush_file_gap {
    uint32_t start;
    uint32_t end; // 0 for the open gap, the last one, which runs past the end of the file
};

class CBrushFile {
  public:
    explicit CBrushFile(const char* path);
    ~CBrushFile();
    CBrushFile(const CBrushFile&) = delete;
    CBrushFile& operator=(const CBrushFile&) = delete;

    // 0, or a status above. A table that does not describe the file (its count, a block outside the data
    // area or the file, overlapping blocks, an unterminated name) makes the file unusable.
    int32_t Open();
    // Writes the table, cuts the file at the start of the open gap and closes it.
    void Close();
    bool Contains(uint32_t key, const char* path);
    // The stored block (the entry becomes the most recently used); null when there is none or the read
    // fails.
    Handle Load(uint32_t key, const char* path);
    // The entry index, or -1 when the block could not be placed or written (nothing is then kept).
    int32_t Store(Handle data, uint32_t key, const char* path);
    void Remove(uint32_t key, const char* path);
    int32_t FindEntry(uint32_t key, const char* path) const;

    int16_t entry_count() const { return count_; }
    const brush_file_entry* entries() const { return entries_; }
    const std::vector<brush_file_gap>& gaps() const { return gaps_; }

  private:
    bool write_table();
    void build_gaps();
    uint32_t allocate_space(uint32_t size);
    bool take_closed_gap(uint32_t size, uint32_t* offset);
    void remove_entry(int32_t index);
    bool evict_least_recently_used();
    void give_back(uint32_t start, uint32_t end);

    int16_t count_ = 0;
    TQXFile* file_ = nullptr;
    brush_file_entry* entries_ = nullptr;
    std::vector<brush_file_gap> gaps_;
    TQXString1023 path_;
};

// Makes a fresh file: version 2, 1024 zeroed entries (an old file of that name is deleted first).
bool create_brush_file(const char* path);
// The object with its file open; null when opening failed.
CBrushFile* new_brush_file(const char* path);
void close_brush_file(CBrushFile* file);
// The last three components of a variant file's path, each cut to 31 characters (the variant without
// its four-character extension).
void split_brush_path(const char* path, char library[32], char category[32], char variant[32]);
