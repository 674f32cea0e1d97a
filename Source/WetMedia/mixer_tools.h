#pragma once
// The colour mixer's two bristle brushes, the oil paint tool and the smear tool. The head is a straight
// line of the brush size held across the motion, carrying 100 bristles, each with a colour (0xAARRGGBB,
// AA the coverage, not premultiplied) and an amount of paint (0..20000). Each step picks paint up from
// the pad under the head, smooths the bristles into their neighbours and paints the quadrilateral swept
// since the last step. The per-pixel work is in mixer_tool_painting.cpp.
#include <cstdint>

#include "Base/long_rect.h"

class CPixmap;
class palette_obj;
struct mixer_pad;

// A pointer sample: x and y (element coordinates as read, pad coordinates once mapped), pressure 0..1
// (0 for the mouse) and two further tablet axes.
struct mixer_point {
    float x = 0.0f;
    float y = 0.0f;
    float pressure = 0.0f;
    float axis1 = 0.0f;
    float axis2 = 0.0f;
};

struct mixer_vec {
    float x = 0.0f;
    float y = 0.0f;
};

constexpr int kMixerBristles = 100;
constexpr int32_t kBristleFull = 20000;
// What IntersectSegments gives for heads that do not cross, and the edge functions for no crossing.
constexpr float kMixerNoPoint = -10000000.0f;

// Segment shapes of the oil deposit's texture and taper.
enum mixer_segment_state : int32_t {
    segment_first_dab = 0,
    segment_start = 1,
    segment_plain = 2,
    segment_turn = 3,
    segment_end = 4,
};

// Non-premultiplied source over destination, both 0xAARRGGBB, in 16-bit fixed point.
uint32_t blend_over_argb(uint32_t source, uint32_t destination);
// The value noise of the deposit and pick-up textures at 16.16 (x, y), 0..65535.
uint32_t mixer_value_noise(int32_t x, int32_t y, int32_t seed);

class CColorMixToolBase {
  public:
    CColorMixToolBase();
    virtual ~CColorMixToolBase();
    CColorMixToolBase(const CColorMixToolBase&) = delete;
    CColorMixToolBase& operator=(const CColorMixToolBase&) = delete;

    virtual int16_t Activate() { return 0; }
    virtual int32_t GetToolId() const { return tool_id; }
    virtual void SetBrushSize(float size) { brush_size = size; }
    virtual float GetBrushSize() const { return brush_size; }
    virtual uint8_t ToggleOption();
    virtual uint8_t GetOption() const { return option; }
    virtual void SetReversed(uint8_t on) { reversed = on ? 1 : 0; }
    virtual int16_t FirstPoint(mixer_pad& pad, const mixer_point& p, LongRect& r) = 0;
    virtual int16_t NextPoint(mixer_pad& pad, const mixer_point& p, LongRect& r) = 0;
    virtual int16_t LastPoint(mixer_pad& pad, const mixer_point& p, LongRect& r) = 0;
    virtual void DepositPixel(mixer_pad& pad, uint32_t* pixel, float u, float v, float width, int32_t x,
                              int32_t y, float coverage) = 0;
    virtual void PickUp(mixer_pad& pad, mixer_vec end_a, mixer_vec end_b) = 0;

    // Widens the pad's dirty rows by r (columns and rows inclusive, clamped to the pad).
    void MarkDirty(mixer_pad& pad, const LongRect& r);
    // Paints from the old head (head_a, head_b) to the new one, untwisting heads that cross; r gets the
    // touched pixels. The new head becomes the old one.
    void PaintSegment(mixer_pad& pad, mixer_vec a, mixer_vec b, LongRect& r);
    void FillQuad(mixer_pad& pad, mixer_vec a0, mixer_vec b0, mixer_vec a1, mixer_vec b1);
    static mixer_vec IntersectSegments(mixer_vec p0, mixer_vec p1, mixer_vec q0, mixer_vec q1);
    static float EdgeXInRow(mixer_vec p, mixer_vec q, float row);
    static float EdgeXAtRow(mixer_vec p, mixer_vec q, float row);
    void SmoothBristles();
    // Copies r (right and bottom outside) of the pad into saved_area, or back; 5 without memory.
    int16_t SaveRestoreArea(mixer_pad& pad, const LongRect& r, bool restore);

    // The stroke as the pad's loop drives it; element may be null (nothing is drawn then).
    int16_t BeginStroke(palette_obj* element, mixer_pad& pad, const mixer_point& p);
    int16_t ContinueStroke(palette_obj* element, mixer_pad& pad, const mixer_point& p);
    int16_t EndStroke(palette_obj* element, mixer_pad& pad, const mixer_point& p);
    int16_t AddControlPoint(mixer_pad& pad, const mixer_point& p);

    // The head at p across direction d: end A at + h perp(d), end B at - h perp(d).
    void HeadAt(mixer_vec p, mixer_vec d, mixer_vec& a, mixer_vec& b) const;
    // The bristle a position v (0 at end A, 1 at end B) falls on.
    int BristleAt(float v) const;

    int32_t tool_id = -1;
    int32_t segment_count = 0;
    int32_t stroke_count = 0;
    float max_pressure = 0.0f;
    float brush_size = 40.0f;
    uint8_t reversed = 0;
    uint8_t option = 0;
    CPixmap* saved_area = nullptr;
    mixer_point last_point{400.0f, 400.0f};
    // Defined before any motion: a first click lays its dab across the horizontal.
    mixer_vec direction{1.0f, 0.0f};
    mixer_vec head_direction{1.0f, 0.0f};
    mixer_vec head_a{};
    mixer_vec head_b{};
    mixer_point previous_point{};
    mixer_vec previous_direction{};
    uint8_t spline_started = 0;
    mixer_vec control_points[4]{}; // newest first: P3, P2, P1, P0
    uint32_t bristle_colors[kMixerBristles]{};
    int32_t bristle_amounts[kMixerBristles]{};

  protected:
    // Draws the changed rectangle into the element (when there is one) and clears the dirty rows.
    int16_t ShowChanged(palette_obj* element, mixer_pad& pad, const LongRect& r);
};

class CColorMixOilPaint : public CColorMixToolBase {
  public:
    CColorMixOilPaint();
    int16_t Activate() override;
    int16_t FirstPoint(mixer_pad& pad, const mixer_point& p, LongRect& r) override;
    int16_t NextPoint(mixer_pad& pad, const mixer_point& p, LongRect& r) override;
    int16_t LastPoint(mixer_pad& pad, const mixer_point& p, LongRect& r) override;
    void DepositPixel(mixer_pad& pad, uint32_t* pixel, float u, float v, float width, int32_t x, int32_t y,
                      float coverage) override;
    void PickUp(mixer_pad& pad, mixer_vec end_a, mixer_vec end_b) override;

    uint32_t saved_colors[kMixerBristles]{};
    int32_t saved_amounts[kMixerBristles]{};
    int32_t travel = 0;
    uint8_t clean_brush = 1;
    mixer_point first_point{};
    int32_t segment_state = segment_plain;
    int32_t noise_seed = 0;
    float deposit_profile[kMixerBristles]{};
    float pickup_profile[kMixerBristles]{};

  protected:
    // The deposit shared by both tools: the profile, the texture's frequency and noise divisor differ.
    struct deposit_form {
        const float* profile;
        bool skip_clear;    // leave pixels whose alpha rounds to nothing alone
        float start_freq_w; // F = width x this + start_freq_c, states 1, 3 and 4
        float start_freq_c;
        float noise_divisor; // of the noise in states 1, 3 and 4
    };
    void Deposit(const deposit_form& form, uint32_t* pixel, float u, float v, float width, float coverage);
    // The oil tool restores the pad under its provisional dab on the first segment; the smear tool laid none.
    virtual bool LaysFirstDab() const { return true; }
};

class CColorMixSmearTool : public CColorMixOilPaint {
  public:
    CColorMixSmearTool();
    int16_t Activate() override;
    int16_t FirstPoint(mixer_pad& pad, const mixer_point& p, LongRect& r) override;
    void DepositPixel(mixer_pad& pad, uint32_t* pixel, float u, float v, float width, int32_t x, int32_t y,
                      float coverage) override;
    void PickUp(mixer_pad& pad, mixer_vec end_a, mixer_vec end_b) override;

    float smear_deposit_profile[kMixerBristles]{};
    float smear_pickup_profile[kMixerBristles]{};

  protected:
    bool LaysFirstDab() const override { return false; }
};

// The two readers of the pointer while a mixer press is followed: the mouse position local to the
// element's window (pressure and axes 0); 1 for a mouse sample. The first reads once, the next drains
// moves that come within 2 ticks.
int16_t read_first_mixer_point(palette_obj* element, mixer_point* out);
int16_t read_next_mixer_point(palette_obj* element, mixer_point* out);
