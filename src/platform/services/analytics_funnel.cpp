/*
 * Counts progression records per level and prints the counts as a table. FunnelPerLevel groups
 * records by the name LevelName builds, and FormatFunnel takes its result, adds the totals and
 * lays out each line through Row.
 */
#include "platform/services/analytics_funnel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace engine {
namespace {

// Gaps close up: "world_001", "", "a" gives "world_001/a". Records whose filled strings match
// therefore share one level.
std::string LevelName(const AnalyticsRecord& r) {
  std::string name;
  for (const std::string* part : {&r.progression1, &r.progression2, &r.progression3}) {
    if (part->empty()) continue;
    if (!name.empty()) name += '/';
    name += *part;
  }
  return name.empty() ? "(no level)" : name;
}

std::string Row(const std::string& level, int starts, int fails, int completes, double rate, int width) {
  char line[64];
  // Rounded before printing so halves go up: 1 of 8 is 12.5 and shows 13%, where printf alone
  // could give 12.
  std::snprintf(line, sizeof line, "  %7d %6d %10d %10.0f%%\n", starts, fails, completes,
                std::round(rate * 100));
  std::string text = level;
  text.resize(static_cast<size_t>(width), ' ');
  return text + line;
}

}  // namespace

std::vector<LevelFunnel> FunnelPerLevel(const std::vector<AnalyticsRecord>& records) {
  // The map's key order is what sorts the result by name.
  std::map<std::string, LevelFunnel> levels;
  for (const AnalyticsRecord& r : records) {
    if (r.kind != AnalyticsRecord::Kind::Progression) continue;
    LevelFunnel& f = levels[LevelName(r)];
    switch (r.status) {
      case ProgressionStatus::Start:
        ++f.starts;
        break;
      case ProgressionStatus::Fail:
        ++f.fails;
        break;
      case ProgressionStatus::Complete:
        ++f.completes;
        break;
    }
  }
  std::vector<LevelFunnel> funnel;
  for (auto& [name, f] : levels) {
    f.level = name;
    funnel.push_back(f);
  }
  return funnel;
}

std::string FormatFunnel(const std::vector<LevelFunnel>& funnel) {
  if (funnel.empty()) return "no progression events recorded\n";
  // Starting at 5 also fits "total", so Row's resize pads and never cuts a name.
  int width = 5;  // "level"
  LevelFunnel total{"total"};
  for (const LevelFunnel& f : funnel) {
    width = std::max(width, static_cast<int>(f.level.size()));
    total.starts += f.starts;
    total.fails += f.fails;
    total.completes += f.completes;
  }
  std::string header = "level";
  header.resize(static_cast<size_t>(width), ' ');
  std::string text = header + "   starts  fails  completes  completion\n";
  for (const LevelFunnel& f : funnel)
    text += Row(f.level, f.starts, f.fails, f.completes, f.CompletionRate(), width);
  // The total's rate comes from the summed counts, not from averaging levels: 1 of 1 and 0 of 3
  // give 25%, not 50%.
  text += Row(total.level, total.starts, total.fails, total.completes, total.CompletionRate(), width);
  return text;
}

}  // namespace engine
