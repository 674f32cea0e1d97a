/*
 * Builds a temporary resource file of STR# lists, keeps it open while the object lives and deletes
 * it afterwards. The constructor makes a directory, creates and opens the file, then adds one
 * resource per list; if the directory or file cannot be created it returns early, so callers test
 * ok() first.
 */
#pragma once
// A resource file of the test's own, opened over the others for its lifetime, holding string lists: so
// that the texts a test expects do not depend on the program's resource files.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace commandtest {

struct string_list {
    int16_t id;
    std::vector<std::pair<int16_t, std::string>> entries; // index from 1, text; skipped indexes are empty
};

class StringListFile {
  public:
    explicit StringListFile(const std::vector<string_list>& lists) {
        // mkdtemp writes the final name into this buffer, so it must be a writable array.
        char pattern[] = "/tmp/command-strings-XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) return;
        dir_ = dir;
        path_ = dir_ + "/strings.rsr";
        if (create_resource_file_path(path_, four_cc("rsrc"), four_cc("RUVI")) != noErr) return;
        ref_ = open_resource_file_path(path_, fsRdWrPerm);
        for (const string_list& list : lists)
            add(list);
    }
    ~StringListFile() {
        if (ref_ >= 0) close_resource_file(ref_);
        // The file goes before its directory, since rmdir removes only an empty one.
        if (!path_.empty()) std::remove(path_.c_str());
        if (!dir_.empty()) rmdir(dir_.c_str());
    }
    StringListFile(const StringListFile&) = delete;
    StringListFile& operator=(const StringListFile&) = delete;
    bool ok() const { return ref_ >= 0; }

  private:
    void add(const string_list& list) {
        int16_t count = 0;
        for (const auto& e : list.entries)
            count = std::max(count, e.first);
        // The count comes first, high byte leading, then each text after its length byte: 1 "ab"
        // and 3 "c" give 00 03 02 61 62 00 01 63.
        std::vector<unsigned char> data{static_cast<unsigned char>(count >> 8),
                                        static_cast<unsigned char>(count)};
        for (int16_t i = 1; i <= count; ++i) {
            std::string text;
            // With no match the text stays empty, which keeps later indexes in place; a repeated
            // index takes its last entry.
            for (const auto& e : list.entries)
                if (e.first == i) text = e.second;
            data.push_back(static_cast<unsigned char>(text.size()));
            data.insert(data.end(), text.begin(), text.end());
        }
        Handle h = NewHandle(static_cast<int32_t>(data.size()));
        if (!h) return;
        std::memcpy(*h, data.data(), data.size());
        AddResource(h, four_cc("STR#"), list.id, nullptr);
    }

    std::string path_, dir_;
    int16_t ref_ = -1;
};

} // namespace commandtest
