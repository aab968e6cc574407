#pragma once
// Starts the analytics service before its first frame, for scenes that report nothing
// themselves. Starting it again (an AnalyticsAdapter does too) changes nothing.

#include "platform/core/component.h"

class AnalyticsInit : public engine::Component {
 public:
  void Start() override;
};
