#pragma once
// Where a started program keeps its preferences file under its user folder, and when the file last changed:
// the tests that end the program see its preferences written on the way out.
#include <sys/stat.h>

#include <string>

inline constexpr char kPrefsFile[] = "/data/Gessary Sparlite/Gessary/Sparlite 3/Gessary Sparlite Preferences.prf";

// Nanoseconds since the epoch of the file's last change, or -1.
inline long long changed_at(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}
