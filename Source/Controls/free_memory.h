#pragma once
// Making memory available after an allocation was refused.

// Something that can give memory back when asked. Every saver is linked into one list while it lives, the
// newest first.
class CMemorySaver {
  public:
    CMemorySaver();
    virtual ~CMemorySaver();
    CMemorySaver(const CMemorySaver&) = delete;
    CMemorySaver& operator=(const CMemorySaver&) = delete;
    // True when memory was given back.
    virtual bool release() = 0;

  private:
    friend bool ensure_free_memory();
    CMemorySaver* next_ = nullptr;
};

// Asks the tile library for 10000 bytes of room outside its tile pool, then the memory savers in list
// order until one gives memory back; true when a saver released memory or the room was made. Callers
// whose allocation failed try it once more when this answers true.
bool ensure_free_memory();
