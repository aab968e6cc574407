/*
 * Turns three configured progression values into strings and sends them with a status to the
 * analytics service, which Start initialises. The type of each level selects its int or string
 * reference, and the matching overload joins the value to the alias. The references are read again
 * on every report, so each event carries the values of that moment.
 */
#include "services/analytics_adapter.h"

#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/services.h"

namespace Velmora {

std::string AnalyticsAdapter::FormatInt(int intVariable) {
  // In 64 bits, so the largest index still gives its successor rather than overflowing.
  char text[24];
  // The width is a minimum, and a minus sign counts towards it: -5 gives "-04". The longest
  // result, "-2147483647" for the smallest int, needs 12 bytes with its terminator, so nothing is
  // cut off.
  std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(intVariable) + 1);
  return text;
}

void AnalyticsAdapter::Start() {
  engine::Services::Of(engine()).Analytics().Initialize();
}

void AnalyticsAdapter::Report(engine::ProgressionStatus status) {
  // Read once into locals, so the event and the log line carry the same strings.
  const std::string p1 = GetUserProgression1();
  const std::string p2 = GetUserProgression2();
  const std::string p3 = GetUserProgression3();
  engine::Services::Of(engine()).Analytics().SendProgressionEvent(status, p1, p2, p3);
  engine::Log::Debug(std::string(kLogTag) + " " + std::string(engine::ProgressionStatusName(status)) + ": " +
                     p1 + " " + p2 + " " + p3);
}

std::string AnalyticsAdapter::GetUserProgression1() const {
  return GetUserProgression(progression1_Type != ProgressionVarType::String, progression1Alias,
                            progression1Int, progression1String);
}
std::string AnalyticsAdapter::GetUserProgression2() const {
  return GetUserProgression(progression2_Type != ProgressionVarType::String, progression2Alias,
                            progression2Int, progression2String);
}
std::string AnalyticsAdapter::GetUserProgression3() const {
  return GetUserProgression(progression3_Type != ProgressionVarType::String, progression3Alias,
                            progression3Int, progression3String);
}

std::string AnalyticsAdapter::GetUserProgression(
    bool useInt, const std::string& alias, const std::optional<engine::IntRef>& progressionInt,
    const std::optional<engine::StringRef>& progressionString) const {
  // There is no fallback to the other kind: a level of type Int with only a string reference set
  // ends in the warning below.
  if (useInt && progressionInt) return GetUserProgressionString(alias, *progressionInt);
  if (!useInt && progressionString) return GetUserProgressionString(alias, *progressionString);
  engine::Log::Warning(std::string(kLogTag) + " the AnalyticsAdapter on '" + gameObject().Name() +
                       "' has no progression value for a level of type " + (useInt ? "Int" : "String"));
  return {};
}

std::string AnalyticsAdapter::GetUserProgressionString(const std::string& alias,
                                                       const engine::IntRef& intIndex) {
  // An unassigned reference gives an empty level without a warning, unlike a missing one.
  if (!intIndex.IsAssigned()) return {};
  return alias + "_" + FormatInt(intIndex.Value());
}

std::string AnalyticsAdapter::GetUserProgressionString(const std::string& alias,
                                                       const engine::StringRef& progressionString) {
  if (!progressionString.IsAssigned()) return {};
  const std::string value = progressionString.Value();
  // Stops here so that an empty text does not send a bare "level_".
  if (value.empty()) return {};
  return alias + "_" + value;
}

}  // namespace Velmora
