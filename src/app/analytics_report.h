#pragma once
// `sprung --analytics-report [PATH]`: how the recorded levels went, per level, from the
// analytics log (the PATH given, else --analytics PATH, else the default log). Status 0 with the
// table, or 1 with the reason when the log cannot be read.

#include <ostream>

#include "app/command_line.h"

int PrintAnalyticsReport(const CommandLine& options, std::ostream& out);
