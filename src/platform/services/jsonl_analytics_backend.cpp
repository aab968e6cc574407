/*
 * Appends analytics events to a local log file, one line each. Both event methods build a record
 * and pass it to Append, which stamps it, opens the file if needed, rotates it when full and
 * writes the line. The state shared between calls is fd_, where -1 means closed, and size_, which
 * follows the file's length. A failure drops the current event and leaves the file closed, so the
 * next event tries again from Open.
 */
#include "platform/services/jsonl_analytics_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <system_error>

#include "platform/core/log.h"

namespace engine {
namespace {

std::string RandomSession() {
  std::random_device device;
  // Two 32-bit draws fill the upper and lower halves. The format pads with zeros, so a value of
  // 0x2a still gives 16 digits, and the buffer has one more place for the terminator.
  const uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// The length up to and with the last newline: what is left of a file whose last line was torn.
off_t WholeLinesLength(int fd, off_t size) {
  char buffer[4096];
  off_t end = size;
  while (end > 0) {
    // Searches backwards in blocks of up to 4096 bytes: a size of 10000 reads from 5904, then
    // 1808, then 0. Normally the first block already holds the newline.
    const off_t begin = end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
    const ssize_t got = pread(fd, buffer, static_cast<size_t>(end - begin), begin);
    // An error or a short read gives -1, on which Open leaves the length as it is.
    if (got != end - begin) return -1;
    for (ssize_t i = got - 1; i >= 0; --i) {
      if (buffer[i] == '\n') return begin + i + 1;
    }
    end = begin;
  }
  // No newline anywhere, so no whole line is left to keep.
  return 0;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text, so the loop goes on from `done`. On failure errno is
    // left for the caller's message.
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string AnalyticsTimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Taken from the same `now` as the seconds, so both parts describe one instant. They are padded
  // to three digits below: 7 becomes ".007Z".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char full[40];
  std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(millis));
  return full;
}

JsonlAnalyticsBackend::JsonlAnalyticsBackend(std::filesystem::path path, uint64_t sizeCap,
                                             std::string session)
    : path_(std::move(path)),
      sizeCap_(sizeCap),
      session_(session.empty() ? RandomSession() : std::move(session)) {}

JsonlAnalyticsBackend::~JsonlAnalyticsBackend() {
  Close();
}

void JsonlAnalyticsBackend::SendProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                                 std::string_view progression2,
                                                 std::string_view progression3) {
  // The kind stays at its default, Progression; Append fills in the time and session.
  AnalyticsRecord record;
  record.status = status;
  record.progression1 = progression1;
  record.progression2 = progression2;
  record.progression3 = progression3;
  Append(std::move(record));
}

void JsonlAnalyticsBackend::RecordAppActivation() {
  AnalyticsRecord record;
  record.kind = AnalyticsRecord::Kind::Activation;
  Append(std::move(record));
}

void JsonlAnalyticsBackend::Append(AnalyticsRecord record) {
  record.time = AnalyticsTimeNow();
  record.session = session_;
  const std::string line = FormatAnalyticsLine(record) + "\n";
  if (fd_ < 0 && !Open()) return;
  // With a cap of 1000 and 950 bytes in the file, a line of 50 still fits and one of 51 rotates
  // first. An empty file takes a line of any length, since rotating it would gain no room.
  if (size_ > 0 && size_ + line.size() > sizeCap_) {
    // The descriptor would follow the renamed file, so it is closed here and Open then creates a
    // new file at path_.
    Close();
    std::error_code ec;
    std::filesystem::rename(path_, RotatedAnalyticsPath(path_), ec);
    if (ec) return Fail("cannot rotate " + path_.string() + ": " + ec.message());
    if (!Open()) return;
  }
  if (!WriteAll(fd_, line)) {
    Fail(path_.string() + ": " + std::strerror(errno));
    // Closing makes the next event go through Open, which cuts off whatever part of this line was
    // written.
    Close();
    return;
  }
  size_ += line.size();
  // A successful write arms the warning again, so a later failure is logged too.
  warned_ = false;
}

bool JsonlAnalyticsBackend::Open() {
  std::error_code ec;
  // A bare file name has no parent, and there is no folder to make.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) {
    Fail("cannot make " + path_.parent_path().string() + ": " + ec.message());
    return false;
  }
  // Read access is needed by WholeLinesLength. O_APPEND puts each write at the current end of the
  // file, also after it has been shortened.
  fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    Fail(path_.string() + ": " + std::strerror(errno));
    return false;
  }
  struct stat info {};
  if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    Fail(path_.string() + ": not a regular file");
    Close();
    return false;
  }
  // Starting from the existing length makes the cap count lines of earlier runs.
  size_ = static_cast<uint64_t>(info.st_size);
  const off_t whole = WholeLinesLength(fd_, info.st_size);
  if (whole >= 0 && whole < info.st_size) {
    // The last run was stopped inside a line. Its start alone would glue onto the next line.
    if (ftruncate(fd_, whole) == 0) {
      Log::Warning(path_.string() + ": cut off an unfinished last line");
      size_ = static_cast<uint64_t>(whole);
    } else {
      Fail(path_.string() + ": cannot cut off an unfinished last line: " + std::strerror(errno));
      Close();
      return false;
    }
  }
  return true;
}

void JsonlAnalyticsBackend::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Append takes -1 as the sign to reopen, and a second Close then does nothing.
  fd_ = -1;
}

void JsonlAnalyticsBackend::Fail(const std::string& why) {
  if (warned_) return;
  warned_ = true;
  Log::Warning("analytics not recorded: " + why);
}

}  // namespace engine
