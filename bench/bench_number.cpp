// Speed of the number texts: every table cell goes through these on each
// recalculation, so they must stay far below the cost of the C library's
// printf/strtold.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "number/NumText.h"

namespace {

using veltora::Extended;

// Values as they come out of the load tables.
const Extended kTableValues[] = {0.5625, 3.36, 2.145, 10.725, 1.003};

std::vector<Extended> RandomDoubles() {
    std::mt19937_64 rng(1);
    std::vector<Extended> values(4096);
    for (auto& v : values) {
        double d;
        do {
            const std::uint64_t bits = rng();
            std::memcpy(&d, &bits, 8);
        } while (!(d == d) || d - d != 0 || d == 0);
        v = d;
    }
    return values;
}

std::vector<Extended> ExtendedResults() {
    std::mt19937_64 rng(2);
    std::vector<Extended> values(4096);
    for (auto& v : values) {
        const Extended h = static_cast<Extended>(rng() % 10000) / 1000;
        const Extended t = static_cast<Extended>(rng() % 1000) / 100;
        v = h * t * 1.1L + h / 3;
    }
    return values;
}

void RunFloatToStr(benchmark::State& state, const Extended* values, std::size_t count) {
    char out[veltora::kFloatToStrMaxLength];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltora::FloatToStr(values[i], out));
        benchmark::ClobberMemory();
        if (++i == count) i = 0;
    }
}

void BM_FloatToStr_TableValues(benchmark::State& state) { RunFloatToStr(state, kTableValues, std::size(kTableValues)); }
BENCHMARK(BM_FloatToStr_TableValues);

void BM_FloatToStr_RandomDoubles(benchmark::State& state) {
    static const auto values = RandomDoubles();
    RunFloatToStr(state, values.data(), values.size());
}
BENCHMARK(BM_FloatToStr_RandomDoubles);

void BM_FloatToStr_ExtendedResults(benchmark::State& state) {
    static const auto values = ExtendedResults();
    RunFloatToStr(state, values.data(), values.size());
}
BENCHMARK(BM_FloatToStr_ExtendedResults);

void BM_FloatToStr_String(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltora::FloatToStr(kTableValues[i]));
        if (++i == std::size(kTableValues)) i = 0;
    }
}
BENCHMARK(BM_FloatToStr_String);

// For scale: the C library's exact 18 digits alone (of the same values in long double).
void BM_Snprintf17Le_TableValues(benchmark::State& state) {
    char out[64];
    std::size_t i = 0;
    const long double values[] = {0.5625, 3.36, 2.145, 10.725, 1.003};
    static_assert(std::size(values) == std::size(kTableValues));
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%.17Le", values[i]));
        if (++i == std::size(kTableValues)) i = 0;
    }
}
BENCHMARK(BM_Snprintf17Le_TableValues);

const std::u16string_view kShortTexts16[] = {u"0.25", u"8.6", u"1.35", u"2.5", u"10.725"};
const std::string_view kShortTexts8[] = {"0.25", "8.6", "1.35", "2.5", "10.725"};

void BM_StrToFloat_ShortUtf16(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltora::StrToFloat(kShortTexts16[i]));
        if (++i == std::size(kShortTexts16)) i = 0;
    }
}
BENCHMARK(BM_StrToFloat_ShortUtf16);

void BM_StrToFloat_ShortUtf8(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltora::StrToFloat(kShortTexts8[i]));
        if (++i == std::size(kShortTexts8)) i = 0;
    }
}
BENCHMARK(BM_StrToFloat_ShortUtf8);

void BM_StrToFloat_LongText(benchmark::State& state) {  // goes to the C library
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltora::StrToFloat(u"1.2345678901234567890123"));
    }
}
BENCHMARK(BM_StrToFloat_LongText);

void BM_RoundTo(benchmark::State& state) {
    static const auto values = ExtendedResults();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltora::RoundTo(values[i], -2));
        if (++i == values.size()) i = 0;
    }
}
BENCHMARK(BM_RoundTo);

}  // namespace

BENCHMARK_MAIN();
