#include "platform/sql/log_tail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <optional>

namespace quillane::sql {
namespace {

constexpr std::int64_t kLogHeaderBytes = 32, kFrameHeaderBytes = 24;

std::uint32_t bigEndian(const unsigned char* at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

// The end of the last commit frame of the log open as fd, of size bytes; nothing when the log is not one.
std::optional<std::int64_t> committedEnd(int fd, std::int64_t size) {
  std::array<unsigned char, kLogHeaderBytes> header{};
  if (size < kLogHeaderBytes || ::pread(fd, header.data(), header.size(), 0) != kLogHeaderBytes) return std::nullopt;
  const std::uint32_t magic = bigEndian(header.data());
  if (magic != 0x377f0682 && magic != 0x377f0683) return std::nullopt;
  const std::uint32_t pageSize = bigEndian(header.data() + 8);
  const std::int64_t frameBytes = kFrameHeaderBytes + (pageSize == 1 ? 65536 : pageSize);
  if (pageSize != 1 && (pageSize < 512 || pageSize > 32768 || (pageSize & (pageSize - 1)) != 0)) return std::nullopt;
  std::int64_t end = kLogHeaderBytes;
  std::array<unsigned char, kFrameHeaderBytes> frame{};
  for (std::int64_t at = kLogHeaderBytes; at + frameBytes <= size; at += frameBytes) {
    if (::pread(fd, frame.data(), frame.size(), at) != kFrameHeaderBytes) return std::nullopt;
    // A frame of an earlier generation of the log ends the current one.
    if (bigEndian(frame.data() + 8) != bigEndian(header.data() + 16) ||
        bigEndian(frame.data() + 12) != bigEndian(header.data() + 20))
      break;
    if (bigEndian(frame.data() + 4) != 0) end = at + frameBytes;
  }
  return end;
}

}  // namespace

bool CutUncommittedLogTail(const std::string& logPath) {
  const int fd = ::open(logPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  bool cut = false;
  if (::fstat(fd, &status) == 0) {
    const std::optional<std::int64_t> end = committedEnd(fd, status.st_size);
    cut = end && *end < status.st_size && ::ftruncate(fd, *end) == 0;
  }
  ::close(fd);
  return cut;
}

}  // namespace quillane::sql
