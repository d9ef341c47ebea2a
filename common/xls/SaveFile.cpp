#include "xls/SaveFile.h"

#include "number/NumText.h"

#include <QDir>
#include <QSaveFile>

namespace veltora::xls {

qint64 ByteWriter::write(QIODevice& device, const char* data, qint64 size) { return device.write(data, size); }

QString ByteWriter::errorString(const QIODevice& device) const { return device.errorString(); }

namespace {

[[noreturn]] void fail(const char* what, const QString& path, const QString& reason) {
    throw Error(std::string(what) + " \"" + QDir::toNativeSeparators(path).toStdString() + "\": " +
                (reason.isEmpty() ? std::string("Unknown error") : reason.toStdString()));
}

}  // namespace

void saveBytes(const QString& path, const std::vector<std::uint8_t>& bytes, ByteWriter* writer) {
    if (path.isEmpty()) fail("Cannot create file", path, QStringLiteral("No file name given"));
    ByteWriter plain;
    ByteWriter& w = writer ? *writer : plain;

    // QSaveFile writes a new file in the target's folder and renames it over
    // the target at commit(); it never falls back to writing the target itself.
    // Until commit() the new file is discarded when the object goes.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) fail("Cannot create file", path, file.errorString());

    const char* p = reinterpret_cast<const char*>(bytes.data());
    qint64 left = static_cast<qint64>(bytes.size());
    while (left > 0) {
        const qint64 n = w.write(file, p, left);
        if (n <= 0 || n > left) {
            const QString reason = n < 0 ? w.errorString(file) : QStringLiteral("No bytes could be written");
            file.cancelWriting();
            fail("Cannot write file", path, reason);
        }
        p += n;
        left -= n;
    }
    if (!file.commit())
        fail(file.error() == QFileDevice::RenameError ? "Cannot replace file" : "Cannot write file", path,
             file.errorString());
}

}  // namespace veltora::xls
