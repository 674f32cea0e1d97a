#pragma once
// Other programs that read and write image files (ImageMagick's convert and identify), run by their
// argument lists with their output captured, and the build folder's image-formats/ where the image
// format tests keep their last files for a person to look at.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace image_tools {

// The program's path when it is on PATH, else empty.
inline std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

inline bool have_imagemagick() {
    return !find_program("convert").empty() && !find_program("identify").empty();
}

// Runs the program with its arguments (no shell); its standard output into out when given, and its
// standard error into err when given (else it goes where the test's goes). True when it exited with 0.
inline bool run(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // The error text goes to a file, so that a program filling both pipes cannot stall on the one not read.
    FILE* err_file = err ? std::tmpfile() : nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (err_file) posix_spawn_file_actions_adddup2(&actions, fileno(err_file), STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    const bool waited = spawned == 0 && waitpid(pid, &status, 0) == pid;
    if (err_file) {
        err->clear();
        std::rewind(err_file);
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, err_file)) > 0;) err->append(buffer, n);
        std::fclose(err_file);
    }
    if (!waited) return false;
    if (out) *out = std::move(text);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// <build folder>/image-formats/<name>, the folder made when missing.
inline std::string kept_file(const std::string& name) {
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    const std::string folder = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/image-formats";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

// identify's answer for the format (for instance "%m %w %h %z"); empty when it fails.
inline std::string identify(const std::string& path, const std::string& format) {
    std::string out;
    return run({"identify", "-format", format, path}, &out) ? out : std::string();
}

// The file's first picture as ImageMagick decodes it, 0x00RRGGBB row by row; empty when it cannot.
inline std::vector<uint32_t> pixels(const std::string& path, int* width, int* height) {
    std::string raw;
    if (!run({"convert", path + "[0]", "-depth", "8", "ppm:-"}, &raw)) return {};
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

// The file's first picture as ImageMagick decodes it with its alpha, 0xAARRGGBB row by row (alpha 255
// opaque; 255 everywhere for a file without alpha); empty when it cannot. Warnings it prints go into
// warnings when given.
inline std::vector<uint32_t> pixels_with_alpha(const std::string& path, int* width, int* height,
                                               std::string* warnings = nullptr) {
    std::string raw, err;
    const bool ran = run({"convert", path + "[0]", "-depth", "8", "-alpha", "on", "pam:-"}, &raw, &err);
    if (warnings) *warnings = err;
    if (!ran) return {};
    int w = 0, h = 0, depth = 0, most = 0;
    size_t at = 0;
    if (std::sscanf(raw.c_str(), "P7 WIDTH %d HEIGHT %d DEPTH %d MAXVAL %d", &w, &h, &depth, &most) != 4 ||
        most != 255 || depth < 1 || depth > 4)
        return {};
    at = raw.find("ENDHDR\n");
    if (at == std::string::npos) return {};
    at += 7;
    if (raw.size() < at + size_t(w) * size_t(h) * size_t(depth)) return {};
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (size_t i = 0; i < out.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(raw.data()) + at + size_t(depth) * i;
        uint32_t r, g, b, a = 255;
        if (depth <= 2) {
            r = g = b = p[0];
            if (depth == 2) a = p[1];
        } else {
            r = p[0], g = p[1], b = p[2];
            if (depth == 4) a = p[3];
        }
        out[i] = a << 24 | r << 16 | g << 8 | b;
    }
    *width = w;
    *height = h;
    return out;
}

// Peak signal-to-noise ratio of two pictures of 0x00RRGGBB pixels over their colour samples, in dB (99
// when they are equal, 0 when their sizes differ).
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

} // namespace image_tools
