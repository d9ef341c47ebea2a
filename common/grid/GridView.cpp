#include "grid/GridView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace veltora {

namespace {
QColor rgb(std::uint32_t c) { return QColor::fromRgb(c); }

Qt::Alignment qtAlignment(CellAlignment a) {
    Qt::Alignment h = a.h == HAlign::Center ? Qt::AlignHCenter : a.h == HAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
    Qt::Alignment v = a.v == VAlign::Bottom ? Qt::AlignBottom : a.v == VAlign::Center ? Qt::AlignVCenter : Qt::AlignTop;
    return h | v;
}
}  // namespace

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
        p->setPen(QColor(Qt::white));
        p->drawLine(rect.topLeft(), rect.topRight());
        p->drawLine(rect.topLeft(), rect.bottomLeft());
        p->setPen(QColor(0xA0, 0xA0, 0xA0));
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        p->drawLine(rect.topRight(), rect.bottomRight());
    }

    const QString& text = g.cell(c, r);
    if (text.isEmpty()) return;
    p->setFont(fixed || highlighted ? view_->fixedFont() : view_->cellFont());
    p->setPen(selected ? option.palette.color(QPalette::Active, QPalette::HighlightedText) : rgb(colors::Text));
    p->drawText(rect.adjusted(2, 2, -2, -2), int(qtAlignment(look.alignmentOf(c, r))) | Qt::TextSingleLine, text);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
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
    fixedFont_.setBold(look_.fixedBold);
    setFont(font_);

    setModel(grid_);
    setItemDelegate(delegate_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < grid_->columns(); ++c) setColumnWidth(c, look_.colWidth(c));
    for (int r = 0; r < grid_->rows(); ++r) setRowHeight(r, look_.rowHeight);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    horizontalScrollBar()->setSingleStep(look_.defaultColWidth);
    verticalScrollBar()->setSingleStep(look_.rowHeight);
    setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(look_.editable ? (DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked) : NoEditTriggers);
    grid_->setEditable(look_.editable);

    connect(grid_, &TextGrid::mergesChanged, this, &GridView::applySpans);
    applySpans();

    // The first cell that is not a heading is the current one, as in a fresh grid.
    if (grid_->fixedCols() < grid_->columns() && grid_->fixedRows() < grid_->rows())
        selectionModel()->setCurrentIndex(grid_->index(grid_->fixedRows(), grid_->fixedCols()),
                                          QItemSelectionModel::ClearAndSelect);
}

// The heading overlays are made when the grid is first shown: a window that
// is created but not yet opened pays nothing for them.
void GridView::ensureOverlays() {
    if (overlaysMade_) return;
    overlaysMade_ = true;
    if (grid_->fixedRows() > 0) top_ = makeOverlay();
    if (grid_->fixedCols() > 0) left_ = makeOverlay();
    if (top_ && left_) corner_ = makeOverlay();
    for (int r = 0; r < grid_->rows(); ++r) {
        if (top_) top_->setRowHidden(r, r >= grid_->fixedRows());
        if (corner_) corner_->setRowHidden(r, r >= grid_->fixedRows());
    }
    for (int c = 0; c < grid_->columns(); ++c) {
        if (left_) left_->setColumnHidden(c, c >= grid_->fixedCols());
        if (corner_) corner_->setColumnHidden(c, c >= grid_->fixedCols());
    }
    if (top_)
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, top_->horizontalScrollBar(), &QScrollBar::setValue);
    if (left_)
        connect(verticalScrollBar(), &QScrollBar::valueChanged, left_->verticalScrollBar(), &QScrollBar::setValue);
    applySpans();
    layoutOverlays();
}

void GridView::showEvent(QShowEvent* event) {
    ensureOverlays();
    QTableView::showEvent(event);
}

QTableView* GridView::makeOverlay() {
    auto* v = new QTableView(this);
    v->setModel(grid_);
    v->setSelectionModel(selectionModel());
    v->setItemDelegate(new GridDelegate(this));  // overlays never edit; they keep out of the editor's signals
    v->setFont(font_);
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->horizontalHeader()->setMinimumSectionSize(1);
    v->verticalHeader()->setMinimumSectionSize(1);
    v->setFocusPolicy(Qt::NoFocus);
    v->setFrameShape(QFrame::NoFrame);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setHorizontalScrollMode(ScrollPerPixel);
    v->setVerticalScrollMode(ScrollPerPixel);
    v->setEditTriggers(NoEditTriggers);
    v->setSelectionMode(NoSelection);
    v->setWordWrap(false);
    v->setShowGrid(showGrid());
    for (int c = 0; c < grid_->columns(); ++c) v->setColumnWidth(c, look_.colWidth(c));
    for (int r = 0; r < grid_->rows(); ++r) v->setRowHeight(r, look_.rowHeight);
    v->viewport()->installEventFilter(this);
    v->setAccessibleName(QStringLiteral("headings"));
    viewport()->stackUnder(v);
    v->show();
    return v;
}

void GridView::applySpans() {
    for (QTableView* v : {static_cast<QTableView*>(this), top_, left_, corner_}) {
        if (!v) continue;
        for (const CellSpan& s : grid_->merges()) v->setSpan(s.row, s.col, s.rows, s.cols);
    }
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

void GridView::layoutOverlays() {
    const QRect vp = viewport()->geometry();
    const int w = fixedWidth(), h = fixedHeight();
    if (top_) {
        top_->setGeometry(vp.x(), vp.y(), vp.width(), std::min(h, vp.height()));
        top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    }
    if (left_) {
        left_->setGeometry(vp.x(), vp.y(), std::min(w, vp.width()), vp.height());
        left_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }
    if (corner_) corner_->setGeometry(vp.x(), vp.y(), std::min(w, vp.width()), std::min(h, vp.height()));
}

void GridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    layoutOverlays();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    layoutOverlays();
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
    if (!cur.isValid()) return false;
    auto [oc, orow] = grid_->origin(col, row);
    int spanCols = 1, spanRows = 1;
    for (const CellSpan& s : grid_->merges())
        if (s.col == oc && s.row == orow) { spanCols = s.cols; spanRows = s.rows; }
    const bool inRowHeading = col < grid_->fixedCols() && cur.row() >= orow && cur.row() < orow + spanRows;
    const bool inColHeading = row < grid_->fixedRows() && cur.column() >= oc && cur.column() < oc + spanCols;
    return inRowHeading || inColHeading;
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    for (QTableView* v : {top_, left_, corner_})
        if (v) v->viewport()->update();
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

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    QTableView::scrollTo(index, hint);
    // Keep the cell clear of the fixed overlays as well.
    if (!grid_->isFixed(index.column(), index.row())) {
        const QRect r = visualRect(index);
        if (index.column() >= grid_->fixedCols() && r.left() < fixedWidth())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fixedWidth() - r.left()));
        if (index.row() >= grid_->fixedRows() && r.top() < fixedHeight())
            verticalScrollBar()->setValue(verticalScrollBar()->value() - (fixedHeight() - r.top()));
    }
}

QString GridView::selectionText() const {
    const QItemSelection sel = selectionModel()->selection();
    if (sel.isEmpty()) {
        const QModelIndex i = currentIndex();
        return i.isValid() ? grid_->cell(i.column(), i.row()) + QLatin1Char('\n') : QString();
    }
    int c0 = grid_->columns(), r0 = grid_->rows(), c1 = -1, r1 = -1;
    for (const QItemSelectionRange& range : sel) {
        c0 = std::min(c0, range.left());
        r0 = std::min(r0, range.top());
        c1 = std::max(c1, range.right());
        r1 = std::max(r1, range.bottom());
    }
    return grid_->tabText(c0, r0, c1, r1);
}

void GridView::copySelection() const {
    QApplication::clipboard()->setText(selectionText());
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

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel:  // the wheel over a heading scrolls the grid, not the heading alone
        QApplication::sendEvent(viewport(), event);
        return true;
    case QEvent::MouseButtonPress:  // heading cells are not selectable
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true;
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace veltora
