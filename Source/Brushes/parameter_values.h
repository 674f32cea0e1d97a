#pragma once
// Typed values behind one interface, for the brush lab's randomizer and transposer, which copy, add,
// subtract, scale and compare the settings of a variant without knowing their types; and the two dab-type
// families that the brush controls follow.
#include <cstdint>

#include "Brushes/brush_variant.h"

class EnumeratorValue {
  public:
    virtual ~EnumeratorValue() = default;
    // A new value of the same type and value; null when memory is short.
    virtual EnumeratorValue* Clone() const = 0;
    // Other values of another type are ignored.
    virtual void Add(const EnumeratorValue& other) = 0;
    virtual void Subtract(const EnumeratorValue& other) = 0;
    virtual void Scale(float factor) = 0;
    virtual bool Less(const EnumeratorValue& other) const = 0;
};

// One value of T: 16-bit integer, bool, 32-bit integer or float (the types instantiated in the source).
template <typename T> class EnumeratorCValue final : public EnumeratorValue {
  public:
    explicit EnumeratorCValue(T value) : value_(value) {}
    EnumeratorValue* Clone() const override;
    void Add(const EnumeratorValue& other) override;
    void Subtract(const EnumeratorValue& other) override;
    void Scale(float factor) override;
    bool Less(const EnumeratorValue& other) const override;
    T value() const { return value_; }

  private:
    T value_;
};
extern template class EnumeratorCValue<int16_t>;
extern template class EnumeratorCValue<bool>;
extern template class EnumeratorCValue<int32_t>;
extern template class EnumeratorCValue<float>;

// Null when memory is short.
EnumeratorValue* make_short_value(int16_t value);
EnumeratorValue* make_bool_value(bool value);
EnumeratorValue* make_long_value(int32_t value);
EnumeratorValue* make_float_value(float value);

// Owns at most one value; copies clone it.
class EnumeratorValueHandle {
  public:
    EnumeratorValueHandle() = default;
    explicit EnumeratorValueHandle(EnumeratorValue* value) : value_(value) {}
    EnumeratorValueHandle(const EnumeratorValueHandle& other);
    EnumeratorValueHandle& operator=(const EnumeratorValueHandle& other);
    ~EnumeratorValueHandle();
    // Deletes the value held and takes this one.
    void reset(EnumeratorValue* value);
    EnumeratorValue* get() const { return value_; }
    bool empty() const { return value_ == nullptr; }

  private:
    EnumeratorValue* value_ = nullptr;
};

EnumeratorValueHandle copy_of(const EnumeratorValueHandle& h);
// A clone of the left value with the right one added, subtracted, or scaled; empty when either is empty.
EnumeratorValueHandle plus(const EnumeratorValueHandle& a, const EnumeratorValueHandle& b);
EnumeratorValueHandle minus(const EnumeratorValueHandle& a, const EnumeratorValueHandle& b);
EnumeratorValueHandle scaled(const EnumeratorValueHandle& a, float factor);
// False when either is empty.
bool less(const EnumeratorValueHandle& a, const EnumeratorValueHandle& b);
bool equal(const EnumeratorValueHandle& a, const EnumeratorValueHandle& b);
bool not_equal(const EnumeratorValueHandle& a, const EnumeratorValueHandle& b);
bool not_less(const EnumeratorValueHandle& a, const EnumeratorValueHandle& b);

// The brush lab's randomizer and transposer see the settings of a variant as numbered parameters through
// this front; each call forwards to the brush lab's list of parameters.
class VariantParameterEnumerator {
  public:
    explicit VariantParameterEnumerator(BrushVariant& variant) : variant_(variant) {}
    int parameter_count() const;
    // False (out left as it was) for an index out of range.
    bool get_parameter_value(int index, EnumeratorValueHandle* out) const;
    // False, nothing changed, for an index out of range, an empty handle or a value of another type; a
    // value outside the parameter's range is brought into it.
    bool set_parameter_value(int index, const EnumeratorValueHandle& value);
    bool get_parameter_range(int index, EnumeratorValueHandle* minimum, EnumeratorValueHandle* maximum) const;
    // Whether the setting means something for the variant (the grain only where the variant uses grain).
    bool parameter_applies(int index) const;
    // Whether a change of the setting builds the dab again.
    bool parameter_flag(int index) const;
    void finish() {}

  private:
    BrushVariant& variant_;
};

// Dab types 7 to 11, 17 and 22.
bool variant_is_airbrush_family(const BrushVariant& variant);
// Dab types 4 to 7, 13 to 16 and 18 to 21.
bool variant_is_bristle_family(const BrushVariant& variant);
