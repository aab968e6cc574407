/*
 * Hands on the engine pointer's touch list and keeps no state.
 */
#include "widgets/input_helper.h"

std::vector<engine::Touch> InputHelper::GetTouches(engine::Engine& engine) {
  return engine::Pointer::Of(engine).Touches();
}
