#include "platform/xml/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/automation/errors.h"
#include "platform/automation/vbtext.h"
#include "platform/xml/component_text.h"
#include "platform/xml/file_errors.h"

namespace quillane {
namespace {

// The temporary files a signal handler must remove. A handler may only read memory that is there
// already, so the names lie in fixed slots, each free, being filled or listed. A process writes a few
// files at a time; a file that finds no free slot is still removed by its object, only not by a handler.
struct PendingSlot {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
constexpr int kFree = 0, kFilling = 1, kListed = 2;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
PendingSlot pending[16];

std::atomic<bool> keepNoMore{false};

int List(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < static_cast<int>(std::size(pending)); ++i) {
    int expected = kFree;
    if (!pending[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(pending[i].path, path.c_str(), path.size() + 1);
    pending[i].state.store(kListed);
    return i;
  }
  return -1;
}

void Unlist(int& slot) {
  if (slot >= 0) pending[slot].state.store(kFree);
  slot = -1;
}

// The file a chain of symlinks ends at; a link that names no file yet ends the chain at the file it
// names, which the export then makes. A loop is left at a link, which opening then refuses (ELOOP).
std::filesystem::path FollowLinks(std::filesystem::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    std::filesystem::path next = std::filesystem::read_symlink(path, ec);
    if (ec) return path;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path;
}

std::string RandomSuffix() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the kernel's randomness the name only has to differ from its neighbours; O_EXCL decides.
    static std::atomic<unsigned> counter{0};
    const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + counter++;
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kLetters[b % (sizeof kLetters - 1)];
  return suffix;
}

// A new name of the user's, made exclusively by make (a result of -1 with errno when it cannot be) and
// listed for the signal handlers with no signal in between: an interrupt can neither leave it behind
// unlisted nor remove a file of another's.
template <typename Make>
int MakeListed(const std::string& path, int& slot, Make make) {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  const int fd = make();
  const int error = errno;
  if (fd >= 0) slot = List(path);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return fd;
}

int CreateListed(const std::string& path, int& slot) {
  return MakeListed(path, slot, [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
}

// Gives the open file named opened (under /proc) the name path; 0 when it did.
int LinkListed(const std::string& opened, const std::string& path, int& slot) {
  return MakeListed(path, slot, [&] {
    return ::linkat(AT_FDCWD, opened.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
  });
}

// Writes all of data, going on where a signal's handler interrupted the write (a host may install one
// without SA_RESTART, and a pipe is written in pieces): 0, or the errno of a real failure.
int WriteAll(std::FILE* file, const char* data, std::size_t size) {
  while (size > 0) {
    errno = 0;
    const std::size_t written = std::fwrite(data, 1, size, file);
    data += written;
    size -= written;
    if (size == 0) break;
    if (errno != EINTR) return errno ? errno : EIO;
    std::clearerr(file);
  }
  return 0;
}

// fflush and fsync, each retried when a signal interrupted it; 0 or the errno of a real failure.
int Flush(std::FILE* file) {
  while (std::fflush(file) != 0) {
    if (errno != EINTR) return errno;
    std::clearerr(file);
  }
  return 0;
}

int Sync(int fd) {
  while (::fsync(fd) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

}  // namespace

OutputFile::OutputFile(std::string target, Encoding encoding) : target_(std::move(target)), encoding_(encoding) {
  const std::filesystem::path written = FollowLinks(target_);
  written_ = written.string();
  struct stat existing {};
  const bool exists = ::stat(written_.c_str(), &existing) == 0;
  // A pipe or a device is written where it is. Asked by the name given, the kernel follows links that
  // name no file in the tree: /dev/stdout on a pipe ends at "pipe:[N]", which no path reaches.
  struct stat named {};
  if (::stat(target_.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) {
    file_ = std::fopen(target_.c_str(), "wb");
    if (!file_) fail(errno);
    kind_ = Kind::Direct;
  } else if (exists && !S_ISREG(existing.st_mode)) {
    file_ = std::fopen(written_.c_str(), "wb");
    if (!file_) fail(errno);
    kind_ = Kind::Direct;
  } else {
    const std::filesystem::path folder = written.parent_path().empty() ? "." : written.parent_path();
    base_ = (folder / ("." + written.filename().string() + ".")).string();
    // A file without a name until Keep: a process killed before then leaves nothing in the folder. A
    // file system that cannot make one gets a hidden name at once, which only a handled signal removes.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      kind_ = Kind::Unnamed;
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
      kind_ = Kind::Named;
      fd = CreateNamed(-1);
    }
    if (fd < 0) {
      const int error = errno;
      // A folder that is there but makes no new file (/proc, /sys) would read as a missing one.
      std::error_code ec;
      if (error == ENOENT && std::filesystem::is_directory(folder, ec))
        fail(error, ComponentText("这个文件夹不能建立新文件：") + written.parent_path().string());
      fail(error);
    }
    // The target's mode goes with its content; a new file has the mode the umask gave it at open.
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
      const int error = errno;
      ::close(fd);
      fail(error);
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
      const int error = errno;
      ::close(fd);
      fail(error);
    }
  }
  if (encoding_ == Encoding::Utf16Le)
    if (const int error = WriteAll(file_, "\xFF\xFE", 2)) fail(error);
}

int OutputFile::CreateNamed(int unnamed) {
  // /proc names the open file for a process without the right to link a descriptor by itself.
  const std::string opened = "/proc/self/fd/" + std::to_string(unnamed);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = base_ + RandomSuffix();
    const int fd = unnamed < 0 ? CreateListed(temporary_, slot_) : LinkListed(opened, temporary_, slot_);
    if (fd >= 0 || errno != EEXIST) {
      if (fd < 0) {
        const int error = errno;
        temporary_.clear();
        errno = error;
      }
      return fd;
    }
  }
  temporary_.clear();
  return -1;
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::Write(std::string_view text) {
  if (!file_) fail(EBADF);
  int error = 0;
  if (encoding_ == Encoding::Utf16Le) {
    const std::vector<std::uint8_t> bytes = Utf8ToUtf16Le(text);
    error = WriteAll(file_, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  } else {
    error = WriteAll(file_, text.data(), text.size());
  }
  if (error) fail(error);
}

void OutputFile::Keep() {
  if (!file_) fail(EBADF);
  if (keepNoMore.load()) fail(EINTR);
  if (const int error = Flush(file_)) fail(error);
  // A pipe or a device has nothing to make durable, and refuses to be asked.
  if (kind_ != Kind::Direct)
    if (const int error = Sync(::fileno(file_))) fail(error);
  // The name it is renamed from: for the moment between the two, the only time it has one.
  if (kind_ == Kind::Unnamed && CreateNamed(::fileno(file_)) < 0) fail(errno);
  std::FILE* file = file_;
  file_ = nullptr;
  // Everything is written and synced: a close a signal interrupted has closed the file all the same.
  if (std::fclose(file) != 0 && errno != EINTR) fail(errno);
  if (kind_ == Kind::Direct) return;
  if (::rename(temporary_.c_str(), written_.c_str()) != 0) fail(errno);
  Unlist(slot_);
  temporary_.clear();
}

void OutputFile::RemoveUnkept() noexcept {
  for (PendingSlot& slot : pending)
    if (slot.state.load() == kListed) ::unlink(slot.path);
}

void OutputFile::KeepNoMore() noexcept { keepNoMore.store(true); }

void OutputFile::fail(int error, const std::string& cause) {
  discard();
  AutomationError e = xml_detail::FileErrorFromErrno(error, target_, xml_detail::FileErrorNumber::PathNotFound);
  e.description = ComponentText("无法写入文件：") + target_ + " (" + (cause.empty() ? std::strerror(error) : cause) + ")";
  throw e;
}

void OutputFile::discard() noexcept {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (temporary_.empty()) return;
  Unlist(slot_);
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

void RefuseAccountSetAsOutput(const std::string& target, const std::string& accountSet) {
  if (accountSet.empty()) return;
  // The engine's files beside the account set come and go with its connections: one that is not
  // there now is still refused by its name.
  std::error_code ec;
  const std::filesystem::path named = std::filesystem::weakly_canonical(std::filesystem::absolute(target, ec), ec);
  const std::filesystem::path set = std::filesystem::weakly_canonical(std::filesystem::absolute(accountSet, ec), ec);
  struct stat output {};
  const bool exists = ::stat(target.c_str(), &output) == 0;
  for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
    const std::string file = accountSet + companion;
    struct stat found {};
    const bool same = exists ? ::stat(file.c_str(), &found) == 0 && found.st_dev == output.st_dev &&
                                   found.st_ino == output.st_ino
                             : !set.empty() && named == set.string() + companion;
    if (same) throw AutomationError(kLibraryRefusal, "Quillane", ComponentText("输出文件就是账套的文件，未写入：") + target);
  }
}

}  // namespace quillane
