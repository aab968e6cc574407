/*
 * Names a progression status; a value outside the enum gets past the switch and reads "Start".
 */
#include "platform/services/analytics_backend.h"

namespace engine {

std::string_view ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Fail:
      return "Fail";
    case ProgressionStatus::Complete:
      return "Complete";
  }
  return "Start";
}

}  // namespace engine
