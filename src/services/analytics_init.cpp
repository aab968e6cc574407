/*
 * Initialises the engine's analytics service when the component starts.
 */
#include "services/analytics_init.h"

#include "platform/services/services.h"

void AnalyticsInit::Start() {
  engine::Services::Of(engine()).Analytics().Initialize();
}
