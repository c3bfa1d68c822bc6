// An unnamed temporary file that holds an export's body until its header is known.
#include "SpillFile.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace exporter {

namespace {

constexpr std::size_t kPiece = std::size_t(1) << 20;

}  // namespace

SpillFile::SpillFile(QString dir) : dir_(dir.isEmpty() ? QDir::tempPath() : std::move(dir)) {}

SpillFile::~SpillFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool SpillFile::open() {
    const QByteArray dir = QFile::encodeName(dir_);
    fd_ = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, gone at once.
        QByteArray name = dir + "/.quillmark-export-XXXXXX";
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ >= 0) ::unlink(name.constData());
    }
    return fd_ >= 0;
}

bool SpillFile::append(std::string_view bytes) {
    if (failed_ || (fd_ < 0 && !open())) {
        failed_ = true;
        return false;
    }
    // Pieces of 1 MB: one big write was several times slower on these machines.
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t n = std::min(kPiece, bytes.size() - done);
        const ssize_t w = ::pwrite(fd_, bytes.data() + done, n, off_t(size_ + done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            (void)::ftruncate(fd_, off_t(size_));  // the caller keeps all of these bytes
            failed_ = true;
            return false;
        }
        done += std::size_t(w);
    }
    size_ += bytes.size();
    return true;
}

void SpillFile::drain(const std::function<void(std::string_view)>& sink, platform::ByteBuffer& scratch) {
    scratch.clear();
    char* buffer = scratch.room(kPiece);
    for (std::uint64_t at = 0; at < size_;) {
        const ssize_t r = ::pread(fd_, buffer, std::size_t(std::min<std::uint64_t>(kPiece, size_ - at)), off_t(at));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) throw std::system_error(r < 0 ? errno : EIO, std::generic_category(), "reading the export back");
        sink(std::string_view(buffer, std::size_t(r)));
        at += std::uint64_t(r);
    }
    if (fd_ >= 0) (void)::ftruncate(fd_, 0);
    size_ = 0;
}

}  // namespace exporter
