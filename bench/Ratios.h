// A ratio of two benchmarks' times measured in the same run, which the shared
// main() (WidgetsBenchMain.cpp) prints after the runs, e.g.
//
//   VELTORA_BENCH_RATIO("keystroke / plain Qt", "BM_KeystrokeGk", "BM_KeystrokePlainQt");
//     -> "keystroke / plain Qt = 0.745"
//
// Each benchmark's time is its mean when the runs are repeated.
#pragma once

#include <vector>

namespace veltora::bench {

struct Ratio {
    const char* label;
    const char* numerator;  // benchmark names
    const char* denominator;
};

// The ratios a program has declared, in the order declared.
std::vector<Ratio>& ratios();
inline bool declareRatio(Ratio r) {
    ratios().push_back(r);
    return true;
}

}  // namespace veltora::bench

#define VELTORA_BENCH_RATIO_NAME2(line) veltoraBenchRatio##line
#define VELTORA_BENCH_RATIO_NAME(line) VELTORA_BENCH_RATIO_NAME2(line)
#define VELTORA_BENCH_RATIO(label, numerator, denominator)                  \
    [[maybe_unused]] static const bool VELTORA_BENCH_RATIO_NAME(__LINE__) = \
        veltora::bench::declareRatio({label, numerator, denominator})
