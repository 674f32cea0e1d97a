#pragma once
// QuickTime movies as the program writes them: a single-fork movie file, one video track with its media,
// the standard compression dialog, an offscreen graphics world the frames are drawn into, a compression
// sequence over it and media samples. Our own stand-in over FFmpeg (Platform/MovieEncoding); see
// README.md.
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_types.h"

struct qt_movie;
struct qt_track;
struct qt_media;
struct qt_component;
struct qt_sequence;
struct qt_gworld;
using Movie = qt_movie*;
using Track = qt_track*;
using Media = qt_media*;
using ComponentInstance = qt_component*;
using ImageSequence = qt_sequence*;
using GWorldPtr = qt_gworld*;
using CodecType = OSType;
using CodecQ = uint32_t;

constexpr OSType qt_four_cc(char a, char b, char c, char d) {
    return OSType(uint8_t(a)) << 24 | OSType(uint8_t(b)) << 16 | OSType(uint8_t(c)) << 8 | OSType(uint8_t(d));
}

// Results: 0 is success; these numbers are the stand-in's own.
constexpr OSErr qt_error_not_initialised = -2000;
constexpr OSErr qt_error_bad_parameter = -2001;
constexpr OSErr qt_error_file = -2002;
constexpr OSErr qt_error_no_codec = -2003;
constexpr OSErr qt_error_write = -2004;
constexpr OSErr qt_error_cancelled = 1; // the compression dialog's Cancel

constexpr OSType qt_video_media = qt_four_cc('v', 'i', 'd', 'e');
constexpr OSType qt_alias_data_reference = qt_four_cc('a', 'l', 'i', 's');
constexpr OSType qt_compressor_type = qt_four_cc('s', 'c', 'd', 'i');
constexpr OSType qt_image_subtype = qt_four_cc('i', 'm', 'a', 'g');
constexpr OSType qt_spatial_settings = qt_four_cc('s', 'p', 't', 'l');
constexpr OSType qt_temporal_settings = qt_four_cc('t', 'p', 'r', 'l');
// The codecs the compression dialog offers.
constexpr CodecType qt_codec_none = qt_four_cc('r', 'a', 'w', ' ');
constexpr CodecType qt_codec_png = qt_four_cc('p', 'n', 'g', ' ');
constexpr CodecType qt_codec_photo_jpeg = qt_four_cc('j', 'p', 'e', 'g');
// Qualities: 0 the lowest to qt_quality_max the best; lossless above it.
constexpr CodecQ qt_quality_max = 0x3FF;
constexpr CodecQ qt_quality_lossless = 0x400;

// CreateMovieFile flags: replace a file at the name, and make no resource file beside it.
constexpr int32_t qt_create_delete_current = int32_t(0x80000000u);
constexpr int32_t qt_create_no_resource_file = 0x10000000;
// CompressSequenceBegin and CompressSequenceFrame flags: keep the frame as the previous one.
constexpr int16_t qt_codec_flag_update_previous = 4;
// AddMediaSample flags: the sample depends on the ones before it.
constexpr int16_t qt_sample_not_sync = 1;

struct qt_spatial_settings_record {
    CodecType codec_type;
    uint32_t codec; // 0: any codec of the type
    int16_t depth;
    CodecQ spatial_quality;
};
struct qt_temporal_settings_record {
    CodecQ temporal_quality;
    Fixed frame_rate; // 16.16 frames a second; 0 leaves the rate to the caller
    int32_t key_frame_rate;
};

// The pixels of a graphics world: 32 bits a pixel, each as top byte, red, green, blue in memory order.
struct qt_pixmap {
    uint8_t* base = nullptr;
    int16_t row_bytes = 0; // the low 14 bits are the row's length in bytes
    Rect bounds{};
    int16_t depth = 32;
};
using PixMapHandle = qt_pixmap*;

OSErr InitializeQTML(int32_t flags);
void TerminateQTML();
OSErr EnterMovies();
void ExitMovies();
// The last error of the calls that answer no result.
OSErr GetMoviesError();

// The save-file dialog: asks for a movie file's folder and name at where; false for Cancel.
bool qt_put_movie_file(Point where, ConstStringPtr prompt, ConstStringPtr default_name, FSSpec* file);

OSErr CreateMovieFile(const FSSpec* file, OSType creator, int16_t script, int32_t flags, int16_t* resource_ref,
                      Movie* movie);
// A data reference naming the file: a block of the window layer's memory (free it with DisposeHandle).
OSErr NewAlias(const FSSpec* from, const FSSpec* target, Handle* alias);
Track NewMovieTrack(Movie movie, Fixed width, Fixed height, int16_t volume);
Media NewTrackMedia(Track track, OSType media_type, int32_t time_scale, Handle data_reference,
                    OSType data_reference_type);
OSErr BeginMediaEdits(Media media);
OSErr EndMediaEdits(Media media);
int32_t GetMediaDuration(Media media);
OSErr InsertMediaIntoTrack(Track track, int32_t track_start, int32_t media_time, int32_t media_duration,
                           Fixed rate);
OSErr AddMediaSample(Media media, Handle data, int32_t offset, uint32_t size, int32_t duration,
                     Handle description, int32_t samples, int16_t flags, int32_t* sample_time);
OSErr AddMovieResource(Movie movie, int16_t resource_ref, int16_t* resource_id, ConstStringPtr name);
// Writes the movie's index and closes the file: an error when anything did not reach it (the file is
// then deleted).
OSErr CloseMovieFile(int16_t resource_ref);
void DisposeMovie(Movie movie);

// The standard compression component and its dialog.
ComponentInstance OpenDefaultComponent(OSType type, OSType subtype);
OSErr CloseComponent(ComponentInstance component);
// Shows the dialog; 0 for OK, qt_error_cancelled for Cancel.
OSErr SCRequestSequenceSettings(ComponentInstance component);
// qt_spatial_settings into a qt_spatial_settings_record, qt_temporal_settings into a
// qt_temporal_settings_record.
OSErr SCGetInfo(ComponentInstance component, OSType selector, void* info);

OSErr NewGWorld(GWorldPtr* world, int16_t depth, const Rect* bounds, void* colour_table, void* device,
                uint32_t flags);
void DisposeGWorld(GWorldPtr world);
PixMapHandle GetGWorldPixMap(GWorldPtr world);
bool LockPixels(PixMapHandle pixels);
// The current graphics world (null: the window layer's port), and setting it.
void GetGWorld(GWorldPtr* world, void** device);
void SetGWorld(GWorldPtr world, void* device);

OSErr GetMaxCompressionSize(PixMapHandle source, const Rect* bounds, int16_t depth, CodecQ quality,
                            CodecType codec_type, uint32_t codec, int32_t* size);
// Starts coding frames of source; description, a block of at least 4 bytes, is grown to the image
// description the samples need.
OSErr CompressSequenceBegin(ImageSequence* sequence, PixMapHandle source, PixMapHandle previous,
                            const Rect* source_rect, const Rect* previous_rect, int16_t depth,
                            CodecType codec_type, uint32_t codec, CodecQ spatial_quality,
                            CodecQ temporal_quality, int32_t key_frame_rate, void* colour_table,
                            int16_t flags, Handle description);
// Codes the pixels as they stand into data (a block of GetMaxCompressionSize's size); similarity 0 means
// a sample that stands alone.
OSErr CompressSequenceFrame(ImageSequence sequence, PixMapHandle source, const Rect* source_rect, int16_t flags,
                            Ptr data, int32_t* data_size, uint8_t* similarity, void* completion);
OSErr CDSequenceEnd(ImageSequence sequence);

// Test support: the step that fails from the next call on (none: every call does its work).
enum class qt_failing_step { none, initialise, new_track, add_sample };
void set_qt_failure_for_testing(qt_failing_step step);
