#pragma once
// The outcome of an operation that can fail with a reason a person reads.
//
// `Result<T>` holds either a value or an error text; `Status` (Result<void>)
// holds nothing on success. The error is one line meant for a log or a
// terminal ("<what>: <why>"), never empty on failure: a failure without a
// reason is taken as "failed" so a caller never prints a blank line.
//
//   Result<Level> level = LoadLevel(path);
//   if (!level) return Status::Fail(level.error());
//   Use(*level);
//
// Misuse: reading value() of a failure, or error() of a success, is a bug;
// debug builds assert on it.

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

template <typename T>
class [[nodiscard]] Result {
 public:
  static Result Ok(T value) { return Result(std::move(value)); }
  static Result Fail(std::string error) {
    Result r;
    r.error_ = error.empty() ? std::string("failed") : std::move(error);
    return r;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return *value_;
  }
  const T& value() const& {
    assert(ok());
    return *value_;
  }
  T&& value() && {
    assert(ok());
    return std::move(*value_);
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const std::string& error() const {
    assert(!ok());
    return error_;
  }

 private:
  Result() = default;
  explicit Result(T value) : value_(std::move(value)) {}

  std::optional<T> value_;
  std::string error_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  static Result Ok() { return Result(); }
  static Result Fail(std::string error) {
    Result r;
    r.error_ = error.empty() ? std::string("failed") : std::move(error);
    r.failed_ = true;
    return r;
  }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  const std::string& error() const {
    assert(!ok());
    return error_;
  }

 private:
  Result() = default;

  std::string error_;
  bool failed_ = false;
};

using Status = Result<void>;

}  // namespace engine
