// The load combinations on a keystroke:
//   BM_CombineRoof       combine() alone for a roof: Gk 1.10, snow 1.02 (site up to
//                        1000 m), wind 0.6, imposed category H 0.4, recommended
//                        factors; 6.10 (arg 0) and 6.10a/6.10b (arg 1)
//   BM_KeystrokeGk       a keystroke in the Gk field of the window as the slab window
//                        opens it: the text change recomputes the table, its change
//                        notification, and the table painted as the window shows it
//   BM_KeystrokePlainQt  the yardstick in the same run: a QLineEdit whose change
//                        writes the same texts into a QTableWidget of the same size,
//                        painted the same way, with no arithmetic at all
// After the runs, the keystroke's time as a multiple of the yardstick's.
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true.
#include "Ratios.h"
#include "combinations/CombinationTable.h"
#include "forms/combinations/CombinationsForm.h"
#include "forms/slabs/Plocha.h"
#include "window/Fonts.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

namespace comb = veltora::combinations;

void BM_CombineRoof(benchmark::State& state) {
    comb::Actions roof;
    roof.permanent = {{QStringLiteral("Покрив"), QStringLiteral("1.10")}};
    roof.variable = {{QStringLiteral("Сняг"), QStringLiteral("1.02"), comb::Kind::SnowUpTo},
                     {QStringLiteral("Вятър"), QStringLiteral("0.6"), comb::Kind::Wind},
                     {QStringLiteral("Покрив, категория H"), QStringLiteral("0.4"), comb::Kind::ImposedH}};
    const comb::FactorSet factors = comb::FactorSet::recommended();
    const comb::Method method = state.range(0) == 0 ? comb::Method::Eq610 : comb::Method::Eq610ab;
    for (auto _ : state) {
        comb::Result r = comb::combine(roof, factors, method);
        benchmark::DoNotOptimize(r.rows.data());
    }
    const comb::Result r = comb::combine(roof, factors, method);
    if (r.rows.empty()) state.SkipWithError("no combination");
    state.counters["rows"] = static_cast<double>(r.rows.size());
}
BENCHMARK(BM_CombineRoof)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The two Gk texts a keystroke moves between, and the results table's texts
// for each (read from the window, for the yardstick).
const QString kGk[2] = {QStringLiteral("1.52"), QStringLiteral("1.53")};

void BM_KeystrokeGk(benchmark::State& state) {
    TForm2 slab;
    slab.FormCreate();
    TCombinationsForm* form = slab.combinationsFor(1);
    form->show();
    QApplication::processEvents();
    QLineEdit* field = form->permanentRows.front().value;
    veltora::GridView* table = form->StringGrid1;
    QImage image(table->size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        field->setText(kGk[i++ & 1]);  // fires the field's change, as a keystroke does
        table->grid()->flushChanges();
        QPainter p(&image);
        table->render(&p);
    }
    if (form->result().rows.empty()) state.SkipWithError("the table is empty");
    form->hide();
}
BENCHMARK(BM_KeystrokeGk)->Unit(benchmark::kMillisecond);

// The window's texts for both Gk values: cells[k][row][col].
std::array<std::vector<QStringList>, 2> windowTexts() {
    TForm2 slab;
    slab.FormCreate();
    TCombinationsForm* form = slab.combinationsFor(1);
    std::array<std::vector<QStringList>, 2> out;
    for (int k = 0; k < 2; ++k) {
        form->permanentRows.front().value->setText(kGk[k]);
        const veltora::TextGrid& g = form->cells();
        for (int r = 0; r < g.rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g.columns(); ++c) row << g.cell(c, r);
            out[static_cast<std::size_t>(k)].push_back(row);
        }
    }
    return out;
}

void BM_KeystrokePlainQt(benchmark::State& state) {
    const std::array<std::vector<QStringList>, 2> texts = windowTexts();
    const std::vector<QStringList>& first = texts[0];
    QWidget window;
    window.resize(940, 658);
    auto* field = new QLineEdit(&window);
    field->setGeometry(243, 61, 64, 21);
    auto* table = new QTableWidget(static_cast<int>(first.size()) - 1, static_cast<int>(first.front().size()), &window);
    table->setGeometry(8, 436, 924, 170);
    table->setFont(veltora::ui::tahoma(11));
    table->setHorizontalHeaderLabels(first.front());
    table->verticalHeader()->hide();
    const veltora::GridLook look = comb::resultsLook();
    for (int c = 0; c < table->columnCount(); ++c) table->setColumnWidth(c, look.colWidth(c));
    for (int r = 1; r < static_cast<int>(first.size()); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            table->setItem(r - 1, c, new QTableWidgetItem(first[static_cast<std::size_t>(r)][c]));
    QObject::connect(field, &QLineEdit::textChanged, table, [&texts, field, table] {
        const std::vector<QStringList>& rows = texts[field->text() == kGk[1] ? 1 : 0];
        for (int r = 1; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                table->item(r - 1, c)->setText(rows[static_cast<std::size_t>(r)][c]);
    });
    window.show();
    QApplication::processEvents();
    QImage image(table->size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        field->setText(kGk[i++ & 1]);
        QPainter p(&image);
        table->render(&p);
    }
    window.hide();
}
BENCHMARK(BM_KeystrokePlainQt)->Unit(benchmark::kMillisecond);

VELTORA_BENCH_RATIO("keystroke / plain Qt", "BM_KeystrokeGk", "BM_KeystrokePlainQt");

}  // namespace
