// The level tool run as a command, the way an author pipes it: new, then
// check, then simulate, each its own run of the sprung executable.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Command {
  int status = -1;
  std::string out;
};

Command Sprung(const std::string& arguments) {
  Command c;
  const std::string line = std::string(SPRUNG_EXECUTABLE) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (!pipe) return c;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    c.out.append(buffer, n);
  const int status = ::pclose(pipe);
  c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return c;
}

TEST(LevelToolCommand, NewCheckSimulate) {
  const fs::path folder = fs::temp_directory_path() / ("sprung-level-command-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string level = (folder / "made.json").string();

  const Command made = Sprung("level new --length 35 --seed 4 --runners 3 " + level);
  ASSERT_EQ(made.status, 0) << made.out;
  const Command checked = Sprung("level check " + level);
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_EQ(checked.out, level + ": ok\n");
  const Command simulated = Sprung("level simulate " + level + " --races 2 --jobs 2");
  EXPECT_EQ(simulated.status, 0) << simulated.out;
  EXPECT_NE(simulated.out.find("\n  expert      2 "), std::string::npos) << simulated.out;
  EXPECT_NE(simulated.out.find("\n  novice      2 "), std::string::npos) << simulated.out;

  // A level whose file is broken: check says so and exits 2.
  const std::string broken = (folder / "broken.json").string();
  fs::copy_file(level, broken);
  fs::resize_file(broken, 40);
  const Command refused = Sprung("level check " + broken);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out.rfind(broken + ": ", 0), 0u) << refused.out;
  fs::remove_all(folder);
}

}  // namespace
