/*
 * Settles on one log path, reads its records and writes the per-level funnel to the given stream;
 * failure reasons go to stderr instead, so that stream gets nothing when the status is 1.
 */
#include "app/analytics_report.h"

#include <filesystem>
#include <iostream>

#include "platform/services/analytics_funnel.h"
#include "platform/services/analytics_log.h"

int PrintAnalyticsReport(const CommandLine& options, std::ostream& out) {
  std::filesystem::path path = options.analyticsReportPath;
  if (path.empty()) path = options.analyticsPath;
  if (path.empty()) path = engine::DefaultAnalyticsPath();
  // Still empty here means neither option named a log and no default was found.
  if (path.empty()) {
    std::cerr << "sprung: no analytics log: HOME is not set and no PATH was given\n";
    return 1;
  }
  const engine::Result<std::vector<engine::AnalyticsRecord>> records = engine::ReadAnalyticsLog(path);
  if (!records) {
    std::cerr << "sprung: " << records.error() << "\n";
    return 1;
  }
  out << "analytics: " << path.string() << "\n" << engine::FormatFunnel(engine::FunnelPerLevel(*records));
  return 0;
}
