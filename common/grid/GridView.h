// The on-screen view of a TextGrid.
//
// The fixed rows and columns stay in view while the rest scrolls: they are
// overlay views on top of the main one, sharing its model, delegate and
// selection, and following its scroll bars. Fixed cells are painted in the
// classic raised style with bold text; the other rows may be banded, and the
// heading cells of the current cell's row and column may be highlighted.
//
// Arrow keys move inside the grid; Tab and Shift+Tab leave it for the next or
// previous control of the window. Ctrl+A selects every cell and Ctrl+C copies
// the selection as tab-separated text, one line a row.
#pragma once

#include "grid/GridLook.h"
#include "grid/TextGrid.h"

#include <QStyledItemDelegate>
#include <QTableView>

namespace veltora {

class GridView;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(GridView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    GridView* view_;
};

class GridView : public QTableView {
    Q_OBJECT
public:
    GridView(TextGrid* grid, GridLook look, QWidget* parent = nullptr);

    TextGrid* grid() const { return grid_; }
    const GridLook& look() const { return look_; }
    const QFont& cellFont() const { return font_; }
    const QFont& fixedFont() const { return fixedFont_; }

    // The cell with the keyboard focus, [column, row]; (-1,-1) when none.
    QPoint currentCell() const;
    void setCurrentCell(int col, int row);
    // Whether [col,row] is a heading cell of the current cell's row or column.
    bool isHighlighted(int col, int row) const;

    // The selection as tab-separated text (the current cell when nothing is selected).
    QString selectionText() const;
    void copySelection() const;

    // The area the fixed cells cover at the top and at the left, in pixels.
    int fixedHeight() const;
    int fixedWidth() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ensureOverlays();
    QTableView* makeOverlay();
    void applySpans();
    void layoutOverlays();

    TextGrid* grid_;
    GridLook look_;
    QFont font_, fixedFont_;
    GridDelegate* delegate_;
    QTableView* top_ = nullptr;     // fixed rows
    QTableView* left_ = nullptr;    // fixed columns
    QTableView* corner_ = nullptr;  // where they meet
    bool overlaysMade_ = false;
};

}  // namespace veltora
