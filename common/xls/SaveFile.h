// Saving a file whole or not at all.
//
//   xls::saveBytes("/home/u/Товари.xls", bytes);
//
// The bytes go to a new file beside the target, which replaces the target
// (one rename) only once every byte is written. On any failure (a folder
// that cannot be written or does not exist, a full disk, a failed rename)
// saveBytes throws veltora::Error naming the file and the reason, e.g.
//   Cannot create file "/x/y.xls": Permission denied
//   Cannot write file "/x/y.xls": No space left on device
//   Cannot replace file "/x/y.xls": ...
// and the target is left as it was, with no partial file beside it.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;

namespace veltora::xls {

// How the bytes reach the open file; tests put a failing one in its place.
class ByteWriter {
public:
    virtual ~ByteWriter() = default;
    // Writes up to size bytes; returns how many were taken (fewer is fine,
    // the rest is offered again), or -1 on an error.
    virtual qint64 write(QIODevice& device, const char* data, qint64 size);
    // The reason for the last -1 from write(), in words.
    virtual QString errorString(const QIODevice& device) const;
};

void saveBytes(const QString& path, const std::vector<std::uint8_t>& bytes, ByteWriter* writer = nullptr);

}  // namespace veltora::xls
