#pragma once
// `sprung level ...`: the level author's command-line tool.
//
//   sprung level check FILE...
//       every problem of each level file (its own checks and the geometry
//       rules, see level_checks.h), one line each; exit status 2 on any. A
//       level set file is checked as a set, then every level it lists.
//   sprung level simulate FILE... --races N [--jobs J] [--seed S]
//       N seeded headless races per level for each pilot, the expert and the
//       novice autopilot, spread over J worker processes, and a balance table
//       per level. Seeds S to S + N - 1 (S defaults to 0).
//   sprung level new --length L --seed S [--runners N] [--name NAME] OUT
//       writes a new playable level file: the default layout for a floor of
//       length L (default_level.h) with springs scattered from seed S. An
//       existing OUT is left alone.
//
// Exit status: 0 done, 1 a file could not be written, 2 a bad command line or
// a level with problems.

#include <ostream>
#include <string>
#include <vector>

// `args` are the arguments after "level".
int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string LevelToolUsage();
