#pragma once
// A transform given by its parts: flips, scales, skew, uniform scale, angle and translation (plain units,
// not 16.16). FixedMatrix::FromParams and FixedMatrix::ToParams turn it into a matrix and back.
#include <cstdint>

struct TransformParams {
    uint8_t flip_horizontal;
    uint8_t flip_vertical;
    double scale_x, scale_y, skew, uniform_scale, angle, tx, ty; // angle in radians

    void Set(uint8_t flip_h, uint8_t flip_v, double sx, double sy, double k, double s, double theta, double x,
             double y);
    // Scales 1, skew, angle and translation 0, no flips.
    void SetIdentity();
    // No flip, both scales exactly 1 and no skew: only rotation, uniform scale and translation remain.
    bool IsSimilarity() const;
    // A similarity whose uniform scale is exactly 1 and angle exactly 0.
    bool IsTranslation() const;
    // With S the uniform scale, t the angle, sx, sy the scales and k the skew, after negating x and y for
    // their flips: x' = S cos t sx x + S sy (sin t + k cos t) y + tx,
    //             y' = -S sin t sx x + S sy (cos t - k sin t) y + ty.
    void MapPoint(double& x, double& y) const;
    // The same without the translation.
    void MapVector(double& x, double& y) const;
};
