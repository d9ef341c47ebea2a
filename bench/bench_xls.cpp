// Excel export of the live loads table (6 x 7):
//   BM_XlsLiveLoadsInMemory  grid -> workbook model -> Workbook stream -> compound-file bytes
//   BM_XlsLiveLoadsToFile    the same, saved to a file on disk (write beside, rename over)
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true.
#include "grid/GridLook.h"
#include "grid/TextGrid.h"
#include "xls/GridExport.h"
#include "xls/Ole2File.h"
#include "xls/XlsWriter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

struct LiveLoads {
    veltora::TextGrid grid{6, 7};
    veltora::GridLook look;

    LiveLoads() {
        grid.setFixed(1, 1);
        const char* rows[7][6] = {
            {"Експлоатационни товари", "vn kN/m2", "yf", "v kN/m2", "yn", "v kN/m2"},
            {"Помещения в жил.сгради и хотели", "1.5", "1.30", "1.95", "1.1", "2.145"},
            {"Гаражи за леки автомобили", "2", "1.30", "2.6", "1.1", "2.86"},
            {"Стълбища,балкони,офиси", "3", "1.30", "3.9", "1.1", "4.29"},
            {"Помещения в сграда с места за зрители", "4", "1.30", "5.2", "1.1", "5.72"},
            {"Зали,салони,магазини", "5", "1.30", "6.5", "1.1", "7.15"},
            {"зони на струпване на хора,складове", "7.5", "1.30", "9.75", "1.1", "10.725"},
        };
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 6; ++c) grid.setCell(c, r, rows[r][c]);
        look.colWidths = {250, 70, 70, 70, 70, 70};
        look.rowHeight = 22;
        look.banded = true;
        look.alignment = [](int col, int row) -> veltora::CellAlignment {
            if (row == 0) return {veltora::HAlign::Center, veltora::VAlign::Center};
            if (col == 0) return {veltora::HAlign::Left, veltora::VAlign::Center};
            return {veltora::HAlign::Right, veltora::VAlign::Center};
        };
    }
};

void BM_XlsLiveLoadsInMemory(benchmark::State& state) {
    LiveLoads t;
    for (auto _ : state) {
        const auto stream = veltora::xls::workbookStream(veltora::xls::workbookFromGrid(t.grid, t.look));
        auto file = veltora::xls::compoundFile(veltora::xls::kWorkbookStreamName, stream);
        benchmark::DoNotOptimize(file.data());
    }
}
BENCHMARK(BM_XlsLiveLoadsInMemory)->Unit(benchmark::kMicrosecond);

void BM_XlsLiveLoadsToFile(benchmark::State& state) {
    LiveLoads t;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Товари.xls"));
    for (auto _ : state) veltora::xls::exportGridToXls(t.grid, t.look, path);
}
BENCHMARK(BM_XlsLiveLoadsToFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
