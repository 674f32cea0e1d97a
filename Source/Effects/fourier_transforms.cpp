#include "Effects/fourier_transforms.h"

#include <fftw3.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>

#include "Controls/alerts.h"
#include "Controls/progress_display.h"

namespace {

static_assert(sizeof(complex_float) == sizeof(fftwf_complex), "elements are FFTW's complex numbers");

constexpr int16_t kInverseFftTitle = 400, kForwardFftTitle = 399;

// A kept plan answers every array of its alignment; FFTW's SIMD codelets need the alignment the plan
// was made for, so an array of another one gets a plan of its own.
struct fft_plan_key {
    int32_t n;
    int rank;
    int sign;
    int alignment;
    bool operator<(const fft_plan_key& o) const {
        return std::tie(n, rank, sign, alignment) < std::tie(o.n, o.rank, o.sign, o.alignment);
    }
};

// The plans, destroyed with FFTW's own planner state when the program ends.
struct fft_plan_store {
    std::map<fft_plan_key, fftwf_plan> plans;
    ~fft_plan_store() {
        for (auto& [key, plan] : plans)
            fftwf_destroy_plan(plan);
        fftwf_cleanup();
    }
};

std::map<fft_plan_key, fftwf_plan>& kept_fft_plans() {
    static fft_plan_store store;
    return store.plans;
}

// The plan of the run_fft, made on a scratch array of the elements' alignment (planning may write
// the array it is given); null when FFTW or memory refuse.
fftwf_plan fft_plan_for(int rank, int32_t n, int16_t direction, const complex_float* elements) {
    const int alignment = fftwf_alignment_of(reinterpret_cast<float*>(const_cast<complex_float*>(elements)));
    const int sign = direction == 0 ? FFTW_BACKWARD : FFTW_FORWARD;
    const fft_plan_key key{n, rank, sign, alignment};
    auto& plans = kept_fft_plans();
    if (auto found = plans.find(key); found != plans.end()) return found->second;
    const size_t count = rank == 2 ? size_t(n) * size_t(n) : size_t(n);
    // One element more than the run_fft needs, so that the scratch can start at the same offset from
    // FFTW's alignment as the elements do.
    auto* block = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * (count + 1)));
    if (block == nullptr) return nullptr;
    fftwf_complex* scratch = block;
    if (alignment != 0)
        scratch = reinterpret_cast<fftwf_complex*>(reinterpret_cast<char*>(block) + alignment);
    const unsigned flags = FFTW_ESTIMATE | (alignment != 0 ? FFTW_UNALIGNED : 0u);
    fftwf_plan plan = rank == 2 ? fftwf_plan_dft_2d(n, n, scratch, scratch, sign, flags)
                                : fftwf_plan_dft_1d(n, scratch, scratch, sign, flags);
    fftwf_free(block);
    if (plan != nullptr) plans.emplace(key, plan);
    return plan;
}

void scale_transformed(complex_float* elements, size_t count, float by) {
    float* v = &elements[0].re;
    for (size_t i = 0; i < count * 2; ++i)
        v[i] *= by;
}

bool run_fft(int rank, complex_float* elements, int32_t n, int16_t direction) {
    if (elements == nullptr || n <= 0) return false;
    fftwf_plan plan = fft_plan_for(rank, n, direction, elements);
    if (plan == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    auto* data = reinterpret_cast<fftwf_complex*>(elements);
    fftwf_execute_dft(plan, data, data);
    const size_t count = rank == 2 ? size_t(n) * size_t(n) : size_t(n);
    // 1/sqrt(N) along each axis: 1/N in all for the grid.
    scale_transformed(elements, count,
                      rank == 2 ? float(1.0 / double(n)) : float(1.0 / std::sqrt(double(n))));
    return true;
}

} // namespace

bool fft_2d(complex_float* grid, int32_t n, int16_t direction, bool quiet) {
    if (quiet) return run_fft(2, grid, n, direction);
    // The run_fft is one call: the bar shows it begun and done. A stop asked meanwhile is latched, for
    // the generator to see.
    scoped_progress progress(direction != 0 ? kForwardFftTitle : kInverseFftTitle);
    (void)set_progress(0, true);
    const bool done = run_fft(2, grid, n, direction);
    (void)set_progress(0xFFFF, true);
    return done;
}

bool fft_1d(complex_float* elements, int32_t n, int16_t direction) {
    return run_fft(1, elements, n, direction);
}
