#pragma once
// The Script palette's script selector: the names of the scripts of the current storage, by name, from
// which the user picks the script that the play button starts.
#include <cstdint>
#include <vector>

class CScriptSelector {
  public:
    // Lists the scripts of the current storage again.
    void RebuildList();
    int32_t Count() const { return static_cast<int32_t>(names.size()); }
    // The length-prefixed name of row (from 0); an empty name past the end.
    void GetName(int32_t row, unsigned char* out) const;
    // How often the list was built, for tests and diagnostics.
    uint32_t Rebuilds() const { return rebuilds; }

  private:
    struct row_name {
        unsigned char text[64];
    };
    std::vector<row_name> names;
    uint32_t rebuilds = 0;
};

// The selector, made and filled on first use.
CScriptSelector* get_script_selector();
