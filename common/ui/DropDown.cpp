#include "ui/DropDown.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace veltora::ui {

DropDown::DropDown(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DropDown::onTyped);
    connect(this, &QComboBox::activated, this, &DropDown::onPicked);
}

void DropDown::setItems(const QStringList& items) {
    const QSignalBlocker block(this);
    const QString shown = currentText();
    clear();
    addItems(items);
    setEditText(shown);
    itemIndex_ = -1;
}

void DropDown::selectItem(int index) {
    const QSignalBlocker block(this);
    setCurrentIndex(index);
    itemIndex_ = index;
}

void DropDown::setText(const QString& text) {
    const QSignalBlocker block(this);
    setCurrentIndex(-1);
    setEditText(text);
    itemIndex_ = -1;
}

void DropDown::onTyped(const QString& text) {
    itemIndex_ = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    emit changed();
}

void DropDown::onPicked(int index) {
    itemIndex_ = index;
    emit changed();
}

}  // namespace veltora::ui
