#pragma once
// A progress file of a test's own: under the temporary folder, named for the
// test and the process, gone when the test starts and again when it ends. A
// game session pointed at it never plays on from another test's progress, nor
// from a player's.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

class FreshProgress {
 public:
  explicit FreshProgress(std::string_view name)
      : path_((std::filesystem::temp_directory_path() /
               ("sprung-" + std::string(name) + "-" + std::to_string(::getpid()) + ".json"))
                  .string()) {
    std::filesystem::remove(path_);
  }
  ~FreshProgress() { std::filesystem::remove(path_); }
  FreshProgress(const FreshProgress&) = delete;
  FreshProgress& operator=(const FreshProgress&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
