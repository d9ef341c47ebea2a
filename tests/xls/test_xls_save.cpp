// Saving whole or not at all: after any failure the old file is byte for byte
// what it was and nothing else is left in its folder.
//
// The tests run as root, for whom a folder's mode bits do not stop writing;
// the unwritable-folder case then runs in a child process that has become the
// unprivileged user "nobody". The real full disk is a 64 KiB tmpfs mounted in
// a child process's own mount namespace, so that it goes away with the child.
#include "number/NumText.h"
#include "Bytes.h"
#include "FullDisk.h"
#include "xls/SaveFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <random>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xls = veltora::xls;
using veltora::test::FullDisk;

namespace {

Bytes readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

void writeFile(const QString& path, const Bytes& b) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(b.data()), b.size()) != qint64(b.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::string saveError(const QString& path, const Bytes& bytes, xls::ByteWriter* writer = nullptr) {
    try {
        xls::saveBytes(path, bytes, writer);
    } catch (const veltora::Error& e) {
        return e.what();
    }
    return "(saved)";
}

// Runs f in a forked child and returns the text it returned.
std::string inChild(const std::function<std::string()>& f) {
    int fds[2];
    if (pipe(fds) != 0) return "(no pipe)";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string s;
        try {
            s = f();
        } catch (const std::exception& e) {
            s = std::string("(child failed: ") + e.what() + ")";
        }
        const ssize_t written = write(fds[1], s.data(), s.size());
        _exit(written == static_cast<ssize_t>(s.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(child died)";
    return out;
}

// Writes at most 7 bytes a call.
class Trickle : public xls::ByteWriter {
public:
    qint64 write(QIODevice& device, const char* data, qint64 size) override {
        ++calls;
        return device.write(data, std::min<qint64>(size, 7));
    }
    int calls = 0;
};

// Takes nothing, reports no error.
class Stuck : public xls::ByteWriter {
public:
    qint64 write(QIODevice&, const char*, qint64) override { return 0; }
};

class SaveBytes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.isValid());
        folder = base.filePath("out");
        ASSERT_TRUE(QDir().mkdir(folder));
        target = QDir(folder).filePath(QStringLiteral("Товари.xls"));
        writeFile(target, oldBytes);
    }
    void TearDown() override { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }

    // The old file is untouched and alone in its folder.
    void expectUntouched() {
        EXPECT_TRUE(readFile(target) == oldBytes) << "the old file changed";
        EXPECT_EQ(entries(folder), QStringList{QFileInfo(target).fileName()});
    }

    QTemporaryDir base;
    QString folder, target;
    const Bytes oldBytes = randomBytes(3000, 7);
    const Bytes newBytes = randomBytes(20000, 8);
};

TEST_F(SaveBytes, NewFileAndReplacedFile) {
    const QString fresh = QDir(folder).filePath("нов.xls");
    xls::saveBytes(fresh, newBytes);
    EXPECT_TRUE(readFile(fresh) == newBytes);

    xls::saveBytes(target, newBytes);
    EXPECT_TRUE(readFile(target) == newBytes);
    EXPECT_EQ(entries(folder), (QStringList{QFileInfo(target).fileName(), "нов.xls"}));

    xls::saveBytes(target, {});
    EXPECT_EQ(QFileInfo(target).size(), 0);
}

TEST_F(SaveBytes, ShortWritesAreCarriedOn) {
    Trickle trickle;
    xls::saveBytes(target, newBytes, &trickle);
    EXPECT_TRUE(readFile(target) == newBytes);
    EXPECT_EQ(trickle.calls, (20000 + 6) / 7);
}

TEST_F(SaveBytes, DiskFullMidwayLeavesTheOldFile) {
    const qint64 capacities[] = {0, 1, 4096, 19999};
    for (qint64 capacity : capacities) {
        SCOPED_TRACE(capacity);
        FullDisk disk(capacity);
        const std::string expected =
            "Cannot write file \"" + target.toStdString() + "\": No space left on device";
        EXPECT_EQ(saveError(target, newBytes, &disk), expected);
        expectUntouched();
    }
}

TEST_F(SaveBytes, WriterThatMakesNoProgress) {
    Stuck stuck;
    EXPECT_EQ(saveError(target, newBytes, &stuck),
              "Cannot write file \"" + target.toStdString() + "\": No bytes could be written");
    expectUntouched();
}

TEST_F(SaveBytes, FolderMissingOrTargetAFolderOrNoName) {
    EXPECT_EQ(saveError(QString(), newBytes), "Cannot create file \"\": No file name given");

    const QString missing = base.filePath("missing/x.xls");
    EXPECT_EQ(saveError(missing, newBytes),
              "Cannot create file \"" + missing.toStdString() + "\": No such file or directory");
    EXPECT_FALSE(QFileInfo::exists(base.filePath("missing")));

    const QString dirTarget = QDir(folder).filePath("папка.xls");
    ASSERT_TRUE(QDir().mkdir(dirTarget));
    const std::string message = saveError(dirTarget, newBytes);
    EXPECT_NE(message.find("\"" + dirTarget.toStdString() + "\": "), std::string::npos) << message;
    EXPECT_EQ(message.rfind("Cannot ", 0), 0u) << message;
    EXPECT_TRUE(QFileInfo(dirTarget).isDir());
    EXPECT_EQ(entries(dirTarget), QStringList{});
    EXPECT_EQ(entries(folder), (QStringList{QFileInfo(target).fileName(), "папка.xls"}));
}

TEST_F(SaveBytes, UnwritableFolderLeavesTheOldFile) {
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    std::string message;
    if (geteuid() == 0) {
        // Root writes into a 555 folder all the same: try it as "nobody", who
        // owns the old file but may not add files to its folder.
        ASSERT_EQ(chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
        ASSERT_EQ(chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
        message = inChild([&] {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return std::string("(no setuid)");
            return saveError(target, newBytes);
        });
    } else {
        message = saveError(target, newBytes);
    }
    EXPECT_EQ(message, "Cannot create file \"" + target.toStdString() + "\": Permission denied");
    expectUntouched();
}

TEST_F(SaveBytes, RealFullDiskLeavesTheOldFile) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    const QString disk = base.filePath("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    const QString path = QDir(disk).filePath("Товари.xls");
    const Bytes big = randomBytes(100000, 9);
    const std::string report = inChild([&]() -> std::string {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
            return "(no mount)";
        writeFile(path, oldBytes);
        const std::string message = saveError(path, big);
        const bool same = readFile(path) == oldBytes;
        return message + "\n" + (same ? "same" : "changed") + "\n" + entries(disk).join('|').toStdString();
    });
    if (report == "(no mount)") GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    EXPECT_EQ(report, "Cannot write file \"" + path.toStdString() + "\": No space left on device\nsame\nТовари.xls");
}

}  // namespace
