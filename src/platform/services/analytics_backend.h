#pragma once
// The analytics service the game reports level progression to.
//
// A progression event carries a status and up to three progression strings,
// from the coarsest level down ("world_001", "level_004", ""); an empty string
// stands for a level that is left out, and the service does not check that the
// filled ones come first. Sending returns at once: delivery, batching and
// retries are the backend's business, and a failed delivery is never reported
// back to the game. Main thread only.

#include <string_view>

namespace engine {

enum class ProgressionStatus { Start, Fail, Complete };

// "Start", "Fail" or "Complete", for log lines.
std::string_view ProgressionStatusName(ProgressionStatus status);

class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;

  // Starts the service. Several components may ask; after the first call the
  // rest change nothing. Events sent before it are the backend's to keep or drop.
  virtual void Initialize() = 0;

  virtual void SendProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                    std::string_view progression2, std::string_view progression3) = 0;
};

// Sends nothing anywhere: headless runs and tests that do not check analytics.
class NullAnalyticsBackend final : public AnalyticsBackend {
 public:
  void Initialize() override {}
  void SendProgressionEvent(ProgressionStatus, std::string_view, std::string_view,
                            std::string_view) override {}
};

}  // namespace engine
