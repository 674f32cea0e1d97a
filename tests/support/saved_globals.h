#pragma once
// The program's records a test changes (the shell's and the application's, the tool in hand, the current
// colours, the palettes' records), given back as they were when the guard was given them once it goes: at
// the end of the test when it is a fixture's member, at the end of the block when it is a local. A
// fixture's set-up that must run before the records are read gives them to its member with keep(); a
// tear-down whose later steps must find them given back calls put_back() first. The last given is given
// back first.
#include <functional>
#include <vector>

class saved_globals {
  public:
    saved_globals() = default;
    template <typename... Record> explicit saved_globals(Record&... records) { keep(records...); }
    ~saved_globals() { put_back(); }
    saved_globals(const saved_globals&) = delete;
    saved_globals& operator=(const saved_globals&) = delete;

    template <typename... Record> void keep(Record&... records) { (keep_one(records), ...); }
    // Gives every record back now; the guard then holds none.
    void put_back() {
        for (auto record = put_back_.rbegin(); record != put_back_.rend(); ++record)
            (*record)();
        put_back_.clear();
    }

  private:
    template <typename Record> void keep_one(Record& record) {
        put_back_.emplace_back([&record, value = record] { record = value; });
    }
    std::vector<std::function<void()>> put_back_;
};
