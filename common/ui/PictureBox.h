// A picture compiled into the program, drawn in a box of its own: scaled to
// the largest size that fits the box with its proportions kept, and centred.
//
// The picture is read when the box is first painted, not when it is built, so
// that a window full of large maps costs nothing until it is shown. A picture
// that cannot be read leaves the box empty.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace veltora::ui {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    // source: a resource path (":/maps/wind.jpg") or a file name.
    explicit PictureBox(const QString& source, QWidget* parent = nullptr);

    const QString& source() const { return source_; }
    // Whether the picture has been read (it is read on the first paint).
    bool decoded() const { return decoded_; }
    // The picture's own size; empty when it cannot be read. Reads it if needed.
    QSize pictureSize();
    // Where the picture stands in the box, in the box's coordinates.
    QRect pictureRect();

    // The largest rectangle of the picture's proportions inside box, centred.
    static QRect fitRect(QSize picture, QSize box);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void decode();

    QString source_;
    bool decoded_ = false;
    QImage image_;
    QPixmap scaled_;  // the picture at the size it is drawn, made once
};

}  // namespace veltora::ui
