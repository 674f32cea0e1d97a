#pragma once
// Documents for the native reader and writer tests: a canvas with planes, mask channels and a tree of
// layers of several kinds, its save and its reading back, and a field-by-field comparison of two
// documents.
#include <sys/resource.h>

#include <csignal>
#include <string>

#include "FileFormats/native_reader.h"
#include "FileFormats/native_writer.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "stream_fixture.h"

namespace nativetest {

// The big-endian 32-bit value at a byte offset of a stored document.
inline uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Starts the tile library once for the whole test program.
void ensure_library();

// A canvas of the given size named name in the folder, with a pattern in its pixels (top bytes included).
canvas* make_document(int16_t volume, int32_t folder, const std::string& name, int16_t rows, int16_t columns);
// The document of the round trips: canvas planes and masks, pixel, watercolour and liquid ink layers,
// nested groups, layer masks, mask channels of a layer, notes and settings.
canvas* make_rich_document(int16_t volume, int32_t folder, const std::string& name);

// A pixel layer over rect with a pattern, appended to parent's child list (the canvas or a group).
picture* add_pixel_layer(canvas* c, layer_header* parent, Rect rect, int16_t kind, uint32_t seed);
// A liquid ink layer over rect with patterns in its image, paint and amount planes and settings other than
// a new layer's, appended to parent's child list.
picture* add_liquid_ink_layer(canvas* c, layer_header* parent, Rect rect, uint32_t seed);
picture* add_group(layer_header* parent, const std::string& name);

// The choices read_native_document takes, by name; each is off unless a test sets it.
struct native_read_choices {
    bool replace_current = false;
    bool document_resources = false;
    bool ask_about_paths = false;
    bool reuse_answer = false;
    bool drop_selection = false;
};
inline canvas* read_native_document_with(const file_spec_record& spec, const native_read_choices& with) {
    return read_native_document(spec, with.replace_current, with.document_resources, with.ask_about_paths,
                                with.reuse_answer, with.drop_selection);
}

// Reads the named document of the folder; null when it was refused.
canvas* read_document(int16_t volume, int32_t folder, const std::string& name, bool drop_selection = false);

// Every pixel, name and setting that the file keeps; failures are reported through gtest.
void expect_same_document(canvas* expected, canvas* actual);

struct document_holder {
    canvas* c;
    explicit document_holder(canvas* document) : c(document) {}
    ~document_holder() {
        if (c) dispose_picture(c);
    }
    document_holder(const document_holder&) = delete;
    document_holder& operator=(const document_holder&) = delete;
};

// Files may grow to no more than a limit while it is held; writes past it fail as on a full disk.
struct file_size_limit {
    rlimit saved{};
    void (*saved_handler)(int);
    explicit file_size_limit(rlim_t bytes) {
        saved_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, saved_handler);
    }
};

} // namespace nativetest
