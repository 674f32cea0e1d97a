#pragma once
// SANE's test devices for the scanning tests: a folder of SANE settings naming only the test backend (made
// once a test program, as SANE reads where its settings are once), the settings of a scan, and the picture
// scanimage gives for the same settings.
#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/image_tools.h"

// SANE unloads its test devices' library at every end of a session, leaving the texts it did not free
// without a name to suppress them by: the test program keeps that library loaded, and names it.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
    return "leak:libsane-test.so\n";
}

namespace sane_test_devices {

inline void keep_test_backend_loaded() {
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/sane", "/usr/lib64/sane", "/usr/lib/sane", "/usr/local/lib/sane"})
        if (dlopen((std::string(dir) + "/libsane-test.so.1").c_str(), RTLD_NOW | RTLD_NODELETE)) return;
}

// One folder of SANE settings for the whole test program: SANE reads where its settings are once.
inline const std::string& folder() {
    static const std::string folder = [] {
        keep_test_backend_loaded();
        const std::string f = image_tools::kept_file("sane-" + std::to_string(getpid()));
        std::filesystem::create_directories(f);
        setenv("SANE_CONFIG_DIR", f.c_str(), 1);
        return f;
    }();
    return folder;
}

// The test backend alone, with these settings (one "option value" a line, the later one of a name taking
// effect) over a 39 x 78 picture at 50 dots per inch.
inline void use(const std::string& settings, bool with_devices = true) {
    const std::string& f = folder();
    std::ofstream(f + "/dll.conf") << (with_devices ? "test\n" : "");
    // Every setting is written: the device keeps a value its file no longer names.
    std::ofstream(f + "/test.conf") << "number_of_devices 2\nresolution 50\ntl_x 0\ntl_y 0\nbr_x 20\nbr_y 40\n"
                                    << "test-picture \"Color pattern\"\nmode Color\ndepth 8\nthree-pass false\n"
                                    << "read-limit false\nread-limit-size 1\n" << settings;
}

struct pnm {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xFFRRGGBB
};

// scanimage's picture of the default device with the settings in force; empty when it cannot be run.
inline pnm scanimage_picture() {
    pnm out;
    std::string raw;
    if (!image_tools::run({"scanimage", "-d", "test:0", "--format=pnm"}, &raw)) return out;
    // The header's fields, past scanimage's comment lines.
    std::vector<std::string> fields;
    size_t at = 0;
    while (fields.size() < 4 && at < raw.size()) {
        if (raw[at] == '#') {
            at = raw.find('\n', at);
            if (at == std::string::npos) return out;
        } else if (!std::isspace(static_cast<unsigned char>(raw[at]))) {
            const size_t end = raw.find_first_of(" \t\r\n", at);
            if (end == std::string::npos) return out;
            fields.push_back(raw.substr(at, end - at));
            at = end;
            continue;
        }
        ++at;
    }
    ++at;
    if (fields.size() != 4 || fields[3] != "255") return out;
    const int w = std::atoi(fields[1].c_str()), h = std::atoi(fields[2].c_str());
    const char* kind = fields[0].c_str();
    const bool grey = std::string(kind) == "P5";
    const size_t samples = grey ? 1 : 3;
    if (raw.size() < size_t(at) + size_t(w) * size_t(h) * samples) return out;
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(raw.data()) + at + samples * i;
        out.pixels.push_back(0xFF000000u | (grey ? uint32_t(p[0]) * 0x010101u : uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]));
    }
    out.width = w;
    out.height = h;
    return out;
}

} // namespace sane_test_devices
