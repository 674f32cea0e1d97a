// The colour conversion plug-in: a suite plug-in module loaded from the program's plug-in folder,
// answering the colour selectors with Little CMS between sRGB and the CMYK press profile installed in the
// "Color Profiles" folder beside the plug-in folder. It knows the program only through the block layouts of
// its selectors, written out here as any plug-in would.
#include <dlfcn.h>
#include <lcms2.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Every block starts with the host's three words and one word of nothing.
struct block_head {
    void* plugin_reference;
    void* globals;
    void* basic_suite;
    void* reserved;
};

struct pixel_block {
    block_head head;
    const void* source;
    void* destination;
    int32_t count;
};

struct transform_side {
    const void* pixels;
    int32_t channels;
    int32_t row_bytes;
    int32_t pixel_bytes;
    int32_t reserved[2];
};

struct transform_block {
    block_head head;
    int32_t count;
    transform_side source;
    transform_side destination;
};

struct export_block {
    block_head head;
    const char* path;
    uint32_t kind; // low byte 1: an RGB profile
    uint32_t reserved;
};

struct import_block {
    block_head head;
    const void* profile;
};

struct prepare_block {
    block_head head;
    int32_t channels; // 3 RGB, 4 CMYK, 1 other
    int32_t reserved;
};

struct rect16 {
    int16_t top, left, bottom, right;
};

struct band_block {
    block_head head;
    void* band;
    uint32_t* pixels;
    const rect16* source;
};

constexpr int32_t kNoProfile = 'P' << 24 | 'R' << 16 | 'O' << 8 | 'F';
constexpr int32_t kBadParameter = 'P' << 24 | 'A' << 16 | 'R' << 8 | 'M';
constexpr char kPressProfile[] = "default_cmyk.icc";

// The plug-in's whole state: the two profiles and the transforms made from them, for the run.
struct color_state {
    cmsContext context = nullptr;
    cmsHPROFILE srgb = nullptr, press = nullptr, import = nullptr;
    cmsHTRANSFORM to_cmyk = nullptr, to_rgb = nullptr, to_bgr = nullptr, proof = nullptr,
                  import_to_rgb = nullptr;
    int32_t import_channels = 0;
    bool ready = false;
};
color_state g_state;

// The folder of this module's file: the plug-in folder.
std::string module_folder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&module_folder), &info) == 0 || info.dli_fname == nullptr) return {};
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The press profile: in "Color Profiles", beside the plug-in folder.
std::string press_profile_path() {
    const std::string folder = module_folder();
    const size_t slash = folder.rfind('/');
    const std::string program = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    return program + "/Color Profiles/" + kPressProfile;
}

void drop_import() {
    if (g_state.import_to_rgb) cmsDeleteTransform(g_state.import_to_rgb);
    if (g_state.import) cmsCloseProfile(g_state.import);
    g_state.import_to_rgb = nullptr;
    g_state.import = nullptr;
    g_state.import_channels = 0;
}

void shut_down() {
    drop_import();
    for (cmsHTRANSFORM* t : {&g_state.to_cmyk, &g_state.to_rgb, &g_state.to_bgr, &g_state.proof})
        if (*t) cmsDeleteTransform(*t), *t = nullptr;
    if (g_state.press) cmsCloseProfile(g_state.press);
    if (g_state.srgb) cmsCloseProfile(g_state.srgb);
    if (g_state.context) cmsDeleteContext(g_state.context);
    g_state = color_state{};
}

// Pixels cross as 32-bit words: 0x00RRGGBB in memory order is B, G, R, 0 on this machine, and CMYK words
// hold cyan in the top byte, that is K, Y, M, C in memory.
constexpr cmsUInt32Number kProgramRgb = TYPE_BGRA_8;
constexpr cmsUInt32Number kProgramCmyk = TYPE_KYMC_8;
constexpr cmsUInt32Number kDeviceBgr = TYPE_BGR_8;

bool start_up() {
    if (g_state.ready) return true;
    shut_down();
    g_state.context = cmsCreateContext(nullptr, nullptr);
    if (!g_state.context) return false;
    g_state.srgb = cmsCreate_sRGBProfileTHR(g_state.context);
    g_state.press = cmsOpenProfileFromFileTHR(g_state.context, press_profile_path().c_str(), "r");
    if (!g_state.srgb || !g_state.press || cmsGetColorSpace(g_state.press) != cmsSigCmykData) {
        shut_down();
        return false;
    }
    const cmsUInt32Number flags = cmsFLAGS_NOCACHE;
    g_state.to_cmyk = cmsCreateTransformTHR(g_state.context, g_state.srgb, kProgramRgb, g_state.press,
                                            kProgramCmyk, INTENT_PERCEPTUAL, flags);
    g_state.to_rgb = cmsCreateTransformTHR(g_state.context, g_state.press, kProgramCmyk, g_state.srgb,
                                           kProgramRgb, INTENT_PERCEPTUAL, flags);
    g_state.to_bgr = cmsCreateTransformTHR(g_state.context, g_state.srgb, kProgramRgb, g_state.srgb,
                                           kDeviceBgr, INTENT_PERCEPTUAL, flags);
    g_state.proof = cmsCreateProofingTransformTHR(
        g_state.context, g_state.srgb, kProgramRgb, g_state.srgb, kProgramRgb, g_state.press,
        INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC, flags | cmsFLAGS_SOFTPROOFING);
    if (!g_state.to_cmyk || !g_state.to_rgb || !g_state.to_bgr || !g_state.proof) {
        shut_down();
        return false;
    }
    g_state.ready = true;
    return true;
}

// Pixels converted by a transform, through a copy when source and destination overlap with different
// sizes a pixel; the top byte of a program pixel out is 0.
void run(cmsHTRANSFORM t, const void* source, void* destination, int32_t count, bool clear_top) {
    if (count <= 0 || source == nullptr || destination == nullptr) return;
    cmsDoTransform(t, source, destination, cmsUInt32Number(count));
    if (clear_top)
        for (int32_t i = 0; i < count; ++i)
            static_cast<uint32_t*>(destination)[i] &= 0x00FFFFFFu;
}

int32_t write_export_profile(const export_block* b) {
    if (b == nullptr || b->path == nullptr || (b->kind & 0xFF) != 1) return kBadParameter;
    return cmsSaveProfileToFile(g_state.srgb, b->path) ? 0 : kNoProfile;
}

int32_t set_import_profile(const import_block* b) {
    drop_import();
    if (b == nullptr || b->profile == nullptr) return 0;
    // The profile's own header gives its size (big-endian, the first word); a profile that does not open
    // leaves the file to be read without one.
    const auto* bytes = static_cast<const uint8_t*>(b->profile);
    const uint32_t size =
        uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    if (size < 128 || size > (64u << 20)) return kBadParameter;
    g_state.import = cmsOpenProfileFromMemTHR(g_state.context, bytes, size);
    return g_state.import ? 0 : kNoProfile;
}

int32_t prepare_import(const prepare_block* b) {
    if (b == nullptr) return kBadParameter;
    if (g_state.import_to_rgb) cmsDeleteTransform(g_state.import_to_rgb), g_state.import_to_rgb = nullptr;
    cmsHPROFILE from = g_state.import;
    cmsUInt32Number format = 0;
    if (b->channels == 4) {
        if (!from) from = g_state.press;
        format = kProgramCmyk;
        if (cmsGetColorSpace(from) != cmsSigCmykData) return kBadParameter;
    } else if (b->channels == 3) {
        if (!from || cmsGetColorSpace(from) != cmsSigRgbData) return kNoProfile; // sRGB already
        format = kProgramRgb;
    } else {
        return kBadParameter;
    }
    g_state.import_to_rgb = cmsCreateTransformTHR(g_state.context, from, format, g_state.srgb, kProgramRgb,
                                                  INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    g_state.import_channels = b->channels;
    return g_state.import_to_rgb ? 0 : kNoProfile;
}

bool is(const char* selector, const char* name) {
    return std::strcmp(selector, name) == 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t PluginMain(const char* selector, void* message) {
    if (selector == nullptr) return kBadParameter;
    if (is(selector, "AI Unload Plug-in")) {
        shut_down();
        return 0;
    }
    if (is(selector, "AI Reload Plug-in") || is(selector, "AI Lock Plug-in") ||
        is(selector, "AI Unlock Plug-in"))
        return start_up() ? 0 : kNoProfile;
    const bool availability = is(selector, "Hexachrome Conversion Availability") ||
                              is(selector, "Sepatations Hexachrome Conversion Availability") ||
                              is(selector, "CMYK Conversion Availability") ||
                              is(selector, "RGB Conversion Availability") ||
                              is(selector, "Sepatations CMYK Conversion Availability");
    if (!start_up()) {
        // Without the press profile nothing is offered, and any work asked of it is refused, so that the
        // host keeps its pixels.
        return availability ? 0 : kNoProfile;
    }
    // No six-ink profile: Hexachrome is not offered.
    if (is(selector, "Hexachrome Conversion Availability") ||
        is(selector, "Sepatations Hexachrome Conversion Availability"))
        return 0;
    if (availability) return 1;
    auto* pixels = static_cast<pixel_block*>(message);
    if (is(selector, "RGB to CMYK pixel conversion")) {
        if (pixels) run(g_state.to_cmyk, pixels->source, pixels->destination, pixels->count, false);
        return 0;
    }
    if (is(selector, "CMYK to RGB pixel conversion")) {
        if (pixels) run(g_state.to_rgb, pixels->source, pixels->destination, pixels->count, true);
        return 0;
    }
    if (is(selector, "RGB to RGB pixel conversion")) {
        if (pixels) run(g_state.to_bgr, pixels->source, pixels->destination, pixels->count, false);
        return 0;
    }
    if (is(selector, "Run pixels through Output Preview")) {
        if (pixels) run(g_state.proof, pixels->source, pixels->destination, pixels->count, false);
        return 0;
    }
    if (is(selector, "New Output Preview")) {
        auto* band = static_cast<band_block*>(message);
        if (!band || !band->pixels || !band->source) return kBadParameter;
        const int32_t rows = band->source->bottom - band->source->top;
        const int32_t columns = band->source->right - band->source->left;
        if (rows > 0 && columns > 0) run(g_state.proof, band->pixels, band->pixels, rows * columns, false);
        return 0;
    }
    if (is(selector, "Internal to Separations Printer conversion")) {
        auto* t = static_cast<transform_block*>(message);
        if (!t || t->source.channels != 3 || t->destination.channels != 4) return kBadParameter;
        run(g_state.to_cmyk, t->source.pixels, const_cast<void*>(t->destination.pixels), t->count, false);
        return 0;
    }
    if (is(selector, "Do Import Transform")) {
        auto* t = static_cast<transform_block*>(message);
        if (!t || !g_state.import_to_rgb || t->source.channels != g_state.import_channels ||
            t->destination.channels != 3)
            return kBadParameter;
        run(g_state.import_to_rgb, t->source.pixels, const_cast<void*>(t->destination.pixels), t->count,
            true);
        return 0;
    }
    if (is(selector, "Get Export Profile")) return write_export_profile(static_cast<export_block*>(message));
    if (is(selector, "Set Import Profile")) return set_import_profile(static_cast<import_block*>(message));
    if (is(selector, "Prepare IE Transforms")) return prepare_import(static_cast<prepare_block*>(message));
    // A selector this plug-in does not answer (the acquired image's colour correction among them) is
    // refused: an answer of 0 would tell the host that its pixels were converted.
    return kBadParameter;
}
