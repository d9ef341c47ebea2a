#include "widgets/GridView.h"

#include "grid/HtmlTable.h"
#include "grid/QtAlignment.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace veltora {

namespace {
QColor rgb(std::uint32_t c) { return QColor::fromRgb(c); }

}  // namespace

QFont boldFont(QFont regular) {
    regular.setBold(false);
    const QString face = QFontInfo(regular).styleName();
    regular.setBold(true);
    if (!face.isEmpty()) regular.setStyleName(face);
    return regular;
}

// ---------------------------------------------------------------------------

GridDelegate::GridDelegate(GridView* view) : QStyledItemDelegate(view), view_(view) {}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const TextGrid& g = *view_->grid();
    const GridLook& look = view_->look();
    const int c = index.column(), r = index.row();
    const bool fixed = g.isFixed(c, r);
    const bool highlighted = fixed && view_->isHighlighted(c, r);
    const bool selected = !fixed && (option.state & QStyle::State_Selected);
    const QRect rect = option.rect;

    QColor background;
    if (highlighted) background = rgb(look.highlightColor);
    else if (fixed) background = rgb(look.fixedColor);
    else if (selected) background = option.palette.color(QPalette::Active, QPalette::Highlight);
    else background = rgb(look.rowColor(r, g.fixedRows()));
    p->fillRect(rect, background);

    if (fixed) {  // classic raised heading cell
        p->setPen(rgb(colors::RaisedEdgeLit));
        p->drawLine(rect.topLeft(), rect.topRight());
        p->drawLine(rect.topLeft(), rect.bottomLeft());
        p->setPen(rgb(colors::RaisedEdgeShaded));
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        p->drawLine(rect.topRight(), rect.bottomRight());
    }

    const QString& text = g.cell(c, r);
    if (text.isEmpty()) return;
    p->setFont(fixed || highlighted ? view_->fixedFont() : view_->cellFont());
    p->setPen(selected ? option.palette.color(QPalette::Active, QPalette::HighlightedText) : rgb(look.textColor));
    p->drawText(rect.adjusted(2, 2, -2, -2), int(qtAlignment(look.alignmentOf(c, r))) | Qt::TextSingleLine, text);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setFont(view_->cellFont());
        line->setFrame(false);
    }
    return editor;
}

// ---------------------------------------------------------------------------

GridView::GridView(TextGrid* grid, GridLook look, QWidget* parent)
    : QTableView(parent), grid_(grid), look_(std::move(look)), delegate_(new GridDelegate(this)) {
    font_ = QFont(QString::fromStdString(look_.fontFamily));
    font_.setPixelSize(look_.fontPixelSize);
    fixedFont_ = font_;
    fixedFont_.setPixelSize(look_.fixedFontPixelSize);
    if (look_.fixedBold) fixedFont_ = boldFont(fixedFont_);
    setFont(font_);

    // The header views are never shown: hidden and sized before the model
    // comes, they do not measure their sections one by one.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->hide();
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(1);
    }
    horizontalHeader()->setDefaultSectionSize(look_.defaultColWidth);
    verticalHeader()->setDefaultSectionSize(look_.rowHeight);
    setModel(grid_);
    setItemDelegate(delegate_);
    for (int c = 0; c < grid_->columns(); ++c)
        if (look_.colWidth(c) != look_.defaultColWidth) setColumnWidth(c, look_.colWidth(c));
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    horizontalScrollBar()->setSingleStep(look_.defaultColWidth);
    verticalScrollBar()->setSingleStep(look_.rowHeight);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &GridView::snapToWholeRows);
    setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // In-place editing of the non-fixed cells, as the model allows it.
    setEditTriggers(grid_->editable() ? (DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked)
                                      : NoEditTriggers);

    connect(grid_, &TextGrid::mergesChanged, this, &GridView::applySpans);
    applySpans();

    // The first cell that is not a heading is the current one, as in a fresh grid.
    if (grid_->fixedCols() < grid_->columns() && grid_->fixedRows() < grid_->rows())
        selectionModel()->setCurrentIndex(grid_->index(grid_->fixedRows(), grid_->fixedCols()),
                                          QItemSelectionModel::ClearAndSelect);
}

void GridView::applySpans() {
    for (const CellSpan& s : grid_->merges()) setSpan(s.row, s.col, s.rows, s.cols);
}

int GridView::fixedHeight() const {
    int h = 0;
    for (int r = 0; r < grid_->fixedRows(); ++r) h += rowHeight(r);
    return h;
}

int GridView::fixedWidth() const {
    int w = 0;
    for (int c = 0; c < grid_->fixedCols(); ++c) w += columnWidth(c);
    return w;
}

// --- Fixed cells ------------------------------------------------------------

void GridView::paintEvent(QPaintEvent* event) {
    const QRect vp = viewport()->rect();
    const int w = std::min(fixedWidth(), vp.width()), h = std::min(fixedHeight(), vp.height());
    // The cells where they have scrolled to, but for those under the fixed ones;
    // then the heading rows (following the columns sideways), the heading
    // columns (following the rows), and last the corner where they meet, which
    // covers whatever the other two drew into it.
    if (w == 0 && h == 0) {
        QTableView::paintEvent(event);
        return;
    }
    const QRegion scrolled = event->region() - QRect(0, 0, vp.width(), h) - QRect(0, 0, w, vp.height());
    if (!scrolled.isEmpty()) {
        QPaintEvent part(scrolled);
        QTableView::paintEvent(&part);
    }
    if (h > 0) paintFixed(event->region() & QRect(w, 0, vp.width() - w, h), true, false);
    if (w > 0) paintFixed(event->region() & QRect(0, h, w, vp.height() - h), false, true);
    if (w > 0 && h > 0) paintFixed(event->region() & QRect(0, 0, w, h), false, false);
}

// Paints the cells under `area` as the table paints its own, with the rows
// (columns) standing at the top (left) unless they scroll. The header views
// hold the offsets the table paints by; they are set for this one painting
// and put back.
void GridView::paintFixed(const QRegion& area, bool scrollColumns, bool scrollRows) {
    if (area.isEmpty()) return;
    QHeaderView* rows = verticalHeader();
    QHeaderView* cols = horizontalHeader();
    const int rowOffset = rows->offset(), colOffset = cols->offset();
    if (!scrollRows) rows->setOffset(0);
    if (!scrollColumns) cols->setOffset(0);
    {
        QPainter p(viewport());
        for (const QRect& r : area) p.fillRect(r, viewport()->palette().brush(viewport()->backgroundRole()));
    }
    QPaintEvent part(area);
    QTableView::paintEvent(&part);
    rows->setOffset(rowOffset);
    cols->setOffset(colOffset);
}

void GridView::updateFixedCells() {
    const QRect vp = viewport()->rect();
    if (grid_->fixedRows() > 0) viewport()->update(QRect(0, 0, vp.width(), fixedHeight()));
    if (grid_->fixedCols() > 0) viewport()->update(QRect(0, 0, fixedWidth(), vp.height()));
}

bool GridView::onFixedCells(const QPoint& pos) const { return pos.y() < fixedHeight() || pos.x() < fixedWidth(); }

// Heading cells are not selectable: a press on them, and the move and release
// that follow it, do nothing.
void GridView::mousePressEvent(QMouseEvent* event) {
    pressOnFixed_ = onFixedCells(event->position().toPoint());
    if (pressOnFixed_) event->accept();
    else QTableView::mousePressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    pressOnFixed_ = onFixedCells(event->position().toPoint());
    if (pressOnFixed_) event->accept();
    else QTableView::mouseDoubleClickEvent(event);
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    const bool overFixed = event->buttons() == Qt::NoButton && onFixedCells(event->position().toPoint());
    if (pressOnFixed_ || overFixed) event->accept();
    else QTableView::mouseMoveEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    if (pressOnFixed_) {
        pressOnFixed_ = event->buttons() != Qt::NoButton;
        event->accept();
    } else {
        QTableView::mouseReleaseEvent(event);
    }
}

// --- Scrolling ----------------------------------------------------------------

void GridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The viewport's pixels moved with the cells, the fixed ones among them:
    // paint it again whole.
    if ((dx || dy) && (grid_->fixedRows() > 0 || grid_->fixedCols() > 0)) viewport()->update();
}

void GridView::updateGeometries() {
    QScrollBar* bar = verticalScrollBar();
    const int value = bar->value();  // the table's own range is cut to the pixel: it may lower the value
    QTableView::updateGeometries();
    // The scroll range is whole rows, so that the last row is whole at the
    // greatest value; the page stays the viewport's height, as the thumb shows it.
    const int rh = look_.rowHeight;
    bar->setRange(0, (bar->maximum() + rh - 1) / rh * rh);
    bar->setSingleStep(rh);
    bar->setValue(value);
    snapToWholeRows();
}

// A value between two rows (the thumb dragged) goes to the nearer one. The
// greatest value is whole rows too, except for a moment while the table lays
// itself out: then the value goes down to the row before it.
void GridView::snapToWholeRows() {
    const int rh = look_.rowHeight;
    QScrollBar* bar = verticalScrollBar();
    const int snapped = std::min((bar->value() + rh / 2) / rh * rh, bar->maximum() / rh * rh);
    if (snapped != bar->value()) bar->setValue(snapped);
}

QPoint GridView::currentCell() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? QPoint(i.column(), i.row()) : QPoint(-1, -1);
}

void GridView::setCurrentCell(int col, int row) {
    selectionModel()->setCurrentIndex(grid_->index(row, col), QItemSelectionModel::ClearAndSelect);
}

bool GridView::isHighlighted(int col, int row) const {
    if (!look_.highlightCurrent) return false;
    const QModelIndex cur = currentIndex();
    // A table left with its headings alone has its current index there: no cell to point at.
    if (!cur.isValid() || grid_->isFixed(cur.column(), cur.row())) return false;
    const CellSpan s = grid_->spanAt(col, row);
    const bool inRowHeading = col < grid_->fixedCols() && cur.row() >= s.row && cur.row() < s.row + s.rows;
    const bool inColHeading = row < grid_->fixedRows() && cur.column() >= s.col && cur.column() < s.col + s.cols;
    return inRowHeading || inColHeading;
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (look_.highlightCurrent) updateFixedCells();
}

void GridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    QTableView::dataChanged(topLeft, bottomRight, roles);
    if (topLeft.row() < grid_->fixedRows() || topLeft.column() < grid_->fixedCols()) updateFixedCells();
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex cur = currentIndex();
    QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!next.isValid()) return next;
    // The cursor never enters the heading cells: it stops at the first ordinary one.
    int c = std::max(next.column(), grid_->fixedCols());
    int r = std::max(next.row(), grid_->fixedRows());
    if (c >= grid_->columns() || r >= grid_->rows()) return cur;
    return grid_->index(r, c);
}

// Brings a cell into the area clear of the fixed cells, with whole rows.
void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    const CellSpan span = grid_->spanAt(index.column(), index.row());
    if (span.col >= grid_->fixedCols()) {
        QScrollBar* bar = horizontalScrollBar();
        const int left = horizontalHeader()->sectionPosition(span.col);
        int right = left;
        for (int c = span.col; c < span.col + span.cols; ++c) right += columnWidth(c);
        if (left < bar->value() + fixedWidth()) bar->setValue(left - fixedWidth());
        else if (right > bar->value() + viewport()->width())
            bar->setValue(std::min(left - fixedWidth(), right - viewport()->width()));
    }
    if (span.row >= grid_->fixedRows()) {
        QScrollBar* bar = verticalScrollBar();
        const int top = verticalHeader()->sectionPosition(span.row);
        int bottom = top;
        for (int r = span.row; r < span.row + span.rows; ++r) bottom += rowHeight(r);
        const int atTop = top - fixedHeight(), atBottom = std::min(atTop, bottom - viewport()->height());
        int value = bar->value();
        switch (hint) {
            case PositionAtTop:
                value = atTop;
                break;
            case PositionAtBottom:
                value = atBottom;
                break;
            case PositionAtCenter:
                value = (atTop + atBottom) / 2;
                break;
            default:
                if (top < value + fixedHeight()) value = atTop;
                else if (bottom > value + viewport()->height()) value = atBottom;
                break;
        }
        const int rh = look_.rowHeight;  // up to the next whole row, so the cell is seen whole
        bar->setValue(value <= 0 ? 0 : (value + rh - 1) / rh * rh);
    }
}

QRect GridView::selectedBlock() const {
    const QItemSelection sel = selectionModel()->selection();
    if (sel.isEmpty()) {
        const QModelIndex i = currentIndex();
        return i.isValid() ? QRect(i.column(), i.row(), 1, 1) : QRect();
    }
    int c0 = grid_->columns(), r0 = grid_->rows(), c1 = -1, r1 = -1;
    for (const QItemSelectionRange& range : sel) {
        c0 = std::min(c0, range.left());
        r0 = std::min(r0, range.top());
        c1 = std::max(c1, range.right());
        r1 = std::max(r1, range.bottom());
    }
    return QRect(QPoint(c0, r0), QPoint(c1, r1));
}

QString GridView::selectionText() const {
    const QRect b = selectedBlock();
    return b.isValid() ? grid_->tabText(b.left(), b.top(), b.right(), b.bottom()) : QString();
}

QString GridView::selectionHtml(bool decimalComma) const {
    const QRect b = selectedBlock();
    return b.isValid() ? htmlTable(*grid_, look_, b.left(), b.top(), b.right(), b.bottom(), decimalComma) : QString();
}

void GridView::copySelection(bool decimalComma) const {
    auto* data = new QMimeData;
    const QString text = selectionText();
    data->setText(decimalComma ? withDecimalComma(text) : text);
    if (selectedBlock().isValid()) data->setHtml(selectionHtml(decimalComma));
    QApplication::clipboard()->setMimeData(data);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        copySelection();
        event->accept();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace veltora
