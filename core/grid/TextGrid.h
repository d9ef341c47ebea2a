// The text-cell grid: every table of the program is one of these.
//
// Cells are addressed [column, row], both from 0, fixed (heading) cells included.
// The grid holds texts only; numbers live as their FloatToStr text.
//
//   TextGrid g(14, 45);           g.setFixed(1, 3);
//   g.cell(5, 5)                  -> ""            (a cell never written reads empty)
//   g.mergeCells(1, 0, 2, 1);     g.setCell(2, 0, "Тухла 1-ка");
//   g.cell(1, 0), g.cell(2, 0)    -> "Тухла 1-ка"  (any cell of a merged range is its first cell)
//   g.setCell(20, 3, "x");        g.cell(20, 3) -> "x", columns() still 14 (kept, not shown)
//   g.setNumber(1, 3, 5.3);       g.cell(1, 3) -> "5.3";  g.number(1, 3) -> 5.3L
//   g.setCell(1, 3, "abc");       g.number(1, 3) throws ConvertError
//                                 "'abc' is not a valid floating point value"
//
// Writes reach the views as one change: a run of setCell() calls marks a dirty
// rectangle, and one dataChanged() covering it is emitted when control returns
// to the event loop (or at flushChanges()).
#pragma once

#include "number/QtNumText.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <string_view>
#include <vector>

namespace veltora {

struct CellSpan {
    int col = 0, row = 0, cols = 1, rows = 1;
    bool contains(int c, int r) const { return c >= col && c < col + cols && r >= row && r < row + rows; }
};

class TextGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    TextGrid(int columns, int rows, QObject* parent = nullptr);

    int columns() const { return columns_; }
    int rows() const { return rows_; }

    void setFixed(int fixedCols, int fixedRows);
    int fixedCols() const { return fixedCols_; }
    int fixedRows() const { return fixedRows_; }
    bool isFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }

    // Texts.
    const QString& cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    void setCell(int col, int row, const char* utf8Text) { setCell(col, row, QString::fromUtf8(utf8Text)); }
    void clearCells();  // every cell empty, fixed cells and texts outside the counts included
    // A table whose rows follow its data: rows below the new count go (with
    // their texts and the merges that reach them), new rows are empty.
    //   TextGrid g(4, 2);  g.setCell(0, 1, "a");  g.setRowCount(5);  g.cell(0, 1) -> "a", g.rows() -> 5
    void setRowCount(int rows);

    // Numbers: the cell's text through StrToFloat, a value through FloatToStr.
    Extended number(int col, int row) const;
    // A result is held in double precision before it is written: pass it
    // through ToDouble(), which reports an overflow instead of writing "INF".
    void setNumber(int col, int row, double value);

    // Merged ranges: the range shows one text, held by its first (top-left) cell.
    void mergeCells(int col, int row, int cols, int rows);
    const std::vector<CellSpan>& merges() const { return merges_; }
    // The cell that holds the text of [col,row]: itself, or its range's first cell.
    std::pair<int, int> origin(int col, int row) const;
    // The merged range that holds [col,row], or the cell alone:
    //   after mergeCells(1, 0, 2, 1): spanAt(2, 0) -> {1, 0, 2, 1}   spanAt(0, 3) -> {0, 3, 1, 1}
    CellSpan spanAt(int col, int row) const;

    // In-place editing of the non-fixed cells; set before a view is made, which
    // takes its editing keys from it.
    void setEditable(bool on) { editable_ = on; }
    bool editable() const { return editable_; }

    // What a computed cell is made of, as its window explains it ("0.63 × 1.35
    // = 0.8505"): the cell's tool tip and the description a screen reader
    // reads for it. An empty text: the cell has none.
    using Explain = std::function<QString(int col, int row)>;
    void setExplain(Explain explain) { explain_ = std::move(explain); }
    QString explanation(int col, int row) const { return explain_ ? explain_(col, row) : QString(); }

    // Emit the pending change now (tests, or a caller that paints right away).
    void flushChanges();

    // Rows of tab-separated texts, one line a row, of [c0..c1] x [r0..r1].
    QString tabText(int c0, int r0, int c1, int r1) const;

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // What assistive technology reads as a column's heading: the texts of its
    // fixed rows, top to bottom, a merged heading once; a row's heading: the
    // texts of its fixed columns. Without fixed rows (columns), the number from 1.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void mergesChanged();

private:
    bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < columns_ && row < rows_; }
    int holder(int col, int row) const;  // index of the cell that holds [col,row]'s text
    void markDirty(int col, int row);

    int columns_, rows_;
    int fixedCols_ = 0, fixedRows_ = 0;
    bool editable_ = false;
    Explain explain_;
    QVector<QString> cells_;           // row-major, inside the counts
    QHash<quint64, QString> outside_;  // texts written outside the counts
    std::vector<CellSpan> merges_;
    QVector<int> originOf_;  // index of the holding cell, -1 if itself
    // The value of each holding cell's text, once read; a write forgets it.
    // Reading the same text always gives the same value, so this changes
    // nothing but the time a recomputation takes to read its operands.
    mutable std::vector<Extended> numbers_;
    mutable std::vector<bool> numberKnown_;

    bool flushQueued_ = false;
    int dirtyC0_ = 0, dirtyR0_ = 0, dirtyC1_ = -1, dirtyR1_ = -1;
};

}  // namespace veltora
