#pragma once
// ImageMagick as the other program that reads and writes the files of the image formats, and the folder
// image-formats/ under the build folder where the tests keep the last file of each writer. Tests that need
// ImageMagick skip with a message when it is not installed.
#include <cstdio>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace image_magick {

inline bool available() {
    return std::system("command -v convert >/dev/null 2>&1 && command -v identify >/dev/null 2>&1") == 0;
}

// What the command wrote on its standard output; the command's words are the test's own.
inline std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

inline std::string quoted(const std::string& path) {
    std::string q = "'";
    for (char ch : path)
        q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// identify's answer for the format (for instance "%m %w %h %z").
inline std::string identify(const std::string& path, const std::string& format) {
    return output_of("identify -format " + quoted(format) + " " + quoted(path) + " 2>/dev/null");
}

// The file's pixels as ImageMagick decodes them, 0x00RRGGBB, row by row; empty when it cannot.
inline std::vector<uint32_t> pixels(const std::string& path, int* width, int* height) {
    const std::string raw = output_of("convert " + quoted(path) + "[0] -depth 8 ppm:- 2>/dev/null");
    int w = 0, h = 0, most = 0, at = 0;
    if (std::sscanf(raw.c_str(), "P6 %d %d %d%n", &w, &h, &most, &at) != 3 || most != 255) return {};
    ++at; // the one blank after the header
    if (raw.size() < size_t(at) + size_t(w) * size_t(h) * 3) return {};
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (size_t i = 0; i < out.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(raw.data()) + at + 3 * i;
        out[i] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    *width = w;
    *height = h;
    return out;
}

// Where a test keeps a file it wrote for a person to look at: image-formats/<name> in the build folder.
inline std::string kept_path(const std::string& name) {
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/image-formats";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

// Peak signal-to-noise ratio of two pictures of 0x00RRGGBB pixels over their colour samples, in dB.
inline double psnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size() || a.empty()) return 0.0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift <= 16; shift += 8) {
            const double d = double(a[i] >> shift & 0xFF) - double(b[i] >> shift & 0xFF);
            sum += d * d;
        }
    const double mse = sum / double(a.size() * 3);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace image_magick
