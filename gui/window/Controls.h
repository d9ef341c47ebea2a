// The controls of a window, made and placed at their pixel positions in its
// client area, and the order Tab visits them in.
#pragma once

#include "widgets/DropDown.h"

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QSize>

#include <cstdint>
#include <initializer_list>

namespace veltora::ui {

// Paints a widget's background in one colour (0xRRGGBB).
void fillBackground(QWidget* widget, std::uint32_t rgb);

// Sets the order in which Tab visits the controls, first to last.
void tabOrder(std::initializer_list<QWidget*> controls);
void tabOrder(const QList<QWidget*>& controls);

// Marks a field whose text is not a value: a red frame and the reason as its
// tool tip (and the "invalid" property). With an empty reason the field
// takes the tool tip and style sheet it has when its value reads.
void markField(QWidget* field, const QString& reason, const QString& toolTip = {}, const QString& sheet = {});

QLabel* label(QWidget* parent, const QString& text, int left, int top);
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height);
DropDown* dropDown(QWidget* parent, const QStringList& items, int left, int top, int width, int height = 21);
QPushButton* button(QWidget* parent, const QString& caption, const QString& pictureResource, QSize pictureSize,
                    int left, int top, int width, int height);

}  // namespace veltora::ui
