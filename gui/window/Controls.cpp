#include "window/Controls.h"

#include "widgets/PushButton.h"

#include <QIcon>
#include <QPalette>

namespace veltora::ui {

void fillBackground(QWidget* widget, std::uint32_t rgb) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(rgb));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void tabOrder(std::initializer_list<QWidget*> controls) { tabOrder(QList<QWidget*>(controls)); }

void tabOrder(const QList<QWidget*>& controls) {
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void markField(QWidget* field, const QString& reason, const QString& toolTip, const QString& sheet) {
    const bool bad = !reason.isEmpty();
    const QString tip = bad ? reason : toolTip;
    if (field->toolTip() != tip) field->setToolTip(tip);
    const QString look =
        bad ? QStringLiteral("%1 { border: 1px solid #e00000; }").arg(field->metaObject()->className()) : sheet;
    if (field->styleSheet() != look) field->setStyleSheet(look);
    if (field->property("invalid").toBool() != bad) field->setProperty("invalid", bad);
}

DropDown* dropDown(QWidget* parent, const QStringList& items, int left, int top, int width, int height) {
    auto* d = new DropDown(parent);
    d->setItems(items);
    d->setGeometry(left, top, width, height);
    return d;
}

QLabel* label(QWidget* parent, const QString& text, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->move(left, top);
    l->adjustSize();
    return l;
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(left, top, width, height);
    return l;
}

QPushButton* button(QWidget* parent, const QString& caption, const QString& pictureResource, QSize pictureSize,
                    int left, int top, int width, int height) {
    auto* b = new PushButton(caption, parent);
    if (!pictureResource.isEmpty()) {
        b->setIcon(QIcon(pictureResource));
        b->setIconSize(pictureSize);
    }
    b->setGeometry(left, top, width, height);
    b->setAutoDefault(false);
    return b;
}

}  // namespace veltora::ui
