#pragma once
// Colour variation: a colour varied at random by hue, saturation and lightness, by red, green and blue, or
// replaced by a random pick from a table of colours or from a gradient ramp. The random numbers come from
// a kit generator, so a sequence of variations repeats from the generator's seed.
#include <cstdint>

class CRandom;
class GradientRamp;

enum ColorJitterMode : int32_t {
    kJitterHsl = 1,   // amounts vary hue, saturation, lightness
    kJitterRgb = 2,   // amounts vary red, green, blue
    kJitterTable = 3, // a colour of the table
    kJitterRamp = 4,  // a colour of the ramp
};

class ColorJitter {
  public:
    // Amounts in 0 .. 1 units; the generator is the caller's. No colours, no ramp.
    ColorJitter(int32_t mode, float amount1, float amount2, float amount3, CRandom* random);
    ~ColorJitter();
    ColorJitter(const ColorJitter&) = delete;
    ColorJitter& operator=(const ColorJitter&) = delete;

    // A copy of count colours replaces the table; when memory is short there is no table and the count is
    // 0.
    void SetColors(int32_t count, const uint32_t* new_colors);
    void FreeColors();
    // The varied colour. Each component whose amount is above 0 draws one number and moves by up to its
    // amount either way; modes 1 and 2 keep the input's top byte and return it unchanged when no amount is
    // above 0; modes 3 and 4 draw one number and return the picked colour as it is (unchanged without a
    // table or ramp); other modes change nothing.
    void Apply(uint32_t color, uint32_t& out);

    // Fields in the order other code relies on.
    int32_t mode;
    float amounts[3];
    float one_256th = 1.0f / 256;
    float one_255th = 1.0f / 255;
    float f256 = 256;
    float f255 = 255;
    CRandom* random;            // not owned
    uint32_t* colors = nullptr; // kit block, owned
    int32_t color_count = 0;
    GradientRamp* ramp = nullptr; // not owned

  private:
    float Draw();                                 // the next random value in 0 .. 1
    float Jitter(float value, int32_t component); // value plus its jitter, when its amount is above 0
};
