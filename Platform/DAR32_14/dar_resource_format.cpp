/*
 * Turns the bytes of a resource file into a ResourceImage and back, and moves them between memory
 * and disk. Reading takes the whole file into a buffer, then checks the header, the CRC and each
 * index entry, which points back into the data area and forward into the names. Writing lays out
 * header, data, index and names in memory and only then touches the disk, through a
 * file_replacement that has to be committed. System failures travel as errno and become an OSErr
 * where a call returns.
 */
#include "Platform/DAR32_14/dar_resource_format.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "Platform/DAR32_14/dar_file_replacement.h"

namespace {

constexpr OSErr kMapReadErr = -199;
constexpr OSErr kFnfErr = -43;
constexpr OSErr kIoErr = -36;
constexpr OSErr kDupFNErr = -48;
constexpr OSErr kDskFulErr = -34;
constexpr OSErr kPermErr = -54;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: 44 52 53 46
// gives 0x44525346. The caller must have checked that four bytes are there.
uint32_t get32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t get16(const uint8_t* p) {
    return uint16_t((p[0] << 8) | p[1]);
}
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = uint8_t(x >> 24);
    v[at + 1] = uint8_t(x >> 16);
    v[at + 2] = uint8_t(x >> 8);
    v[at + 3] = uint8_t(x);
}
void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = uint8_t(x >> 8);
    v[at + 1] = uint8_t(x);
}

struct Crc32Table {
    uint32_t entries[256];
    Crc32Table() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
    }
};

// c is the raw running state, without the starting value and final inversion that the callers
// apply, so a checksum can be carried on over separate pieces of a file.
uint32_t crc32_update(uint32_t c, const uint8_t* bytes, size_t size) {
    static const Crc32Table table;
    for (size_t i = 0; i < size; ++i)
        c = table.entries[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c;
}

OSErr errno_to_oserr(int e) {
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return kFnfErr;
    case ENOSPC:
        return kDskFulErr;
    case EACCES:
    case EPERM:
    case EROFS:
        return kPermErr;
    case EEXIST:
        return kDupFNErr;
    default:
        return kIoErr;
    }
}

// write may take fewer bytes than asked, so the rest is offered again until nothing remains. On
// false, errno still holds the cause.
bool write_all(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

} // namespace

uint32_t resource_crc32(const uint8_t* bytes, size_t size) {
    return crc32_update(0xFFFFFFFFu, bytes, size) ^ 0xFFFFFFFFu;
}

// Header (big-endian): magic, u16 version, u16 0, file type, creator, count, index offset, names offset,
// file length, CRC-32 of the file with this field taken as 0.
OSErr parse_resource_image(const uint8_t* bytes, size_t size, ResourceImage& out) {
    if (!bytes || size < kResourceHeaderSize) return kMapReadErr;
    if (get32(bytes) != kResourceFileMagic || get16(bytes + 4) != kResourceFileVersion) return kMapReadErr;
    const uint64_t count = get32(bytes + 16);
    const uint64_t index_offset = get32(bytes + 20);
    const uint64_t names_offset = get32(bytes + 24);
    const uint64_t length = get32(bytes + 28);
    if (length != size || index_offset < kResourceHeaderSize || names_offset > length) return kMapReadErr;
    // Bounds count by what the file can hold before it is used to reserve memory: 100 bytes leave
    // 64 after the header, room for 3 entries of 20.
    if (count > (length - kResourceHeaderSize) / kResourceEntrySize) return kMapReadErr;
    if (index_offset + count * kResourceEntrySize != names_offset) return kMapReadErr;

    // The CRC covers the whole file with its own field taken as 0.
    uint8_t head[kResourceHeaderSize];
    std::memcpy(head, bytes, kResourceHeaderSize);
    std::memset(head + 32, 0, 4);
    uint32_t crc = crc32_update(0xFFFFFFFFu, head, kResourceHeaderSize);
    crc = crc32_update(crc, bytes + kResourceHeaderSize, size - kResourceHeaderSize) ^ 0xFFFFFFFFu;
    if (crc != get32(bytes + 32)) return kMapReadErr;

    const uint64_t names_length = length - names_offset;
    // Filled locally and moved to out at the end, so a parse that fails leaves out as it was.
    ResourceImage image;
    image.file_type = get32(bytes + 8);
    image.creator = get32(bytes + 12);
    image.records.reserve(size_t(count));
    std::set<std::pair<uint32_t, int16_t>> seen;
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes + index_offset + i * kResourceEntrySize;
        ResourceRecord r;
        r.type = get32(e);
        r.id = int16_t(get16(e + 4));
        r.attrs = get16(e + 6);
        uint64_t data_offset = get32(e + 8);
        uint64_t data_length = get32(e + 12);
        uint64_t name_offset = get32(e + 16);
        // The sums are 64-bit, so two large 32-bit fields cannot wrap round and pass the check.
        if (data_offset < kResourceHeaderSize || data_offset + data_length > index_offset) return kMapReadErr;
        if (data_length > 0x7FFFFFFF) return kMapReadErr;
        if (name_offset >= names_length) return kMapReadErr;
        uint64_t name_length = bytes[names_offset + name_offset];
        if (name_offset + 1 + name_length > names_length) return kMapReadErr;
        if (!seen.insert({r.type, r.id}).second) return kMapReadErr;
        const uint8_t* name = bytes + names_offset + name_offset + 1;
        r.name.assign(reinterpret_cast<const char*>(name), size_t(name_length));
        r.data.assign(bytes + data_offset, bytes + data_offset + data_length);
        image.records.push_back(std::move(r));
    }
    out = std::move(image);
    return 0;
}

// Sizes are added up first so that each area's offset is known before anything is written. One
// record with 10 data bytes and the name abc puts the index at 46, the names at 66 and the end at
// 70.
std::vector<uint8_t> serialize_resource_image(const ResourceImage& image) {
    uint64_t data_total = 0;
    uint64_t names_total = 0;
    std::set<std::pair<uint32_t, int16_t>> seen;
    for (const ResourceRecord& r : image.records) {
        if (r.name.size() > 255 || !seen.insert({r.type, r.id}).second) return {};
        data_total += r.data.size();
        names_total += 1 + r.name.size();
    }
    uint64_t index_offset = kResourceHeaderSize + data_total;
    uint64_t names_offset = index_offset + uint64_t(image.records.size()) * kResourceEntrySize;
    uint64_t length = names_offset + names_total;
    if (length > 0x7FFFFFFF) return {};

    std::vector<uint8_t> out(size_t(length), 0);
    put32(out, 0, kResourceFileMagic);
    put16(out, 4, kResourceFileVersion);
    put32(out, 8, image.file_type);
    put32(out, 12, image.creator);
    put32(out, 16, uint32_t(image.records.size()));
    put32(out, 20, uint32_t(index_offset));
    put32(out, 24, uint32_t(names_offset));
    put32(out, 28, uint32_t(length));
    // data_at and entry_at count from the start of the file, name_at from the start of the names
    // area, as the parser expects.
    size_t data_at = kResourceHeaderSize;
    size_t entry_at = size_t(index_offset);
    size_t name_at = 0;
    for (const ResourceRecord& r : image.records) {
        put32(out, entry_at, r.type);
        put16(out, entry_at + 4, uint16_t(r.id));
        put16(out, entry_at + 6, r.attrs);
        put32(out, entry_at + 8, uint32_t(data_at));
        put32(out, entry_at + 12, uint32_t(r.data.size()));
        put32(out, entry_at + 16, uint32_t(name_at));
        if (!r.data.empty()) std::memcpy(out.data() + data_at, r.data.data(), r.data.size());
        out[size_t(names_offset) + name_at] = uint8_t(r.name.size());
        if (!r.name.empty())
            std::memcpy(out.data() + size_t(names_offset) + name_at + 1, r.name.data(), r.name.size());
        data_at += r.data.size();
        entry_at += kResourceEntrySize;
        name_at += 1 + r.name.size();
    }
    // Must come last: the field still holds the zeros the buffer began with, which is the value
    // the parser assumes for it when checking.
    put32(out, 32, resource_crc32(out.data(), out.size()));
    return out;
}

OSErr read_resource_image_file(const std::string& path, ResourceImage& out) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno_to_oserr(errno);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return kIoErr;
    }
    // A directory answers like a missing file; other things that are not regular files, such as
    // pipes, give an I/O error.
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return S_ISDIR(st.st_mode) ? kFnfErr : kIoErr;
    }
    if (st.st_size > 0x7FFFFFFF) {
        close(fd);
        return kMapReadErr;
    }
    std::vector<uint8_t> bytes(size_t(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t r = read(fd, bytes.data() + got, bytes.size() - got);
        if (r < 0 && errno == EINTR) continue;
        // End of file here means the file became shorter after fstat; the short count is then
        // reported as an I/O error.
        if (r <= 0) break;
        got += size_t(r);
    }
    close(fd);
    if (got != bytes.size()) return kIoErr;
    return parse_resource_image(bytes.data(), bytes.size(), out);
}

OSErr write_resource_image_file(const std::string& path, const ResourceImage& image, bool exclusive) {
    std::vector<uint8_t> bytes = serialize_resource_image(image);
    // A valid image takes at least the 36 header bytes, so an empty result can only mean a
    // refusal, and nothing on disk has been touched yet.
    if (bytes.empty()) return kIoErr;
    // create_resource_file refuses an existing name; an update replaces the file, through a link at its
    // path, keeping its mode and owner.
    file_replacement replacement;
    if (!replacement.begin(path,
                           exclusive ? file_replacement::kind::create_new : file_replacement::kind::replace))
        return errno_to_oserr(replacement.system_error());
    // The return value is worked out before replacement is destroyed, so its clean-up cannot
    // change the errno being reported.
    if (!write_all(replacement.fd(), bytes.data(), bytes.size())) return errno_to_oserr(errno);
    if (!replacement.commit()) return errno_to_oserr(replacement.system_error());
    return 0;
}
