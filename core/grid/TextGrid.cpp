#include "grid/TextGrid.h"

#include <QMetaObject>
#include <QStringList>

#include <algorithm>

namespace veltora {

namespace {
quint64 outsideKey(int col, int row) {
    return (static_cast<quint64>(static_cast<quint32>(col)) << 32) | static_cast<quint32>(row);
}
const QString& emptyText() {
    static const QString empty;
    return empty;
}
}  // namespace

TextGrid::TextGrid(int columns, int rows, QObject* parent)
    : QAbstractTableModel(parent),
      columns_(columns),
      rows_(rows),
      cells_(columns * rows),
      originOf_(columns * rows, -1),
      numbers_(static_cast<std::size_t>(columns * rows)),
      numberKnown_(static_cast<std::size_t>(columns * rows)) {}

void TextGrid::setFixed(int fixedCols, int fixedRows) {
    fixedCols_ = fixedCols;
    fixedRows_ = fixedRows;
}

int TextGrid::holder(int col, int row) const {
    const int i = row * columns_ + col;
    return originOf_[i] < 0 ? i : originOf_[i];
}

std::pair<int, int> TextGrid::origin(int col, int row) const {
    if (!inside(col, row)) return {col, row};
    const int i = holder(col, row);
    return {i % columns_, i / columns_};
}

CellSpan TextGrid::spanAt(int col, int row) const {
    const auto [oc, orow] = origin(col, row);
    for (const CellSpan& s : merges_)
        if (s.col == oc && s.row == orow) return s;
    return {col, row, 1, 1};
}

const QString& TextGrid::cell(int col, int row) const {
    if (!inside(col, row)) {
        auto it = outside_.constFind(outsideKey(col, row));
        return it == outside_.constEnd() ? emptyText() : it.value();
    }
    return cells_[holder(col, row)];
}

void TextGrid::setCell(int col, int row, const QString& text) {
    if (!inside(col, row)) {
        if (col < 0 || row < 0) return;
        outside_.insert(outsideKey(col, row), text);
        return;
    }
    const int i = holder(col, row);
    if (cells_[i] == text) return;
    cells_[i] = text;
    numberKnown_[static_cast<std::size_t>(i)] = false;
    markDirty(i % columns_, i / columns_);
}

void TextGrid::clearCells() {
    for (QString& s : cells_) s.clear();
    numberKnown_.assign(numberKnown_.size(), false);
    outside_.clear();
    if (columns_ > 0 && rows_ > 0) {
        markDirty(0, 0);
        markDirty(columns_ - 1, rows_ - 1);
    }
}

void TextGrid::setRowCount(int rows) {
    rows = std::max(rows, 0);
    if (rows == rows_) return;
    flushChanges();
    const bool growing = rows > rows_;
    if (growing) beginInsertRows({}, rows_, rows - 1);
    else beginRemoveRows({}, rows, rows_ - 1);
    const auto n = static_cast<std::size_t>(columns_ * rows);
    if (!growing) {
        const auto gone =
            std::remove_if(merges_.begin(), merges_.end(), [rows](const CellSpan& s) { return s.row + s.rows > rows; });
        if (gone != merges_.end()) {
            // The cells a dropped merge covered hold their own (empty) texts again.
            for (auto it = gone; it != merges_.end(); ++it)
                for (int r = it->row; r < std::min(it->row + it->rows, rows); ++r)
                    for (int c = it->col; c < std::min(it->col + it->cols, columns_); ++c)
                        originOf_[r * columns_ + c] = -1;
            merges_.erase(gone, merges_.end());
        }
    }
    cells_.resize(static_cast<qsizetype>(n));
    originOf_.resize(static_cast<qsizetype>(n), -1);
    numbers_.resize(n);
    numberKnown_.resize(n, false);
    rows_ = rows;
    if (growing) endInsertRows();
    else endRemoveRows();
}

Extended TextGrid::number(int col, int row) const {
    if (!inside(col, row)) return numberOf(cell(col, row));
    const auto i = static_cast<std::size_t>(holder(col, row));
    if (!numberKnown_[i]) {
        numbers_[i] = numberOf(cells_[i]);  // a text that is no number throws, every time it is read
        numberKnown_[i] = true;
    }
    return numbers_[i];
}

void TextGrid::setNumber(int col, int row, double value) {
    char buf[40];
    const std::size_t n = FloatToStr(value, buf);
    setCell(col, row, QString::fromLatin1(buf, static_cast<qsizetype>(n)));
}

void TextGrid::mergeCells(int col, int row, int cols, int rows) {
    CellSpan span{col, row, cols, rows};
    const int first = row * columns_ + col;
    for (int r = row; r < row + rows; ++r)
        for (int c = col; c < col + cols; ++c) {
            if (!inside(c, r)) continue;
            const int i = r * columns_ + c;
            if (i != first) {
                originOf_[i] = first;
                cells_[i].clear();
                numberKnown_[static_cast<std::size_t>(i)] = false;
            }
        }
    merges_.push_back(span);
    emit mergesChanged();
    markDirty(col, row);
    markDirty(std::min(col + cols, columns_) - 1, std::min(row + rows, rows_) - 1);
}

void TextGrid::markDirty(int col, int row) {
    if (dirtyC1_ < dirtyC0_) {
        dirtyC0_ = dirtyC1_ = col;
        dirtyR0_ = dirtyR1_ = row;
    } else {
        dirtyC0_ = std::min(dirtyC0_, col);
        dirtyC1_ = std::max(dirtyC1_, col);
        dirtyR0_ = std::min(dirtyR0_, row);
        dirtyR1_ = std::max(dirtyR1_, row);
    }
    if (!flushQueued_) {
        flushQueued_ = true;
        QMetaObject::invokeMethod(this, &TextGrid::flushChanges, Qt::QueuedConnection);
    }
}

void TextGrid::flushChanges() {
    flushQueued_ = false;
    if (dirtyC1_ < dirtyC0_) return;
    const int c0 = dirtyC0_, r0 = dirtyR0_, c1 = dirtyC1_, r1 = dirtyR1_;
    dirtyC0_ = dirtyR0_ = 0;
    dirtyC1_ = dirtyR1_ = -1;
    emit dataChanged(index(r0, c0), index(r1, c1), {Qt::DisplayRole, Qt::EditRole});
    // The headings are made of the fixed cells' texts.
    if (r0 < fixedRows_) emit headerDataChanged(Qt::Horizontal, c0, c1);
    if (c0 < fixedCols_) emit headerDataChanged(Qt::Vertical, r0, r1);
}

QString TextGrid::tabText(int c0, int r0, int c1, int r1) const {
    QString out;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            if (c > c0) out += QLatin1Char('\t');
            out += cell(c, r);
        }
        out += QLatin1Char('\n');
    }
    return out;
}

int TextGrid::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int TextGrid::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant TextGrid::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) {
        const QString text = explanation(index.column(), index.row());
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole) return {};
    return cell(index.column(), index.row());
}

QVariant TextGrid::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    const bool columnHeading = orientation == Qt::Horizontal;
    if (section < 0 || section >= (columnHeading ? columns_ : rows_)) return {};
    const int fixed = columnHeading ? fixedRows_ : fixedCols_;
    if (fixed == 0) return QString::number(section + 1);
    QStringList parts;
    for (int i = 0; i < fixed; ++i) {
        const QString text = (columnHeading ? cell(section, i) : cell(i, section)).trimmed();
        if (!text.isEmpty() && (parts.isEmpty() || parts.last() != text)) parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

bool TextGrid::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    setCell(index.column(), index.row(), value.toString());
    flushChanges();
    return true;
}

Qt::ItemFlags TextGrid::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_ && !isFixed(index.column(), index.row())) f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace veltora
