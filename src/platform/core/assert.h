#pragma once
// SPRUNG_ASSERT(condition, message): an engine invariant, checked in debug builds only.
//
// In a debug build a false condition writes one error line to stderr through the engine's log
// (its default sink, put back first: a sink a test swapped in would swallow the line),
//     "[error] <file>:<line>: assertion failed: <condition>: <message>"
// and aborts the process, so a broken invariant stops at the place it broke rather than
// corrupting state that fails much later. With NDEBUG defined (release builds) the macro
// compiles to nothing and the condition is not evaluated: it must have no side effects the
// program relies on.
//
// For invariants the engine itself keeps, not for checking input or a scene's set-up: a
// mistake a person can make (a bad level file, a reference left unset) is reported, not
// asserted.

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace engine {

// Logs the failed assertion and aborts; called by SPRUNG_ASSERT in debug builds.
[[noreturn]] inline void AssertionFailed(std::string_view condition, std::string_view message,
                                         std::string_view file, int line) {
  std::string text(file);
  text += ':';
  text += std::to_string(line);
  text += ": assertion failed: ";
  text += condition;
  text += ": ";
  text += message;
  Log::SetSink({});
  Log::Error(text);
  std::abort();
}

}  // namespace engine

#ifdef NDEBUG
// sizeof keeps the condition compiled (names stay checked) without evaluating it.
#define SPRUNG_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define SPRUNG_ASSERT(condition, message)                                                 \
  do {                                                                                    \
    if (!(condition)) ::engine::AssertionFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)
#endif
