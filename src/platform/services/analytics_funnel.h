#pragma once
// The summary a level designer reads first: per level, how many plays started, failed and
// completed, and the share of starts that completed.
//
// A level is named by its progression strings joined with "/" (empty ones left out), so
// "level_004" alone, or "world_001/level_004". Activations count towards no level. A start
// without an ending (the player quit mid-race) counts as a start only, so the completion rate
// is completes over starts. Levels come in the order of their names.

#include <string>
#include <vector>

#include "platform/services/analytics_log.h"

namespace engine {

struct LevelFunnel {
  std::string level;
  int starts = 0;
  int fails = 0;
  int completes = 0;

  // Completes over starts, 0 when nothing started.
  double CompletionRate() const { return starts > 0 ? static_cast<double>(completes) / starts : 0.0; }
  bool operator==(const LevelFunnel&) const = default;
};

std::vector<LevelFunnel> FunnelPerLevel(const std::vector<AnalyticsRecord>& records);

// A table with a header line, one line per level and a total, or a line saying there is nothing.
std::string FormatFunnel(const std::vector<LevelFunnel>& funnel);

}  // namespace engine
