// Word export against the PDF of the same tables, in the same run:
//   BM_DocxWallTable   the wall table (14 x 45, three heading rows) -> .docx bytes
//   BM_PdfWallTable    the same table -> PDF bytes (print::tablePdf)
//   BM_DocxReport10    a записка of 10 tables (the wall table four times, the slab
//                      window's two tables three times each) -> one .docx
//   BM_PdfReport10     the same 10 tables -> 10 PDFs
// After the runs, each .docx time as a share of its PDF's ("docx / pdf").
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true.
#include "Ratios.h"
#include "output/TablePrint.h"
#include "report/Docx.h"
#include "slabs/SlabTables.h"
#include "walls/WallLoads.h"
#include "window/Fonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using veltora::GridLook;
using veltora::TableInputs;
using veltora::TextGrid;

const QDate kDate(2026, 12, 13);

// A window's table: its grid, look, titles and inputs.
struct Table {
    std::unique_ptr<TextGrid> grid;
    GridLook look;
    QString windowTitle, tableTitle;
    TableInputs inputs;

    veltora::print::PrintedTable printed() const { return {grid.get(), &look, windowTitle, tableTitle, inputs}; }
    veltora::report::TableSnapshot snapshot() const {
        return veltora::report::TableSnapshot::of(*grid, look, windowTitle, tableTitle, inputs);
    }
};

Table wall() {
    Table t{std::make_unique<TextGrid>(veltora::wall::kColumns, veltora::wall::kRows), veltora::wall::look(),
            QStringLiteral("Велтора v.2.6"), QStringLiteral("Тегло на стени"),
            veltora::wall::inputsOf({"20", "0.020", "0.25", "6.6", "0.25"})};
    t.grid->setFixed(1, 3);
    veltora::wall::fillTable(*t.grid);
    return t;
}

Table slab(bool live) {
    const int rows = live ? veltora::slab::kLiveRows : veltora::slab::kPermanentRows;
    Table t{std::make_unique<TextGrid>(veltora::slab::kColumns, rows),
            veltora::slab::look(),
            QStringLiteral("Плочи"),
            live ? QStringLiteral("Полезни товари") : QStringLiteral("Постоянни товари"),
            {}};
    t.grid->setFixed(1, 1);
    live ? veltora::slab::fillLive(*t.grid) : veltora::slab::fillPermanent(*t.grid);
    return t;
}

std::vector<Table> tenTables() {
    std::vector<Table> out;
    for (int i = 0; i < 4; ++i) out.push_back(wall());
    for (int i = 0; i < 3; ++i) out.push_back(slab(false));
    for (int i = 0; i < 3; ++i) out.push_back(slab(true));
    return out;
}

void BM_DocxWallTable(benchmark::State& state) {
    const veltora::report::TableSnapshot s = wall().snapshot();
    for (auto _ : state) {
        QByteArray docx = veltora::report::tableDocx(s, kDate);
        benchmark::DoNotOptimize(docx.data());
    }
}
BENCHMARK(BM_DocxWallTable)->Unit(benchmark::kMillisecond);

void BM_PdfWallTable(benchmark::State& state) {
    const Table t = wall();
    for (auto _ : state) {
        QByteArray pdf = veltora::print::tablePdf(t.printed(), kDate);
        benchmark::DoNotOptimize(pdf.data());
    }
}
BENCHMARK(BM_PdfWallTable)->Unit(benchmark::kMillisecond);

void BM_DocxReport10(benchmark::State& state) {
    veltora::report::Report report;
    for (const Table& t : tenTables()) report.add(t.snapshot());
    for (auto _ : state) {
        QByteArray docx = veltora::report::reportDocx(report, kDate);
        benchmark::DoNotOptimize(docx.data());
    }
}
BENCHMARK(BM_DocxReport10)->Unit(benchmark::kMillisecond);

void BM_PdfReport10(benchmark::State& state) {
    const std::vector<Table> tables = tenTables();
    for (auto _ : state)
        for (const Table& t : tables) {
            QByteArray pdf = veltora::print::tablePdf(t.printed(), kDate);
            benchmark::DoNotOptimize(pdf.data());
        }
}
BENCHMARK(BM_PdfReport10)->Unit(benchmark::kMillisecond);

VELTORA_BENCH_RATIO("WallTable  docx / pdf", "BM_DocxWallTable", "BM_PdfWallTable");
VELTORA_BENCH_RATIO("Report10   docx / pdf", "BM_DocxReport10", "BM_PdfReport10");

}  // namespace
