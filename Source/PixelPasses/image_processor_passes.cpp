/*
 * Turns one image processor request into one smoothing driver call and reports whether the driver
 * got its line buffers. The operation chooses between soften, sharpen and high-pass, and the
 * target then chooses the driver within that group. The run has a context of its own, set up
 * before the driver and freed after it. The table at the end hands out the run function, the
 * margin function and the progress relay with its scale and offset.
 */
#include "PixelPasses/image_processor_passes.h"

#include "PixelPasses/row_passes.h"
#include "PixelPasses/smoothing_drivers.h"

bool run_image_processor_driver(const image_processor_pass& p) {
    smoothing_pass_context context;
    smoothing_context_init(&context);
    picture_database working = p.working, scratch = p.scratch, saved = p.saved;
    const Rect* area = &p.area;
    // The top byte is never smoothed here: a layer's transparency is a target of its own.
    constexpr uint8_t kTopByteKept = 0;
    switch (p.operation) {
    case image_processor_soften:
        // The soften drivers take only the working and scratch planes, so the reference to the
        // saved plane is dropped here; sharpen and high-pass hand it on to their driver.
        release_database_ref(saved);
        switch (p.target) {
        case image_processor_target::pixels:
            soften_pixels(&context, p.picture, working, scratch, area, p.amount, p.progress, kTopByteKept);
            break;
        case image_processor_target::weighted:
            soften_coverage_weighted(&context, p.picture, working, scratch, area, p.amount, p.progress);
            break;
        case image_processor_target::mask:
            soften_mask(&context, p.picture, working, scratch, area, p.amount, p.progress);
            break;
        case image_processor_target::transparency:
            soften_transparency(&context, p.picture, working, scratch, area, p.amount, p.progress);
            break;
        }
        break;
    case image_processor_sharpen:
        switch (p.target) {
        case image_processor_target::mask:
            sharpen_mask(&context, p.picture, working, scratch, saved, area, p.amount, p.highlight, p.shadow,
                         p.progress);
            break;
        case image_processor_target::transparency:
            sharpen_top_byte(&context, p.picture, working, scratch, saved, area, p.amount, p.highlight,
                             p.shadow, p.progress);
            break;
        // Pixels and weighted both come here, since only soften has a coverage-weighted driver of
        // its own.
        default:
            sharpen_pixels(&context, p.picture, working, scratch, saved, area, p.amount, p.highlight,
                           p.shadow, p.red, p.green, p.blue, p.progress, kTopByteKept);
            break;
        }
        break;
    // An operation other than soften and sharpen runs as high-pass.
    default:
        switch (p.target) {
        case image_processor_target::mask:
            highpass_mask(&context, p.picture, working, scratch, saved, area, p.amount, p.progress);
            break;
        case image_processor_target::transparency:
            highpass_transparency(&context, p.picture, working, scratch, saved, area, p.amount, p.progress);
            break;
        default:
            highpass_pixels(&context, p.picture, working, scratch, saved, area, p.amount, p.progress,
                            kTopByteKept);
            break;
        }
        break;
    }
    // A driver holds its buffers from its set-up on, unless they could not be had.
    const bool had_buffers = context.capacity > 0;
    // The capacity has to be read before this call, while the context still describes the run.
    smoothing_context_free(&context);
    return had_buffers;
}

image_processor_passes image_processor_pass_table() {
    // The scale and offset go out as addresses, so a change made through the table changes what
    // row_pass_progress computes.
    return image_processor_passes{.run_driver = run_image_processor_driver,
                                  .margin = soften_margin,
                                  .progress = row_pass_progress,
                                  .progress_scale = &row_pass_progress_scale,
                                  .progress_offset = &row_pass_progress_offset};
}
