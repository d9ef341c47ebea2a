// The main() of the benchmarks that draw windows: a Qt application (offscreen
// unless a platform is set) with the program's fonts, then Google Benchmark,
// then the ratios the program declared (Ratios.h).
#include "Ratios.h"
#include "window/Fonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace veltora::bench {

std::vector<Ratio>& ratios() {
    static std::vector<Ratio> declared;
    return declared;
}

namespace {

// The console's report, keeping each benchmark's time (its mean, when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean") continue;
            times_[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    void printRatios() const {
        for (const Ratio& r : ratios()) {
            const auto a = times_.find(r.numerator), b = times_.find(r.denominator);
            if (a != times_.end() && b != times_.end() && b->second > 0)
                std::printf("%s = %.3f\n", r.label, a->second / b->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace
}  // namespace veltora::bench

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    veltora::ui::installFonts();
    benchmark::Initialize(&argc, argv);
    veltora::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
