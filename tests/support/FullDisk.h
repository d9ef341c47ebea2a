// A writer seam for the .xls save: takes up to `capacity` bytes in all, then
// fails as a full disk does.
#pragma once

#include "xls/SaveFile.h"

#include <QIODevice>
#include <QString>

#include <algorithm>

namespace veltora::test {

class FullDisk : public xls::ByteWriter {
public:
    explicit FullDisk(qint64 capacity) : left_(capacity) {}
    qint64 write(QIODevice& device, const char* data, qint64 size) override {
        if (left_ == 0) return -1;
        const qint64 n = device.write(data, std::min(size, left_));
        if (n > 0) left_ -= n;
        return n;
    }
    QString errorString(const QIODevice&) const override { return QStringLiteral("No space left on device"); }

private:
    qint64 left_;
};

}  // namespace veltora::test
