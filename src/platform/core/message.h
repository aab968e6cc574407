#pragma once
// Named operations of a component, reached by name from delayed invocation
// and from animation events.

#include <functional>
#include <string>
#include <variant>

namespace engine {

// The optional argument a named message carries (an animation event's value).
using MessageArg = std::variant<std::monostate, int, float, std::string>;
using MessageHandler = std::function<void(const MessageArg&)>;

}  // namespace engine
