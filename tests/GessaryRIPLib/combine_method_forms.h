// The row forms of one combine method, gathered by template for the method rows test. Each group of
// methods is instantiated in a file of its own, so that the heavy instantiations compile side by side.
#pragma once

#include <type_traits>
#include <vector>

#include "GessaryRIPLib/combine_color_model_targets.h"
#include "GessaryRIPLib/combine_method_rows.h"
#include "GessaryRIPLib/combine_per_channel_targets.h"
#include "combine_reference.h"

namespace method_forms {

using namespace combine_ref;

using row_form = void (*)(uint32_t*, const uint32_t*, int, uint32_t, DitherRing&);

struct form {
    const char* name;
    row_form run;
};

// Every form of one weight and target rule that this processor can run.
template <class W, class T> std::vector<form> forms_of() {
    std::vector<form> forms{{"scalar", normal_rows::scalar_row<W, T>}};
#if GESSARY_RIP_SSE2
    forms.push_back({"four lanes", normal_rows::vector_row<W, T>});
#endif
#if GESSARY_RIP_AVX2
    if (normal_rows::avx2_available()) forms.push_back({"eight lanes", normal_rows::vector_row8<W, T>});
#endif
#if GESSARY_RIP_AVX512
    if (normal_rows::avx512_available()) forms.push_back({"sixteen lanes", normal_rows::vector_row16<W, T>});
#endif
    return forms;
}

struct variant_forms {
    V variant;
    std::vector<form> forms;
};

struct method {
    const char* name;
    int number;
    std::vector<variant_forms> variants;
};

// The library's variants and the reference's, in the same order.
template <Variant LV> constexpr V ref_variant() {
    return static_cast<V>(static_cast<int>(LV));
}

// Saturation skips a grey source in every variant but invmask_inv, as the library's table does.
template <class T, bool kSkipGrey, Variant LV>
using target_for = std::conditional_t<kSkipGrey && LV != Variant::invmask_inv,
                                      color_model_targets::SkippingGreySource<T>, T>;

template <class T, bool kSkipGrey, Variant LV> variant_forms forms_for_variant() {
    return {ref_variant<LV>(),
            forms_of<typename method_rows::WeightRule<LV>::type, target_for<T, kSkipGrey, LV>>()};
}

template <class T, bool kSkipGrey = false> method method_of(const char* name, int number) {
    return {name,
            number,
            {
                forms_for_variant<T, kSkipGrey, Variant::mask_flat>(),
                forms_for_variant<T, kSkipGrey, Variant::mask_norm>(),
                forms_for_variant<T, kSkipGrey, Variant::mask_inv>(),
                forms_for_variant<T, kSkipGrey, Variant::invmask_flat>(),
                forms_for_variant<T, kSkipGrey, Variant::invmask_norm>(),
                forms_for_variant<T, kSkipGrey, Variant::invmask_inv>(),
                forms_for_variant<T, kSkipGrey, Variant::nomask_flat>(),
                forms_for_variant<T, kSkipGrey, Variant::nomask_norm>(),
                forms_for_variant<T, kSkipGrey, Variant::nomask_inv>(),
            }};
}

std::vector<method> per_channel_methods_a();
std::vector<method> per_channel_methods_b();
std::vector<method> colour_model_methods_a();
std::vector<method> colour_model_methods_b();

} // namespace method_forms
