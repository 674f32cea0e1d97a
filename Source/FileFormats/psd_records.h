#pragma once
// The records of Photoshop documents ('8BPS', version 1, 8 bits a channel) as the program reads and
// writes them: each fixed record is read byte for byte and turned between the file's big-endian order and
// memory by its swap routine (applying one twice gives the record back); the layer record as the reader
// keeps it; the PackBits encoder of packed channel rows; the layer names of the Unicode name block; and
// the path points' conversion to pixels.
#include <cstdint>

// Fixed records, laid out as they stand in the file.
#pragma pack(push, 2)
struct psd_file_header {
    uint32_t signature; // '8BPS'
    uint16_t version;   // 1
    uint8_t reserved[6];
    uint16_t channels;
    uint32_t rows;
    uint32_t columns;
    uint16_t depth; // bits per channel
    uint16_t mode;  // psd_mode
};

// A resource block's header as read, without its name (which lies between id and size in the file).
struct psd_resource_header {
    uint32_t type; // '8BIM'
    uint16_t id;
    uint32_t size;
};

// A resource block's header with an empty name, as the writer writes it.
struct psd_resource_header_empty_name {
    uint32_t type;
    uint16_t id;
    uint16_t name; // the empty name with its padding
    uint32_t size;
};

struct psd_resolution_info {
    uint32_t h_resolution; // 16.16
    uint16_t h_unit;       // 1 pixels per inch, 2 pixels per centimetre
    uint16_t width_unit;
    uint32_t v_resolution; // 16.16
    uint16_t v_unit;
    uint16_t height_unit;
};

// A saved path's record: the selector, then three points, each vertical then horizontal, 8.24 fractions
// of the image's height and width. A length record keeps its knot count in the first word instead.
struct psd_path_record {
    uint16_t selector;
    int32_t points[6];
};

struct psd_display_info {
    uint16_t color_space;
    uint16_t components[4];
    uint16_t opacity; // 0..100
    uint8_t kind;     // 0 the colour marks masked areas, 1 selected areas, 2 spot
    uint8_t padding;
};

struct psd_channel_info {
    int16_t id;      // 0..3 the mode's colour channels, -1 transparency, -2 layer mask
    uint32_t length; // of the channel's data, its compression word included
};
#pragma pack(pop)

static_assert(sizeof(psd_file_header) == 26);
static_assert(sizeof(psd_resource_header) == 10);
static_assert(sizeof(psd_resource_header_empty_name) == 12);
static_assert(sizeof(psd_resolution_info) == 16);
static_assert(sizeof(psd_path_record) == 26);
static_assert(sizeof(psd_display_info) == 14);
static_assert(sizeof(psd_channel_info) == 6);

constexpr uint32_t kPsdSignature = 0x38425053u;      // '8BPS'
constexpr uint32_t kPsdBlockSignature = 0x3842494Du; // '8BIM'

enum psd_mode : uint16_t {
    psd_mode_grayscale = 1,
    psd_mode_rgb = 3,
    psd_mode_cmyk = 4,
    psd_mode_multichannel = 7,
};

// Resource ids the program reads or writes.
enum psd_resource_id : uint16_t {
    psd_resource_resolution = 1005,
    psd_resource_alpha_names = 1006,
    psd_resource_display_info = 1007,
    psd_resource_grid_guides = 1032,
    psd_resource_thumbnail = 1036,
    psd_resource_icc_profile = 1039,
    psd_resource_first_path = 2000,
    psd_resource_last_path = 2998,
};

// Path record selectors.
enum psd_path_selector : uint16_t {
    psd_path_closed_length = 0,
    psd_path_closed_linked = 1,
    psd_path_closed_unlinked = 2,
    psd_path_open_length = 3,
    psd_path_open_linked = 4,
    psd_path_open_unlinked = 5,
};

// A layer record as the reader keeps it while it reads its channels.
struct psd_layer_record {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    uint16_t channel_count = 0;
    psd_channel_info* channels = nullptr; // channel_count entries
    uint32_t blend_key = 0;
    uint8_t opacity = 255;
    uint8_t clipping = 0;
    uint8_t flags = 0; // bit 1 hidden; bits 3 and 4 a record whose pixels do not count
    bool has_mask = false;
    int16_t mask_top = 0, mask_left = 0, mask_bottom = 0, mask_right = 0;
    uint8_t mask_default = 0;
    uint8_t mask_flags = 0; // bit 0 position relative to the layer, bit 1 disabled
    unsigned char name[256] = {};
    uint32_t divider = 0; // an 'lsct' block's type, 0 without one
};

constexpr uint8_t kPsdLayerHidden = 0x02;
constexpr uint8_t kPsdLayerNoPixels = 0x18;

void swap_psd_file_header(psd_file_header* h);
void swap_psd_resource_header(psd_resource_header* h);
void swap_psd_resource_header_empty_name(psd_resource_header_empty_name* h);
void swap_psd_resolution_info(psd_resolution_info* r);
void swap_psd_path_record(psd_path_record* r);
void swap_psd_display_info(psd_display_info* d);
void swap_psd_channel_info(psd_channel_info* c);

// Big-endian values of file bytes.
inline uint16_t psd_u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline uint32_t psd_u32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The most packbits_encode writes for count bytes (a source made only of equal pairs).
constexpr int32_t packbits_worst_case(int32_t count) {
    return count * 3 / 2 + 2;
}
// Packs count bytes; *written gets the bytes written (at most packbits_worst_case (count)). False, with
// nothing written, for a null source, destination or out-parameter. Equal pairs never become runs.
bool packbits_encode(const uint8_t* source, uint8_t* destination, int32_t count, int32_t* written);

// The UTF-16 units the length-prefixed name (its first 32 characters) becomes, read as Mac Roman.
int16_t mac_pstring_utf16_length(const unsigned char* name);
// Writes a 16-bit count and then the UTF-16 units of the name (at most 32); true when a unit was written.
bool mac_pstring_to_utf16(const unsigned char* name, uint16_t* out);

// A path point's 8.24 fraction of size as a 16.16 pixel coordinate.
int32_t psd_path_point_to_fixed(int32_t value, int32_t size);

// The 32-bit sum of n row byte counts.
int32_t sum_row_counts(const uint16_t* counts, int32_t n);
