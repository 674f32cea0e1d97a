#pragma once
// The host's side of the suites a plug-in calls back into (basic_suite.h), and the run of a filter plug-in:
// while a run lives, what the plug-in writes goes into the current document's target inside one undo step,
// and the document's newest undo step and front redo step are remembered (plugin_undo_refs.h).
#include <cstdint>

#include "PlugIns/basic_suite.h"

struct canvas;
struct event_record;

// The message shown when a plug-in layer call finds the current layer of another kind.
constexpr int16_t kNotPluginLayerMessage = 589;
// The command an undo step of a filter plug-in carries ("Invoke AI Filter Plugin").
constexpr int16_t kPluginFilterUndoCommand = 172;

// How the brush suite paints a stroke from a press (Strokes/stroke_from_event.h); installed by the shell,
// null: the call does nothing.
using stroke_from_event_proc = void (*)(event_record* press, canvas* doc, void*, void*, void*);
void set_stroke_from_event_hook(stroke_from_event_proc proc);

// The one table of suites handed to every plug-in.
const basic_suite* host_basic_suite();

// A filter plug-in's run on the current document, from construction to finish(). Writes are refused
// outside a run. Runs do not nest: a second one while one lives is not active.
class plugin_filter_run {
  public:
    plugin_filter_run();
    ~plugin_filter_run();
    plugin_filter_run(const plugin_filter_run&) = delete;
    plugin_filter_run& operator=(const plugin_filter_run&) = delete;
    bool active() const { return active_; }
    // Ends the run with the plug-in's result: 0 keeps what it wrote as one undo step and redraws it; any
    // other result takes the writes back with the step. Whether the picture changed.
    bool finish(int32_t plugin_result);

  private:
    bool active_ = false;
    bool finished_ = false;
};
