// Taking a file's stamp from the file system.
#include "FileStamp.h"

#include "FileName.h"

#include <sys/stat.h>

namespace platform {

// Flattens a stat result into plain integers that compare field by field; fileStamp obtains that
// result by path.
FileStamp FileStamp::of(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.device = std::uint64_t(st.st_dev);
    s.inode = std::uint64_t(st.st_ino);
    s.size = std::int64_t(st.st_size);
    // 2 s and 5 ns become 2000000005.
    s.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

FileStamp fileStamp(const QString& path) {
    struct stat st {};
    // Every stat failure, not just a missing file, gives the default stamp.
    if (::stat(fileNameBytes(path).constData(), &st) != 0) return {};
    return FileStamp::of(st);
}

}  // namespace platform
