#pragma once
// Reports each level's start, failure and completion to the analytics service as progression
// events. The three report operations fit the race start and the race director's win and fail
// channels.
//
// Each of the three progression strings comes from the scene: an IntRef sent as the alias, "_"
// and the 1-based number in at least three digits (level index 4 with alias "level" gives
// "level_005"), or a StringRef sent as the alias, "_" and its text. A level is left out (an empty
// string) when its reference is unassigned or its text empty, or when the reference its type
// names is missing altogether (std::nullopt), which also logs a warning on every report. The
// adapter does not check the order: an empty level 1 before a filled level 2 is sent as is.
//
// Each report also writes a debug line: "[Analytics] <status>: <p1> <p2> <p3>".

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/services/analytics_backend.h"
#include "platform/shared/shared.h"

namespace Velmora {

class AnalyticsAdapter : public engine::Component {
 public:
  enum class ProgressionVarType { Int = 0, String = 1 };

  // The tag that opens the adapter's log lines.
  static constexpr const char* kLogTag = "[Analytics]";

  ProgressionVarType progression1_Type = ProgressionVarType::Int;
  std::optional<engine::StringRef> progression1String;
  std::optional<engine::IntRef> progression1Int;
  ProgressionVarType progression2_Type = ProgressionVarType::Int;
  std::optional<engine::StringRef> progression2String;
  std::optional<engine::IntRef> progression2Int;
  ProgressionVarType progression3_Type = ProgressionVarType::Int;
  std::optional<engine::StringRef> progression3String;
  std::optional<engine::IntRef> progression3Int;
  std::string progression1Alias;
  std::string progression2Alias;
  std::string progression3Alias;

  // Which reference the editor shows for each level.
  bool P1ShowString() const { return progression1_Type == ProgressionVarType::String; }
  bool P1ShowInt() const { return !P1ShowString(); }
  bool P2ShowString() const { return progression2_Type == ProgressionVarType::String; }
  bool P2ShowInt() const { return !P2ShowString(); }
  bool P3ShowString() const { return progression3_Type == ProgressionVarType::String; }
  bool P3ShowInt() const { return !P3ShowString(); }

  // Initialises the analytics service.
  void Start() override;

  void ReportLevelStart() { Report(engine::ProgressionStatus::Start); }
  void ReportLevelFail() { Report(engine::ProgressionStatus::Fail); }
  void ReportLevelComplete() { Report(engine::ProgressionStatus::Complete); }

  // (intVariable + 1) in decimal, at least three digits: 0 -> "001", 41 -> "042", 999 -> "1000".
  static std::string FormatInt(int intVariable);

 private:
  void Report(engine::ProgressionStatus status);
  std::string GetUserProgression1() const;
  std::string GetUserProgression2() const;
  std::string GetUserProgression3() const;
  std::string GetUserProgression(bool useInt, const std::string& alias,
                                 const std::optional<engine::IntRef>& progressionInt,
                                 const std::optional<engine::StringRef>& progressionString) const;
  static std::string GetUserProgressionString(const std::string& alias, const engine::IntRef& intIndex);
  static std::string GetUserProgressionString(const std::string& alias,
                                              const engine::StringRef& progressionString);
};

}  // namespace Velmora
