#pragma once
// Opening documents: the open dialog with the folder it starts in, identifying a file's format by its
// type or extension, refusing a file that is open already, handing the file to the reader of its format
// and finishing the new (or reverted) document. Every way of opening a picture goes through
// open_document.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
class TQXFile;

// A reader of a format read through the core library's file object: the TIFF, PICT, BMP, GIF and QVF
// readers. It gets the file open read-only (the open flow closes it), the file's volume, folder and
// name (FSSpec), into_current (rebuild the current canvas to the file's size) and layer_pixels (pixels
// stored with top byte 0 instead of 0xff), reports its own errors and answers the canvas or null.
using file_object_reader = canvas* (*)(TQXFile* file, const FSSpec& spec, bool into_current,
                                       bool layer_pixels);

// Messages of string list 1 that opening and its readers report; each takes the file's name as its
// first parameter text.
constexpr int16_t kMessageCannotOpen = 347;
constexpr int16_t kMessageNotAKnownKind = 651;   // the file is not a picture of a kind the program knows
constexpr int16_t kMessageKindNotReadable = 652; // a kind the program knows (^1) that it cannot read yet

// Tells why a file of this type is not read: a kind of the file-type table that no reader takes yet,
// named by its display name, or a file of no kind the program knows.
void report_unreadable_kind(const FSSpec& spec, uint32_t type);

// What open_document answers when choose_only asked for a file only.
inline canvas* const kChooseOnlyMarker = reinterpret_cast<canvas*>(intptr_t(-1));

// The path question's answer recorded by a script (0 no, 1 yes, 2 cancel).
extern int16_t convert_paths_answer;
// Set for the whole of open_document.
extern uint8_t open_in_progress;
// Set by a reader when the file's pixels carried a selection.
extern uint8_t file_had_selection;

struct open_options {
    bool into_current = false;       // read into the current document (Revert)
    bool native_only = false;        // native documents only; own folder slot; no open check, no recent entry
    bool choose_only = false;        // only ask for a file: the FSSpec is filled and the marker answered
    bool with_path_question = false; // the native reader may ask whether selection paths become shapes
    bool scripted_answer = false;    // the path question takes convert_paths_answer
    bool layer_pixels = false;       // pixels stored with top byte 0 (opaque layer pixels)
    bool report_errors = false;      // failures to open the file are reported
    bool add_to_recent = false;      // the opened document joins the recent documents
};

// spec may be null (the dialog asks) or hold a file; with choose_only and an empty name the dialog asks
// and the choice is copied into it. Answers the canvas, kChooseOnlyMarker, or null (cancelled, open
// already, or failed).
[[nodiscard]] canvas* open_document(FSSpec* spec, const open_options& options);
// open_document with the path question, then the document shown in its window; true when opened.
bool open_document_file(const FSSpec* spec, int16_t scripted_answer, int16_t report_errors,
                        int16_t add_to_recent);
bool open_document_file(const FSSpec& spec, int16_t scripted_answer, int16_t report_errors,
                        int16_t add_to_recent);

// Reads the file with the reader of its format; true with *out the canvas. type_index may be null.
[[nodiscard]] bool read_document_file(const FSSpec& spec, bool into_current, bool read_resources,
                                      canvas** out, int16_t* type_index, bool with_path_question,
                                      bool scripted_answer, bool layer_pixels, bool report_errors);

// The file's type from its catalog information, else from its extension; false (after message 18 or 347)
// when the file cannot be opened for reading.
bool identify_file_type(const FSSpec& spec, OSType* type);

// The open dialog's preview: the memory a picture of rows x columns takes, in kilobytes rounded up, and
// where a stored thumbnail of the given frame goes in the preview item (inset by 1, 120 on its longer
// side, centred along the shorter).
int32_t preview_kilobytes(int32_t rows, int32_t columns);
Rect thumbnail_preview_rect(const Rect& frame, const Rect& item);

// The paper colour of new pictures: the new-picture preference's ('NEWP'), else white.
uint32_t new_picture_paper_color();

// The documents asked for so far, oldest first (kept for the Window menu and tests).
const std::vector<FSSpec>& requested_documents();
// The open-option flag of the saved file-dialog state.
int16_t saved_open_option();
