/*
 * Does arithmetic and ordering on settings whose type is known just at run time. A handle owns one
 * heap value; plus, minus and scaled clone the left operand, then call the clone's virtual method,
 * which casts the other side to its own type and uses the helper for that type. The enumerator's
 * methods pass an index to the brush lab's parameter functions, with a small struct naming the
 * outputs wanted. A refused allocation shows up as an empty handle, so results need an empty test
 * before use.
 */
#include "Brushes/parameter_values.h"

#include <new>

#include "BrushLab/variant_parameters.h"

namespace {

// Arithmetic in extended precision, stored back in the type.
template <typename T> T scaled_value(T a, float x) {
    // Adding 0.5 before the cut to a whole number rounds a positive product: 5 by 0.5 is 2.5,
    // becomes 3.0 and is stored as 3.
    return static_cast<T>(static_cast<long long>(static_cast<long double>(a) * x + 0.5L));
}
// Leaves out the 0.5, which would shift a fraction: 1.5 by 0.5 stays 0.75.
template <> float scaled_value<float>(float a, float x) {
    return static_cast<float>(static_cast<long double>(a) * x);
}
template <> bool scaled_value<bool>(bool a, float x) {
    // True survives a factor of 0.5 (0.5 + 0.5 gives 1) and turns false at 0.25 (0.75 is cut to
    // 0).
    return static_cast<long long>(static_cast<long double>(a ? 1 : 0) * x + 0.5L) != 0;
}

template <typename T> T sum(T a, T b) {
    return static_cast<T>(static_cast<long double>(a) + static_cast<long double>(b));
}
template <> bool sum<bool>(bool a, bool b) {
    return a || b;
}
template <typename T> T difference(T a, T b) {
    return static_cast<T>(static_cast<long double>(a) - static_cast<long double>(b));
}
template <> bool difference<bool>(bool a, bool b) {
    return a != b;
}
template <typename T> bool less_than(T a, T b) {
    return a < b;
}
template <> bool less_than<bool>(bool a, bool b) {
    return !a && b;
}
template <> bool less_than<float>(float a, float b) {
    // Unlike a < b, this is true when either side is NaN, so equal() is false for a NaN, even
    // against itself.
    return !(a >= b);
}

} // namespace

template <typename T> EnumeratorValue* EnumeratorCValue<T>::Clone() const {
    return new (std::nothrow) EnumeratorCValue<T>(value_);
}
template <typename T> void EnumeratorCValue<T>::Add(const EnumeratorValue& other) {
    // The pointer cast gives null for a value of another T, which skips the sum.
    if (const auto* o = dynamic_cast<const EnumeratorCValue<T>*>(&other)) value_ = sum(value_, o->value_);
}
template <typename T> void EnumeratorCValue<T>::Subtract(const EnumeratorValue& other) {
    if (const auto* o = dynamic_cast<const EnumeratorCValue<T>*>(&other))
        value_ = difference(value_, o->value_);
}
template <typename T> void EnumeratorCValue<T>::Scale(float factor) {
    value_ = scaled_value(value_, factor);
}
template <typename T> bool EnumeratorCValue<T>::Less(const EnumeratorValue& other) const {
    const auto* o = dynamic_cast<const EnumeratorCValue<T>*>(&other);
    return o && less_than(value_, o->value_);
}

// The method bodies are visible just in this source and the header declares these four extern; a
// further type needs its own line here, or the link fails.
template class EnumeratorCValue<int16_t>;
template class EnumeratorCValue<bool>;
template class EnumeratorCValue<int32_t>;
template class EnumeratorCValue<float>;

EnumeratorValue* make_short_value(int16_t value) {
    return new (std::nothrow) EnumeratorCValue<int16_t>(value);
}
EnumeratorValue* make_bool_value(bool value) {
    return new (std::nothrow) EnumeratorCValue<bool>(value);
}
EnumeratorValue* make_long_value(int32_t value) {
    return new (std::nothrow) EnumeratorCValue<int32_t>(value);
}
EnumeratorValue* make_float_value(float value) {
    return new (std::nothrow) EnumeratorCValue<float>(value);
}

// If the clone is refused, the copy is empty though its source is not.
EnumeratorValueHandle::EnumeratorValueHandle(const EnumeratorValueHandle& other)
    : value_(other.value_ ? other.value_->Clone() : nullptr) {}

EnumeratorValueHandle& EnumeratorValueHandle::operator=(const EnumeratorValueHandle& other) {
    if (this == &other) return *this;
    // The self test above keeps this from deleting the value about to be cloned. The old value
    // goes first, so a refused clone leaves the handle empty.
    delete value_;
    value_ = other.value_ ? other.value_->Clone() : nullptr;
    return *this;
}

EnumeratorValueHandle::~EnumeratorValueHandle() {
    delete value_;
}

void EnumeratorValueHandle::reset(EnumeratorValue* value) {
    // Handing back the pointer already held must not delete it. The handle deletes what it holds,
    // so a pointer may belong to one handle at a time.
    if (value == value_) return;
    delete value_;
    value_ = value;
}

EnumeratorValueHandle copy_of(const EnumeratorValueHandle& h) {
    return EnumeratorValueHandle(h);
}

EnumeratorValueHandle plus(const EnumeratorValueHandle& a, const EnumeratorValueHandle& b) {
    if (a.empty() || b.empty()) return {};
    EnumeratorValueHandle out(a);
    // A second test, since the clone can be refused even when a holds a value.
    if (out.get()) out.get()->Add(*b.get());
    return out;
}

EnumeratorValueHandle minus(const EnumeratorValueHandle& a, const EnumeratorValueHandle& b) {
    if (a.empty() || b.empty()) return {};
    EnumeratorValueHandle out(a);
    if (out.get()) out.get()->Subtract(*b.get());
    return out;
}

EnumeratorValueHandle scaled(const EnumeratorValueHandle& a, float factor) {
    if (a.empty()) return {};
    EnumeratorValueHandle out(a);
    if (out.get()) out.get()->Scale(factor);
    return out;
}

bool less(const EnumeratorValueHandle& a, const EnumeratorValueHandle& b) {
    return !a.empty() && !b.empty() && a.get()->Less(*b.get());
}
bool equal(const EnumeratorValueHandle& a, const EnumeratorValueHandle& b) {
    // Equality comes from ordering: neither value is below the other.
    return !a.empty() && !b.empty() && !a.get()->Less(*b.get()) && !b.get()->Less(*a.get());
}
bool not_equal(const EnumeratorValueHandle& a, const EnumeratorValueHandle& b) {
    // Being a negation, this is true when either handle is empty; the same goes for not_less.
    return !equal(a, b);
}
bool not_less(const EnumeratorValueHandle& a, const EnumeratorValueHandle& b) {
    return !less(a, b);
}

bool variant_is_airbrush_family(const BrushVariant& variant) {
    const int32_t t = variant.dab_type;
    return (t >= 7 && t <= 11) || t == 17 || t == 22;
}

bool variant_is_bristle_family(const BrushVariant& variant) {
    const int32_t t = variant.dab_type;
    // Type 7 passes this test and the airbrush one, so the two families overlap.
    return (t >= 4 && t <= 7) || (t >= 13 && t <= 16) || (t >= 18 && t <= 21);
}

int VariantParameterEnumerator::parameter_count() const {
    return kVariantParameterCount;
}

bool VariantParameterEnumerator::get_parameter_value(int index, EnumeratorValueHandle* out) const {
    variant_parameter_outputs o;
    o.value = out;
    return out && enumerate_variant_parameter(variant_, index, o);
}

bool VariantParameterEnumerator::set_parameter_value(int index, const EnumeratorValueHandle& value) {
    // The empty test has to come first, as the handle is dereferenced right after it.
    return !value.empty() && store_variant_parameter(variant_, index, *value.get());
}

bool VariantParameterEnumerator::get_parameter_range(int index, EnumeratorValueHandle* minimum,
                                                     EnumeratorValueHandle* maximum) const {
    variant_parameter_outputs o;
    o.minimum = minimum;
    o.maximum = maximum;
    return enumerate_variant_parameter(variant_, index, o);
}

bool VariantParameterEnumerator::parameter_applies(int index) const {
    bool applies = false;
    variant_parameter_outputs o;
    o.applies = &applies;
    // The call's own result is joined in, so a refused index answers false.
    return enumerate_variant_parameter(variant_, index, o) && applies;
}

bool VariantParameterEnumerator::parameter_flag(int index) const {
    bool flag = false;
    variant_parameter_outputs o;
    o.rebuilds = &flag;
    return enumerate_variant_parameter(variant_, index, o) && flag;
}
