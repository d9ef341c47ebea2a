// A real disk that is nearly full: a tmpfs of a few pages mounted on an empty
// folder, with a filler file that leaves exactly as many bytes free as a test
// asks. Unmounted when the object goes.
//
//   TinyDisk disk(base.filePath("disk"));          // 16 KiB
//   if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
//   write the old files into disk.folder(), then
//   ASSERT_TRUE(disk.leaveFree(4096));
//
// Mounting needs root (the tests run as root in CI). The filler lies beside
// folder(), so that folder() holds only the test's own files.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace veltora::test {

class TinyDisk {
public:
    explicit TinyDisk(const QString& mountPoint, int sizeKiB = 16) : mountPoint_(mountPoint) {
        if (geteuid() != 0) {
            why_ = "mounting a tmpfs needs root; the tests run as root in CI";
            return;
        }
        if (!QDir().mkpath(mountPoint)) {
            why_ = "cannot make the folder " + mountPoint.toStdString();
            return;
        }
        const std::string options = "size=" + std::to_string(sizeKiB) + "k,mode=0755";
        if (mount("tmpfs", path(mountPoint).c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            why_ = std::string("this machine does not let the test mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        if (!QDir().mkdir(folder())) why_ = "cannot make a folder on the tmpfs";
    }
    ~TinyDisk() {
        if (mounted_) umount2(path(mountPoint_).c_str(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool mounted() const { return mounted_ && why_.empty(); }
    const std::string& whyNot() const { return why_; }
    QString folder() const { return QDir(mountPoint_).filePath(QStringLiteral("files")); }

    qint64 freeBytes() const {
        struct statvfs s {};
        if (statvfs(path(mountPoint_).c_str(), &s) != 0) return -1;
        return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_frsize);
    }

    // Grows the filler until exactly `bytes` are free (a multiple of the page
    // size). False if more than that is already taken.
    bool leaveFree(qint64 bytes) {
        const qint64 take = freeBytes() - bytes;
        if (take < 0) return false;
        const int fd = open(path(QDir(mountPoint_).filePath(QStringLiteral("filler"))).c_str(),
                            O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const std::vector<char> zeros(static_cast<std::size_t>(take), 0);
        const ssize_t n = zeros.empty() ? 0 : write(fd, zeros.data(), zeros.size());
        close(fd);
        return n == take && freeBytes() == bytes;
    }

private:
    static std::string path(const QString& p) { return QFile::encodeName(p).toStdString(); }

    QString mountPoint_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace veltora::test
