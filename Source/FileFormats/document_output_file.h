#pragma once
// Creating the file a document is saved into: every writer of a document starts here. The document's
// file is never written in place: the writer streams into a new temporary file beside it, and only a
// save that wrote every byte takes the old file's place (file_replacement of the window layer: the old
// file's mode and owner are kept, a link at the document's name is saved through, and the file and its
// folder are synced), so a failed or interrupted save leaves the old file whole.
#include <cstdint>
#include <optional>
#include <string>

#include "Controls/progress_display.h"

#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// Creates the temporary file for the canvas's file (removing one that a killed save left) with the type
// and creator, and opens it for writing into file_stream. bytes_needed is what the save will write (the
// old file stays until the end, so its length is not counted as free). Reports message 20 (not enough
// free space), 21 (cannot create), 18 (too many files open) or 19 (another open failure) and answers
// false, leaving nothing behind.
[[nodiscard]] bool create_output_file(const canvas* document, int32_t bytes_needed, OSType file_type,
                                      OSType creator);

// The same for a file named by its volume, folder and name, which no document need show (movies).
[[nodiscard]] bool create_output_file(int16_t volume, int32_t folder, ConstStringPtr name, int32_t bytes_needed,
                                      OSType file_type, OSType creator);

// The path of the temporary file of the pending save, for writers that write it by its path; false
// without a pending save.
[[nodiscard]] bool output_file_path(std::string* path);

// Ends the save begun by create_output_file, after the writer closed file_stream's file. written: every
// byte reached the file; the temporary file then replaces the document's file and the answer is true.
// Otherwise, or when the replacement fails, the temporary file is deleted and the answer is false (the
// caller reports). Nothing happens, false, without a pending save.
[[nodiscard]] bool finish_output_file(bool written);

// A writer's hold on the file it saves into: the temporary file begun by create_output_file, open in
// file_stream with its buffer, and the writer's progress window. However the writer ends, what it still
// holds is given back, and a file it did not finish is deleted, so the old file stays whole.
class output_file {
  public:
    output_file() = default;
    ~output_file();
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    // create_output_file, then file_stream's buffer (alloc_stream_buffer's request) and its write stream
    // at the file's start: 0, -1 when create_output_file has reported already, or message_out_of_memory.
    int16_t open(const canvas* document, int32_t bytes_needed, OSType file_type, OSType creator,
                 int32_t buffer_request);
    // The progress window, titled by a text of the message list, and the rows done of the rows in all.
    void show_progress(int16_t title_message);
    void row_done(int32_t row, int32_t rows);
    // Writes bytes over the file at a position already written, leaving the stream where it is (flushed
    // first); a failure is kept as file_stream's error.
    void write_at(int32_t at, const uint8_t* bytes, int32_t count);
    // Closes the progress window, flushes and closes the file and puts it in the document file's place: 0, or
    // message_write_incomplete when a byte did not reach it (the temporary file is then deleted).
    int16_t finish();

  private:
    bool file_open_ = false;
    bool buffer_ = false;
    std::optional<scoped_progress> progress_;
};
