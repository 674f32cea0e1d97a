/*
 * Saves the mixer pad to a file and loads it back. Writing sends a few text lines and then the
 * pixels through a replacing stream; reading loads the whole file into memory and parses it from
 * there, so the parser needs no file access. Both work on the shared g_mixer_pad and create its
 * pixels first if there are none. The size line has to come before the pixel line, because the
 * reader compares sizes when it meets the pixels and stops there. Files are chosen through dialog
 * callbacks installed beforehand.
 */
#include "WetMedia/mixer_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "Base/text_bytes.h"
#include "DrawKit/pixmap.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_palette.h"

namespace {

// Both callbacks are null until set_mixer_file_dialogs is called; the code below treats a null one
// like a cancelled dialog.
mixer_file_dialogs g_mixer_dialogs;

// The SavedSFState slot of the mixer pad files' dialogs.
constexpr int16_t kMixerPadFileSlot = 14;

// The reader's values for every line a file does not have.
struct mixer_file_values {
    int32_t version = 1;
    float scale = 1.0f;
    float pan_x = 0.5f;
    float pan_y = 0.5f;
    // A size of 0 by 0 does not match an allocated pad, so pixels are accepted only after a size
    // line has been read.
    int32_t width = 0;
    int32_t height = 0;
    uint32_t background = 0x00FFFFF0;
};

// Files larger than a pad's header and pixels are not mixer files; reading stops there.
constexpr size_t kMixerFileLimit = size_t(kMixerPadSize) * kMixerPadSize * 4 + 4096;

// The result of FSMakeFSSpec is not tested: by the Mac file manager's convention a file that does
// not exist yet is reported as not found although the spec is filled. Whether a path can be made
// decides.
bool spec_path(ConstStringPtr name, int16_t volume, int32_t folder, std::string& path) {
    FSSpec spec{};
    FSMakeFSSpec(volume, folder, name, &spec);
    return fsspec_to_path(spec, path);
}

// Success means only that the bytes could be read. A readable file without a single known line
// also gives mixer_read_ok and leaves the pad as it was.
int16_t read_spec_into_pad(const FSSpec& spec) {
    std::vector<uint8_t> bytes;
    if (!read_whole_mixer_file(spec, kMixerFileLimit, bytes)) return mixer_read_cannot_open;
    read_mixer_bytes(bytes.data(), bytes.size());
    return mixer_read_ok;
}

// A line of the header, zero-terminated, cut at its first 255 characters.
struct header_line {
    char text[256];
};

} // namespace

void set_mixer_file_dialogs(const mixer_file_dialogs& dialogs) {
    g_mixer_dialogs = dialogs;
}

const mixer_file_dialogs& get_mixer_file_dialogs() {
    return g_mixer_dialogs;
}

// Fills a Pascal string, whose length is in out[0] and whose text starts at out[1]; callers here
// pass 64 bytes. The built-in pad name, for example, gives a length byte of 13.
void mixer_default_name(unsigned char* out, int16_t index) {
    get_indexed_pstring63(out, 3, index);
    if (out[0] != 0) return;
    // Without the string list the files keep names of their own: an empty name would be the folder.
    const char* name = index == 73 ? "Mixer Pad.mxp" : "Mixer Colors.mxc";
    out[0] = uint8_t(std::strlen(name));
    std::memcpy(out + 1, name, out[0]);
}

bool read_whole_mixer_file(const FSSpec& spec, size_t limit, std::vector<uint8_t>& bytes) {
    std::string path;
    if (!fsspec_to_path(spec, path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // Tested before the buffer is sized, so an oversized file costs no memory. A negative length
    // means that the position could not be had.
    if (length < 0 || size_t(length) > limit) return false;
    in.seekg(0, std::ios::beg);
    bytes.resize(size_t(length));
    if (length > 0) in.read(reinterpret_cast<char*>(bytes.data()), length);
    return bool(in) || in.eof();
}

uint8_t write_mixer_file(ConstStringPtr name, int16_t volume, int32_t folder) {
    mixer_pad& pad = g_mixer_pad;
    // clear_mixer_pad allocates the pad as a side effect, so saving before the first use writes a
    // blank one. If memory is short there are still no pixels and the save fails.
    if (!pad.pixmap) clear_mixer_pad(1);
    if (!pad.pixmap) return 0;
    std::string path;
    if (!name || !spec_path(name, volume, folder, path)) return 0;
    // Returning false from the writer reports failure to the replacing call, which is why each
    // write is checked.
    const bool written = replace_file_by_stream(path, [&pad](std::FILE* f) {
        auto write = [f](const void* data, size_t n) { return std::fwrite(data, 1, n, f) == n; };
        char line[160];
        std::snprintf(line, sizeof line, "Mixer File Version: %d\n", 1);
        auto put = [&write](const char* text) { return write(text, std::strlen(text)); };
        if (!put(line)) return false;
        std::snprintf(line, sizeof line, "Scale: %f,  PanX: %f, PanY: %f\n", double(pad.scale),
                      double(pad.pan_x), double(pad.pan_y));
        if (!put(line)) return false;
        // The comma after B is part of the format. The reader's sscanf pattern has the same one,
        // and changing only one side would leave blue at 0 on loading.
        std::snprintf(line, sizeof line, "Mixer Background -  R: %d, G: %d, B, %d\n",
                      int(pad.background >> 16 & 0xFF), int(pad.background >> 8 & 0xFF),
                      int(pad.background & 0xFF));
        if (!put(line)) return false;
        std::snprintf(line, sizeof line, "Mixer Width: %d,  Mixer Height: %d\n", int(pad.width),
                      int(pad.height));
        if (!put(line)) return false;
        if (!put("Mixer Image Binary data (AARRGGBB):\n")) return false;
        std::vector<uint8_t> row(size_t(pad.width) * 4);
        for (int32_t y = 0; y < pad.height; ++y) {
            for (int32_t x = 0; x < pad.width; ++x) {
                const uint32_t p = pad.at(y, x);
                uint8_t* o = &row[size_t(x) * 4];
                // Bytes are taken out by shifts, so the file does not depend on the machine's byte
                // order: 0x80FF4020 is stored as 80 FF 40 20.
                o[0] = uint8_t(p >> 24);
                o[1] = uint8_t(p >> 16);
                o[2] = uint8_t(p >> 8);
                o[3] = uint8_t(p);
            }
            if (!write(row.data(), row.size())) return false;
        }
        return true;
    });
    return written ? 1 : 0;
}

void read_mixer_bytes(const uint8_t* bytes, size_t size) {
    mixer_pad& pad = g_mixer_pad;
    mixer_file_values v;
    bool found = false;
    size_t at = 0;
    while (at < size) {
        // One header line: up to its line end (LF, CR or CR LF), which is passed over once.
        size_t end = at;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        size_t next = end;
        // The result never passes size, because 2 is added only when a byte follows the CR. The
        // subtraction size - next further down relies on this.
        if (next < size) next += bytes[next] == '\r' && next + 1 < size && bytes[next + 1] == '\n' ? 2 : 1;
        header_line line{};
        // One byte of the zeroed buffer is left over, so the text stays terminated even when the
        // line is cut.
        const size_t n = std::min(end - at, sizeof line.text - 1);
        std::memcpy(line.text, bytes + at, n);
        // A zero inside a line ends its text, as it would in the line reader.
        const char* t = line.text;
        if (std::strstr(t, "File Version")) {
            found = true;
            // The keyword only selects the branch. sscanf stores values up to the first mismatch,
            // so a line worded differently leaves the rest at their defaults.
            std::sscanf(t, "Mixer File Version: %d", &v.version);
        } else if (std::strstr(t, "Scale")) {
            found = true;
            std::sscanf(t, "Scale: %f,  PanX: %f, PanY: %f", &v.scale, &v.pan_x, &v.pan_y);
        } else if (std::strstr(t, "Background")) {
            found = true;
            int r = 0, g = 0, b = 0;
            std::sscanf(t, "Mixer Background -  R: %d, G: %d, B, %d", &r, &g, &b);
            // The top byte is set here because the file stores only red, green and blue.
            v.background = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b) | 0xFF000000u;
        } else if (std::strstr(t, "Mixer Width")) {
            found = true;
            std::sscanf(t, "Mixer Width: %d,  Mixer Height: %d", &v.width, &v.height);
        } else if (std::strstr(t, "Mixer Image Binary data")) {
            found = true;
            // The pad must exist before its size can be compared with the file's.
            if (!pad.pixmap) clear_mixer_pad(mixer_files_loaded);
            const size_t need = size_t(std::max(pad.width, 0)) * size_t(std::max(pad.height, 0)) * 4;
            // A block shorter than the pad's pixels is refused whole: nothing is read past the file.
            if (pad.pixmap && v.width == pad.width && v.height == pad.height && size - next >= need) {
                const uint8_t* p = bytes + next;
                for (int32_t y = 0; y < pad.height; ++y)
                    for (int32_t x = 0; x < pad.width; ++x, p += 4)
                        pad.at(y, x) =
                            uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
            }
            // What follows is pixel data and must not be searched for header lines. The view
            // values read so far are still applied, even if the pixels were refused.
            break;
        }
        at = next;
    }
    if (!found) return;
    // A view the pad cannot show takes the reader's own values.
    if (!(v.scale > 0.0f) || !std::isfinite(v.scale)) v.scale = 1.0f;
    // The %f conversion also accepts "nan" and "inf", so a damaged file can bring such values this
    // far.
    if (!std::isfinite(v.pan_x)) v.pan_x = 0.5f;
    if (!std::isfinite(v.pan_y)) v.pan_y = 0.5f;
    // While mixer_files_loaded is 0 the load neither marks the pad as modified nor asks for a
    // redraw; set_mixer_view still notes that one is due.
    if (mixer_files_loaded) mixer_modified = 1;
    set_mixer_view(v.scale, v.pan_x, v.pan_y, v.background, mixer_files_loaded);
}

int16_t read_mixer_file(ConstStringPtr name, int16_t volume, int32_t folder) {
    FSSpec spec{};
    if (!name) {
        unsigned char prompt[64]{};
        get_indexed_pstring63(prompt, 400, 201);
        const OSType types[] = {kMixerFileType};
        if (!g_mixer_dialogs.ask_open ||
            !g_mixer_dialogs.ask_open(&spec, prompt, 1, types, kMixerPadFileSlot))
            return mixer_read_cancelled;
        return read_spec_into_pad(spec);
    }
    FSMakeFSSpec(volume, folder, name, &spec);
    // The fallback is tried for a failed read only, not for odd contents, and its own result is
    // what the caller then gets.
    if (read_spec_into_pad(spec) == mixer_read_ok) return mixer_read_ok;
    unsigned char fallback[64]{};
    mixer_default_name(fallback, 73);
    FSMakeFSSpec(volume, folder, fallback, &spec);
    return read_spec_into_pad(spec);
}

// Returns 1 when the file was written; 0 stands alike for no memory, a cancelled dialog and a
// failed write.
int16_t save_mixer_pad_as() {
    if (!g_mixer_pad.pixmap) clear_mixer_pad(1);
    if (!g_mixer_pad.pixmap) return 0;
    unsigned char prompt[64]{}, default_name[64]{};
    get_indexed_pstring63(prompt, 400, 200);
    mixer_default_name(default_name, 73);
    FSSpec spec{};
    if (!g_mixer_dialogs.ask_save ||
        !g_mixer_dialogs.ask_save(&spec, prompt, default_name, kMixerFileType, kMixerPadFileSlot))
        return 0;
    if (!write_mixer_file(spec.name, spec.vRefNum, spec.parID)) return 0;
    // Done after the write, when the file exists. The type is the one that read_mixer_file's open
    // dialog filters by.
    set_file_info_pb(spec.vRefNum, spec.parID, spec.name, kMixerFileType, kMixerCreator);
    return 1;
}
