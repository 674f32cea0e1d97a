/*
 * Keeps variable-sized blocks in one cache file made of a 4-byte header, a fixed entry table and a
 * data area. Opening checks the whole table and derives from it a sorted gap list that exists only
 * in memory and ends with the open gap. Storing picks a free entry and asks the allocator for a
 * range, which may push out older entries; removing clears an entry, rewrites the table and merges
 * its range back into the gaps. Closing writes the table once more and trims the file.
 */
#include "Brushes/brush_file.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

constexpr uint32_t kEntrySize = sizeof(brush_file_entry);
constexpr uint32_t kStaleSeconds = 864000; // ten days

uint32_t system_clock() {
    return static_cast<uint32_t>(std::time(nullptr));
}

// The whole field is zeroed first because FindEntry compares all 32 bytes, not just the text. At
// most 31 bytes are copied, which leaves the terminator that Open insists on.
void copy_component(char out[32], const std::string& text) {
    std::memset(out, 0, 32);
    std::memcpy(out, text.data(), std::min<size_t>(text.size(), 31));
}

bool name_terminated(const char name[32]) {
    return std::memchr(name, 0, 32) != nullptr;
}

} // namespace

uint32_t (*brush_file_clock)() = system_clock;

// Works from the end of the path backwards. With '/' as separator, "/x/Oils/Flat/Round.xml" gives
// library "Oils", category "Flat" and variant "Round". Missing components come out empty:
// "Flat/Round.xml" has no library. A null path gives three empty names.
void split_brush_path(const char* path, char library[32], char category[32], char variant[32]) {
    const std::string text = path ? path : "";
    const char sep = TQXFile::fgSeparator;
    const size_t last = text.rfind(sep);
    std::string name = last == std::string::npos ? text : text.substr(last + 1);
    // The extension is cut by length, not by looking for a dot, so a file name shorter than four
    // characters becomes empty.
    name = name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
    std::string rest = last == std::string::npos ? std::string() : text.substr(0, last);
    const size_t second = rest.rfind(sep);
    const std::string cat = second == std::string::npos ? rest : rest.substr(second + 1);
    rest = second == std::string::npos ? std::string() : rest.substr(0, second);
    const size_t third = rest.rfind(sep);
    const std::string lib = third == std::string::npos ? rest : rest.substr(third + 1);
    copy_component(library, lib);
    copy_component(category, cat);
    copy_component(variant, name);
}

// Each step runs only if the ones before it succeeded, and Release is reached either way.
bool create_brush_file(const char* path) {
    TQXFile* file = TQXFile::Create();
    if (!file) return false;
    bool made = file->SetPath(path) == 0;
    if (made && file->Exists()) made = file->Delete() == 0;
    if (made) made = file->CreateFile() == 0;
    if (made) {
        file->SetPermission(3);
        made = file->Open() == 0;
    }
    if (made) {
        const int16_t header[2] = {kBrushFileVersion, kBrushFileEntries};
        std::vector<uint8_t> table(static_cast<size_t>(kEntrySize) * kBrushFileEntries, 0);
        made =
            file->Write(4, header) == 0 && file->Write(static_cast<int32_t>(table.size()), table.data()) == 0;
        // Close stands first in the expression so that the file is closed even after a failed
        // write.
        made = file->Close() == 0 && made;
    }
    file->Release();
    return made;
}

CBrushFile* new_brush_file(const char* path) {
    CBrushFile* object = new (std::nothrow) CBrushFile(path);
    if (!object) return nullptr;
    if (object->Open() != 0) {
        delete object;
        return nullptr;
    }
    return object;
}

void close_brush_file(CBrushFile* object) {
    if (!object) return;
    object->Close();
    delete object;
}

CBrushFile::CBrushFile(const char* path) {
    path_.FromCPtr(path ? path : "");
}

// Unlike Close, this neither writes the table nor trims the file, so time stamps changed since the
// last table write would be lost. close_brush_file therefore calls Close before deleting.
CBrushFile::~CBrushFile() {
    if (file_) {
        file_->Close();
        file_->Release();
    }
    delete[] entries_;
}

// On any failure the file object and the table are released and the fields reset, so a failed Open
// leaves nothing for the other methods to work on.
int32_t CBrushFile::Open() {
    file_ = TQXFile::Create();
    if (!file_) return kBrushFileNoObject;
    if (file_->SetPath(path_) != 0) {
        file_->Release();
        file_ = nullptr;
        return kBrushFileBadPath;
    }
    file_->SetPermission(3);
    int32_t status = file_->Open();
    int16_t header[2] = {};
    if (status == 0) status = file_->Read(4, header);
    if (status == 0 && header[0] != kBrushFileVersion) status = kBrushFileUnusable;
    // Only the table this program makes is used: a count read from the file never sizes anything.
    if (status == 0 && header[1] != kBrushFileEntries) status = kBrushFileUnusable;
    if (status == 0) {
        entries_ = new (std::nothrow) brush_file_entry[kBrushFileEntries];
        if (!entries_) status = kBrushFileUnusable;
    }
    if (status == 0) status = file_->Read(static_cast<int32_t>(kEntrySize * kBrushFileEntries), entries_);
    if (status == 0) {
        count_ = kBrushFileEntries;
        const uint64_t length = static_cast<uint64_t>(std::max<int64_t>(0, file_->GetLength()));
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
        for (int i = 0; i < count_ && status == 0; ++i) {
            const brush_file_entry& e = entries_[i];
            if (e.in_use == 0) {
                static const brush_file_entry kFree = {};
                // A free entry must be zero throughout, because FindEntry compares key and names
                // without looking at in_use.
                if (std::memcmp(&e, &kFree, kEntrySize) != 0) status = kBrushFileUnusable;
                continue;
            }
            // The sum of offset and size is taken in 64 bits: offset 0xFFFFFF00 with size 0x200
            // would wrap to 0x100 in 32 bits and seem to fit.
            if (e.in_use != 1 || e.size == 0 || e.offset < kBrushFileDataStart ||
                uint64_t{e.offset} + e.size > length || !name_terminated(e.library) ||
                !name_terminated(e.category) || !name_terminated(e.variant))
                status = kBrushFileUnusable;
            else
                ranges.emplace_back(e.offset, e.offset + e.size);
        }
        // Once sorted by offset, any overlap shows up between neighbours. Ranges that merely touch
        // are accepted.
        std::sort(ranges.begin(), ranges.end());
        for (size_t i = 1; i < ranges.size() && status == 0; ++i)
            if (ranges[i].first < ranges[i - 1].second) status = kBrushFileUnusable;
    }
    if (status != 0) {
        file_->Close();
        file_->Release();
        file_ = nullptr;
        delete[] entries_;
        entries_ = nullptr;
        count_ = 0;
        return status;
    }
    build_gaps();
    return 0;
}

// Walks the used ranges in file order and records the holes between them. Blocks at 118788 to
// 118888 and 119000 to 119100 give the closed gap {118888, 119000} and the open gap {119100, 0}.
void CBrushFile::build_gaps() {
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    for (int i = 0; i < count_; ++i)
        if (entries_[i].in_use)
            ranges.emplace_back(entries_[i].offset, entries_[i].offset + entries_[i].size);
    std::sort(ranges.begin(), ranges.end());
    gaps_.clear();
    uint32_t position = kBrushFileDataStart;
    for (const auto& range : ranges) {
        if (range.first > position) gaps_.push_back({position, range.first});
        position = std::max(position, range.second);
    }
    // The open gap is added even when no entry is in use; allocate_space relies on gaps_.back()
    // being there.
    gaps_.push_back({position, 0});
}

bool CBrushFile::write_table() {
    if (!file_) return false;
    // Position 4 skips the version and count, which are not rewritten.
    return file_->SetPosition(4) == 0 &&
           file_->Write(static_cast<int32_t>(kEntrySize * count_), entries_) == 0;
}

void CBrushFile::Close() {
    if (!file_) return;
    write_table();
    // The file is only ever shortened here. With no entry in use it shrinks to the header and
    // table, 118788 bytes.
    if (!gaps_.empty() && gaps_.back().start < file_->GetLength()) file_->SetLength(gaps_.back().start);
    file_->Close();
    file_->Release();
    file_ = nullptr;
}

// The names are compared as well as the key because two paths can hash to the same key. The lowest
// matching index is returned.
int32_t CBrushFile::FindEntry(uint32_t key, const char* path) const {
    if (!entries_) return -1;
    char library[32], category[32], variant[32];
    split_brush_path(path, library, category, variant);
    for (int i = 0; i < count_; ++i) {
        const brush_file_entry& e = entries_[i];
        if (e.key == key && std::memcmp(e.library, library, 32) == 0 &&
            std::memcmp(e.category, category, 32) == 0 && std::memcmp(e.variant, variant, 32) == 0)
            return i;
    }
    return -1;
}

bool CBrushFile::Contains(uint32_t key, const char* path) {
    return FindEntry(key, path) >= 0;
}

Handle CBrushFile::Load(uint32_t key, const char* path) {
    const int32_t index = FindEntry(key, path);
    if (index < 0 || !file_ || !entries_[index].in_use) return nullptr;
    brush_file_entry& e = entries_[index];
    // The new stamp is set in memory only and reaches the file with the next write_table.
    e.time_stamp = brush_file_clock();
    if (!RIP_instance().GetTileManager().memory_prep(e.size)) return nullptr;
    Handle h = NewHandle(static_cast<int32_t>(e.size));
    if (!h) return nullptr;
    if (file_->SetPosition(e.offset) != 0 || file_->Read(static_cast<int32_t>(e.size), *h) != 0) {
        free_handle(h);
        return nullptr;
    }
    return h;
}

// Both searches stop before the last element, since the open gap has no real end. With gaps of
// 300, 100 and 200 bytes, a request for 200 takes the third, while one for 150 takes the first and
// leaves 150 of it.
bool CBrushFile::take_closed_gap(uint32_t size, uint32_t* offset) {
    int chosen = -1;
    for (size_t i = 0; i + 1 < gaps_.size(); ++i)
        if (gaps_[i].end - gaps_[i].start == size) {
            chosen = static_cast<int>(i);
            break;
        }
    if (chosen < 0)
        for (size_t i = 0; i + 1 < gaps_.size(); ++i)
            if (gaps_[i].end - gaps_[i].start >= size) {
                chosen = static_cast<int>(i);
                break;
            }
    if (chosen < 0) return false;
    *offset = gaps_[chosen].start;
    if (gaps_[chosen].end - gaps_[chosen].start == size)
        gaps_.erase(gaps_.begin() + chosen);
    else
        gaps_[chosen].start += size;
    return true;
}

// Returns 0 for failure, which cannot be confused with a real offset because data starts at
// 118788.
uint32_t CBrushFile::allocate_space(uint32_t size) {
    // A block that cannot fit even behind an empty table is refused at once.
    if (size == 0 || size >= kBrushFileLimit || size > kBrushFileLimit - kBrushFileDataStart) return 0;
    uint32_t offset = 0;
    if (take_closed_gap(size, &offset)) return offset;
    const uint32_t now = brush_file_clock();
    // Entries unused for more than ten days are dropped before the file grows. The test of now
    // against kStaleSeconds keeps the unsigned subtraction from wrapping when the clock is near
    // zero.
    for (int i = 0; i < count_; ++i)
        if (entries_[i].in_use && now >= kStaleSeconds && entries_[i].time_stamp < now - kStaleSeconds)
            remove_entry(i);
    // Every round that does not return frees one entry, so the loop ends at the latest when none
    // is left.
    for (;;) {
        if (take_closed_gap(size, &offset)) return offset;
        brush_file_gap& open = gaps_.back();
        if (uint64_t{open.start} + size <= kBrushFileLimit) {
            offset = open.start;
            open.start += size;
            return offset;
        }
        if (!evict_least_recently_used()) return 0;
    }
}

bool CBrushFile::evict_least_recently_used() {
    int32_t oldest = -1;
    // Entries with equal stamps are evicted lowest index first.
    for (int i = 0; i < count_; ++i)
        if (entries_[i].in_use && (oldest < 0 || entries_[i].time_stamp < entries_[oldest].time_stamp))
            oldest = i;
    if (oldest < 0) return false;
    remove_entry(oldest);
    return true;
}

void CBrushFile::give_back(uint32_t start, uint32_t end) {
    size_t i = 0;
    // Finds the place that keeps the gaps ascending. The search stops at the last element, so the
    // new gap goes in before the open one, which stays last.
    while (i + 1 < gaps_.size() && gaps_[i].start < start)
        ++i;
    gaps_.insert(gaps_.begin() + static_cast<long>(i), brush_file_gap{start, end});
    // Touching gaps become one; the open gap absorbs a closed gap that reaches it.
    for (size_t j = 0; j + 1 < gaps_.size();) {
        // With gaps {118888, 119000} and {119100, 0}, giving back 119000 to 119100 joins all three
        // into {118888, 0}: taking over the end value 0 makes the merged gap the open one.
        if (gaps_[j].end != 0 && gaps_[j].end == gaps_[j + 1].start) {
            gaps_[j].end = gaps_[j + 1].end;
            gaps_.erase(gaps_.begin() + static_cast<long>(j) + 1);
        } else {
            ++j;
        }
    }
}

void CBrushFile::remove_entry(int32_t index) {
    brush_file_entry& e = entries_[index];
    // The range is read out before the entry is zeroed. The table is then written before the range
    // is offered again, so new data does not go over a range the stored table still lists.
    const uint32_t start = e.offset;
    const uint32_t end = e.offset + e.size;
    const bool used = e.in_use != 0;
    std::memset(&e, 0, kEntrySize);
    write_table();
    if (used) give_back(start, end);
}

void CBrushFile::Remove(uint32_t key, const char* path) {
    const int32_t index = FindEntry(key, path);
    if (index >= 0 && entries_[index].in_use) remove_entry(index);
}

int32_t CBrushFile::Store(Handle data, uint32_t key, const char* path) {
    if (!file_ || !data || !*data) return -1;
    const int32_t size = get_handle_size(data);
    if (size <= 0) return -1;
    int32_t index = -1;
    // When the table is full, the first pass evicts one entry and the second pass finds it free.
    for (int pass = 0; pass < 2 && index < 0; ++pass) {
        for (int i = 0; i < count_; ++i)
            if (!entries_[i].in_use) {
                index = i;
                break;
            }
        if (index < 0 && !evict_least_recently_used()) break;
    }
    if (index < 0) return -1;
    // The chosen entry is still marked free at this point, so the stale and eviction scans inside
    // allocate_space pass it by.
    const uint32_t offset = allocate_space(static_cast<uint32_t>(size));
    if (offset == 0) return -1;
    brush_file_entry& e = entries_[index];
    std::memset(&e, 0, kEntrySize);
    // Set before the block is written, because remove_entry returns the range to the gaps only for
    // an entry in use.
    e.in_use = 1;
    e.key = key;
    e.offset = offset;
    e.size = static_cast<uint32_t>(size);
    e.time_stamp = brush_file_clock();
    split_brush_path(path, e.library, e.category, e.variant);
    // A block that did not reach the file is not kept: its entry is cleared and its space given back.
    if (file_->SetPosition(offset) != 0 || file_->Write(size, *data) != 0) {
        remove_entry(index);
        return -1;
    }
    // The block goes in first and the table second, so the stored table lists the entry only after
    // its data was written.
    write_table();
    return index;
}
