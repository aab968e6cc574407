#include "platform/nav/navmesh_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/user_dirs.h"
#include "platform/nav/fnv1a.h"

namespace engine {
namespace {

// The format tag: a new layout of the file gets a new tag, and old files then
// read as damaged and are rebuilt.
constexpr std::array<char, 8> kMagic = {'S', 'P', 'R', 'N', 'A', 'V', '0', '1'};

struct FileHeader {
  std::array<char, 8> magic;
  uint64_t key;
  uint64_t size;      // bytes of data after the header
  uint64_t checksum;  // Fnv1a64 of the data
};
static_assert(sizeof(FileHeader) == 32);

// A level's mesh is tens of kilobytes; anything this large is not ours.
constexpr uint64_t kMaxDataBytes = 64ull << 20;

std::string ErrnoText(int err) {
  return std::system_category().message(err);
}

void WarnDamaged(const std::filesystem::path& file, const std::string& reason) {
  Log::Warning("navigation: ignoring the cached mesh " + file.string() + " (" + reason +
               "); building it again");
}

bool ReadAll(int fd, uint8_t* into, size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, into, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    into += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The entry's data, or nothing when there is no file (silently) or it is
// damaged (with a warning).
std::optional<std::vector<uint8_t>> ReadEntry(const std::filesystem::path& file, uint64_t key) {
  // Non-blocking: a FIFO planted at the name must not hang the level load.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) WarnDamaged(file, "cannot open it: " + ErrnoText(errno));
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> result;
  std::string damage;
  struct stat st {};
  FileHeader header{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    damage = "not a regular file";
  } else if (static_cast<uint64_t>(st.st_size) < sizeof(FileHeader)) {
    damage = "shorter than its header";
  } else if (!ReadAll(fd, reinterpret_cast<uint8_t*>(&header), sizeof header)) {
    damage = "cannot read its header";
  } else if (header.magic != kMagic) {
    damage = "not a mesh file of this version";
  } else if (header.key != key) {
    damage = "made for other geometry";
  } else if (header.size > kMaxDataBytes ||
             header.size != static_cast<uint64_t>(st.st_size) - sizeof header) {
    damage = "truncated or overlong: " + std::to_string(st.st_size - static_cast<off_t>(sizeof header)) +
             " bytes of data where the header says " + std::to_string(header.size);
  } else {
    std::vector<uint8_t> data(static_cast<size_t>(header.size));
    if (!ReadAll(fd, data.data(), data.size())) {
      damage = "cannot read its data";
    } else if (Fnv1a64(data.data(), data.size()) != header.checksum) {
      damage = "its data does not match its checksum";
    } else {
      result = std::move(data);
    }
  }
  ::close(fd);
  if (!damage.empty()) WarnDamaged(file, damage);
  return result;
}

// Writes the entry beside its final name and renames it into place, so the
// name only ever holds a whole file. No fsync: after a crash a cache file may
// come back short or empty, which the checksum catches at the next read.
std::optional<std::string> WriteEntry(const std::filesystem::path& file, uint64_t key,
                                      const std::vector<uint8_t>& data) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return "cannot create " + file.parent_path().string() + ": " + ec.message();
  std::string temp = file.string() + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return "cannot create a file in " + file.parent_path().string() + ": " + ErrnoText(errno);

  FileHeader header{kMagic, key, data.size(), Fnv1a64(data.data(), data.size())};
  std::optional<std::string> error;
  if (!WriteAll(fd, reinterpret_cast<const uint8_t*>(&header), sizeof header) ||
      !WriteAll(fd, data.data(), data.size())) {
    error = "cannot write " + temp + ": " + ErrnoText(errno);
  }
  // A full disk on some filesystems only shows at the close.
  if (::close(fd) != 0 && !error) error = "cannot write " + temp + ": " + ErrnoText(errno);
  if (!error && std::rename(temp.c_str(), file.c_str()) != 0) {
    error = "cannot rename " + temp + " to " + file.string() + ": " + ErrnoText(errno);
  }
  if (error) ::unlink(temp.c_str());
  return error;
}

}  // namespace

NavMeshCache::NavMeshCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::filesystem::path NavMeshCache::EntryPath(const std::filesystem::path& directory, uint64_t key) {
  std::array<char, 17> hex{};
  std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(key));
  return directory / (std::string(hex.data()) + ".navmesh");
}

const std::vector<uint8_t>* NavMeshCache::Find(uint64_t key, Source& from) {
  for (auto it = memory_.begin(); it != memory_.end(); ++it) {
    if (it->key != key) continue;
    memory_.splice(memory_.begin(), memory_, it);
    from = Source::Memory;
    return &memory_.front().data;
  }
  from = Source::Miss;
  if (directory_.empty()) return nullptr;
  std::optional<std::vector<uint8_t>> data = ReadEntry(EntryPath(directory_, key), key);
  if (!data) return nullptr;
  from = Source::Disk;
  return &Remember(key, std::move(*data));
}

void NavMeshCache::Store(uint64_t key, std::vector<uint8_t> data) {
  const std::vector<uint8_t>& kept = Remember(key, std::move(data));
  if (directory_.empty()) return;
  if (std::optional<std::string> error = WriteEntry(EntryPath(directory_, key), key, kept)) {
    Log::Warning("navigation: mesh not cached on disk: " + *error);
  }
}

const std::vector<uint8_t>& NavMeshCache::Remember(uint64_t key, std::vector<uint8_t> data) {
  for (auto it = memory_.begin(); it != memory_.end(); ++it) {
    if (it->key == key) {
      memory_.erase(it);
      break;
    }
  }
  memory_.push_front(Entry{key, std::move(data)});
  if (memory_.size() > kMemoryEntries) memory_.pop_back();
  return memory_.front().data;
}

std::filesystem::path DefaultNavMeshCacheDirectory() {
  const std::filesystem::path dir = SprungUserDir("XDG_CACHE_HOME", ".cache");
  return dir.empty() ? dir : dir / "navmesh";
}

}  // namespace engine
