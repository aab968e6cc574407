#pragma once
// An analytics backend that sends nothing and keeps every progression event,
// in order, for tests of the game's reports.

#include <ostream>
#include <string>
#include <vector>

#include "platform/services/analytics_backend.h"

namespace engine {

struct ProgressionEvent {
  ProgressionStatus status = ProgressionStatus::Start;
  std::string progression1, progression2, progression3;

  bool operator==(const ProgressionEvent&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const ProgressionEvent& e) {
    return os << ProgressionStatusName(e.status) << "(\"" << e.progression1 << "\", \"" << e.progression2
              << "\", \"" << e.progression3 << "\")";
  }
};

class RecordingAnalyticsBackend final : public AnalyticsBackend {
 public:
  void Initialize() override { ++initializeCalls_; }
  void SendProgressionEvent(ProgressionStatus status, std::string_view progression1,
                            std::string_view progression2, std::string_view progression3) override {
    events_.push_back(
        {status, std::string(progression1), std::string(progression2), std::string(progression3)});
  }

  // How often Initialize was called (each call counts, though only the first matters).
  int InitializeCalls() const { return initializeCalls_; }
  const std::vector<ProgressionEvent>& Events() const { return events_; }

 private:
  int initializeCalls_ = 0;
  std::vector<ProgressionEvent> events_;
};

}  // namespace engine
