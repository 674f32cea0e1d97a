#pragma once
// Alert templates for tests whose own resource files hold none: each template shows parameter text 0 with
// "OK" (item 1) and "Cancel" (item 2), so a test counts and reads the alerts the program shows and answers
// them with injected keys (Return takes item 1, Escape item 2; with no input left an alert ends with 0).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace alert_templates {

inline std::vector<uint8_t> template_bytes() {
    std::vector<uint8_t> b = {0, 100, 0, 100, 0, 240, 1, 144, 0, 2, 0, 1, 0, 2};
    for (const char* s : {"OK", "Cancel", "^0"}) {
        b.push_back(uint8_t(std::strlen(s)));
        b.insert(b.end(), s, s + std::strlen(s));
    }
    return b;
}

// Adds the templates to the current resource file (it must be writable); ids already present stay.
inline void add_to_current_file(std::initializer_list<int16_t> ids) {
    const std::vector<uint8_t> bytes = template_bytes();
    for (int16_t id : ids) {
        Handle h = NewHandle(int32_t(bytes.size()));
        if (!h) continue;
        std::memcpy(*h, bytes.data(), bytes.size());
        AddResource(h, kAlertTemplateType, id, nullptr);
    }
}

// A resource file of its own at path holding the templates, opened now: it becomes current, below the
// files opened after it. The test closes it with its other files and removes it.
inline int16_t open_file(const std::string& path, std::initializer_list<int16_t> ids) {
    std::remove(path.c_str());
    if (create_resource_file_path(path, 0x72737263, 0x52555649) != noErr) return -1;
    const int16_t ref = open_resource_file_path(path, 3);
    if (ref == -1) return -1;
    add_to_current_file(ids);
    return ref;
}

// A file of templates in /tmp, open while the object lives: for tests that open no resource file of their
// own (a fixture that closes every file closes this one too, so such a fixture uses open_file instead).
struct scoped_file {
    std::string path;
    int16_t ref = -1;
    explicit scoped_file(std::initializer_list<int16_t> ids) {
        static int serial = 0;
        path = "/tmp/alert_templates_" + std::to_string(getpid()) + "_" + std::to_string(++serial) + ".rsr";
        ref = open_file(path, ids);
    }
    ~scoped_file() {
        if (ref != -1) close_resource_file(ref);
        std::remove(path.c_str());
    }
    scoped_file(const scoped_file&) = delete;
    scoped_file& operator=(const scoped_file&) = delete;
};

} // namespace alert_templates
