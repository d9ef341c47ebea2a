// Saving a file whole or not at all.
//
//   io::saveBytes("/home/u/Товари.xls", bytes);
//
// The bytes go to a new file beside the target (in the same folder, made
// with O_EXCL), written with plain system calls, no buffer in between; the
// new file is synced to the disk and closed, each step checked, and only
// then renamed over the target; last the folder is synced, so that the
// rename itself is on the disk. A replaced file's permission bits (and its
// owner and group, where the user may set them; where the group cannot be kept,
// the group's bits are dropped) carry over to the new one;
// a new file gets 0666 less the umask. A target that is a symbolic link is
// followed: the file it names is replaced and the link stays.
//
// On any failure (a folder that cannot be written or does not exist, a full
// disk, a failed sync, close or rename) saveBytes throws veltora::Error naming
// the file and the reason, e.g.
//   Cannot create file "/x/y.xls": Permission denied
//   Cannot write file "/x/y.xls": No space left on device
//   Cannot replace file "/x/y.xls": ...
// and the target is left as it was, with no partial file beside it. Only a
// failed sync of the folder comes after the rename: the new file is then in
// place, and the error ("Cannot write file") says that it may not be on the
// disk yet.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <sys/types.h>

namespace veltora::io {

// The system calls of a save that can fail once the new file is open; tests
// put failing ones in their place. Each returns what the system call returns
// and sets errno the same way.
class SaveCalls {
public:
    virtual ~SaveCalls() = default;
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int fchown(int fd, uid_t owner, gid_t group);
};

void saveBytes(const QString& path, const std::vector<std::uint8_t>& bytes, SaveCalls* calls = nullptr);

}  // namespace veltora::io
