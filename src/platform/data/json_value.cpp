/*
 * Turns parsed JSON nodes into checked C++ values. A value holds a node pointer, its path in the
 * document and the state shared with the reader; indexing makes a child with a longer path. The As
 * methods test the kind, then any limits, and write `out` only on success. The Read methods look
 * up a key and pass the child to the matching As method. Failures end in Fail, which records them
 * in the shared state.
 */
#include "platform/data/json_value.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/data/data_error.h"
#include "platform/data/json_internal.h"
#include "platform/data/number_text.h"

namespace engine {
namespace {

using data_internal::Json;
using data_internal::NodeOf;

constexpr std::size_t kMaxShownLength = 40;

// A text of 40 bytes stays whole; one of 41 becomes its first 37 and three dots, 40 again.
std::string Cut(std::string text) {
  if (text.size() > kMaxShownLength) text = text.substr(0, kMaxShownLength - 3) + "...";
  return text;
}

// Bytes that are not UTF-8 come out as a replacement character; the library's default handler
// would throw on them.
std::string Dumped(const Json& value) {
  // ASCII-only, so cutting it never splits a character.
  return value.dump(-1, ' ', true, Json::error_handler_t::replace);
}

bool Listed(std::span<const std::string_view> names, std::string_view key) {
  return std::find(names.begin(), names.end(), key) != names.end();
}

std::string ChildPath(const std::string& parent, std::string_view key) {
  return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

}  // namespace

bool JsonValue::IsObject() const {
  return NodeOf(node_).is_object();
}
bool JsonValue::IsArray() const {
  return NodeOf(node_).is_array();
}
bool JsonValue::IsString() const {
  return NodeOf(node_).is_string();
}
bool JsonValue::IsNumber() const {
  return NodeOf(node_).is_number();
}
bool JsonValue::IsBoolean() const {
  return NodeOf(node_).is_boolean();
}

// False for anything but an object, so the Read methods then succeed without reading; Fields is
// what reports the wrong kind.
bool JsonValue::Has(std::string_view key) const {
  const Json& value = NodeOf(node_);
  return value.is_object() && value.contains(key);
}

// The key must be present. The child points into the reader's document and must not outlive it.
JsonValue JsonValue::operator[](std::string_view key) const {
  assert(Has(key));
  return JsonValue(state_, &NodeOf(node_).at(key), ChildPath(path_, key));
}

// Only arrays have a size here, so AsVector3 and AsRange refuse a wrong kind and a wrong length
// with one comparison.
std::size_t JsonValue::size() const {
  const Json& value = NodeOf(node_);
  return value.is_array() ? value.size() : 0;
}

JsonValue JsonValue::operator[](std::size_t index) const {
  assert(index < size());
  return JsonValue(state_, &NodeOf(node_)[index], path_ + "[" + std::to_string(index) + "]");
}

std::string_view JsonValue::StringView() const {
  assert(IsString());
  return NodeOf(node_).get_ref<const std::string&>();
}

std::string JsonValue::Shown() const {
  return Cut(Dumped(NodeOf(node_)));
}

// Const because the message goes into the shared state, not into this value. The result is false
// so that a check can end in `return Fail(...)`.
bool JsonValue::Fail(std::string_view reason) const {
  if (state_->error.empty()) state_->error = DataErrorLine(state_->file, path_, reason);
  return false;
}

bool JsonValue::Fields(std::span<const std::string_view> required,
                       std::span<const std::string_view> optional) const {
  const Json& value = NodeOf(node_);
  if (!value.is_object())
    return Fail(std::string(path_.empty() ? "must be a JSON object" : "must be an object") + ", got " +
                Shown());
  // Unknown fields are looked for before missing ones, so a misspelt required field is reported
  // under the name the author typed, with the accepted names beside it.
  for (const auto& item : value.items()) {
    if (Listed(required, item.key()) || Listed(optional, item.key())) continue;
    std::string names;
    for (const auto list : {required, optional})
      for (std::string_view name : list)
        names += (names.empty() ? "" : ", ") + std::string(name);
    return (*this)[item.key()].Fail("unknown field; the fields here are " + names);
  }
  // A missing field has no node of its own: the value made here borrows the parent's, just to
  // carry the path into the error.
  for (std::string_view name : required)
    if (!value.contains(name))
      return JsonValue(state_, node_, ChildPath(path_, name)).Fail("missing required field");
  return true;
}

bool JsonValue::Fields(std::initializer_list<std::string_view> required,
                       std::initializer_list<std::string_view> optional) const {
  // The spans view the callers' lists, which live until this call returns.
  return Fields(std::span<const std::string_view>(required.begin(), required.size()),
                std::span<const std::string_view>(optional.begin(), optional.size()));
}

namespace {

// Checks `number`, the value as it will be stored, against `bounds`; the
// reason shows the value as written.
bool WithinBounds(const JsonValue& value, double number, NumberBounds bounds) {
  // Both limits are tested as negated comparisons, so a NaN would fail instead of slipping
  // through.
  if (bounds.minExclusive ? !(number > bounds.min) : !(number >= bounds.min)) {
    return value.Fail(
        bounds.minExclusive
            ? "must be a number greater than " + NumberText(bounds.min) + ", got " + value.Shown()
            : "must be a number of " + NumberText(bounds.min) + " or more, got " + value.Shown());
  }
  if (!(number <= bounds.max))
    return value.Fail("must be a number of " + NumberText(bounds.max) + " or less, got " + value.Shown());
  return true;
}

}  // namespace

bool JsonValue::AsNumber(NumberBounds bounds, float& out) const {
  const Json& value = NodeOf(node_);
  if (!value.is_number()) return Fail("must be a number, got " + Shown());
  const double written = value.get<double>();
  // What the field will hold: past float's largest magnitude it would be
  // infinite (converting such a double is undefined, so it is not done), and
  // a magnitude below float's smallest becomes 0.
  constexpr double kLargest = std::numeric_limits<float>::max();
  // The limits are applied to the stored value: 1e-50 becomes 0 and fails "greater than 0", while
  // -1e39 becomes minus infinity and fails any finite minimum.
  const double stored = std::abs(written) > kLargest
                            ? std::copysign(std::numeric_limits<double>::infinity(), written)
                            : static_cast<double>(static_cast<float>(written));
  if (!WithinBounds(*this, stored, bounds)) return false;
  // Reached with an infinity only when the limits themselves let one through.
  if (!std::isfinite(stored))
    return Fail("must be a number a single-precision float can hold (" + NumberText(-kLargest) + " to " +
                NumberText(kLargest) + "), got " + Shown());
  out = static_cast<float>(stored);
  return true;
}

bool JsonValue::AsNumber(NumberBounds bounds, double& out) const {
  const Json& value = NodeOf(node_);
  if (!value.is_number()) return Fail("must be a number, got " + Shown());
  // An integer too long for a double is rounded here: 9007199254740993 is read as
  // 9007199254740992.
  const double number = value.get<double>();
  if (!WithinBounds(*this, number, bounds)) return false;
  out = number;
  return true;
}

bool JsonValue::AsWholeNumber(std::int64_t& out) const {
  const Json& value = NodeOf(node_);
  // The way the number is written decides: 3 passes, but 3.0 and 1e3 are parsed as floating-point
  // and refused.
  if (!value.is_number_integer()) return Fail("must be a whole number, got " + Shown());
  constexpr auto kLargest = std::numeric_limits<std::int64_t>::max();
  // From 9223372036854775808 up, an unsigned value would turn negative in the conversion, so it is
  // held at the largest int64 instead.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(kLargest)) {
    out = kLargest;
  } else {
    out = value.get<std::int64_t>();
  }
  return true;
}

bool JsonValue::AsInteger(int min, int max, int& out) const {
  std::int64_t number = 0;
  if (!AsWholeNumber(number)) return false;
  // Compared in 64 bits before narrowing, so 5000000000 is refused rather than wrapped into range.
  if (number < min || number > max)
    return Fail("must be a whole number from " + NumberText(min) + " to " + NumberText(max) + ", got " +
                Shown());
  out = static_cast<int>(number);
  return true;
}

bool JsonValue::AsBoolean(bool& out) const {
  const Json& value = NodeOf(node_);
  if (!value.is_boolean()) return Fail("must be true or false, got " + Shown());
  out = value.get<bool>();
  return true;
}

bool JsonValue::AsName(std::string& out) const {
  if (!IsString()) return Fail("must be a string, got " + Shown());
  const std::string_view text = StringView();
  if (text.empty()) return Fail("must not be empty");
  // Shown escapes what it prints, so a line feed appears in the message as \n.
  if (HasControlCharacter(text)) return Fail("must not contain control characters, got " + Shown());
  out = text;
  return true;
}

bool JsonValue::AsVector3(NumberBounds bounds, Vector3& out) const {
  if (size() != 3) return Fail("must be an array of 3 numbers [x, y, z], got " + Shown());
  // Filled as a copy, so a bad third element does not leave `out` half changed. The error names
  // the element, as in "position[2]".
  Vector3 read = out;
  for (std::size_t i = 0; i < 3; ++i)
    if (!(*this)[i].AsNumber(bounds, read[static_cast<int>(i)])) return false;
  out = read;
  return true;
}

bool JsonValue::AsRange(NumberBounds bounds, Vector2& out) const {
  if (size() != 2) return Fail("must be an array of 2 numbers [lowest, highest], got " + Shown());
  Vector2 range = out;
  if (!(*this)[std::size_t{0}].AsNumber(bounds, range.x) ||
      !(*this)[std::size_t{1}].AsNumber(bounds, range.y))
    return false;
  // Equal ends are allowed: [2, 2] passes, [3, 2] does not.
  if (range.x > range.y) return Fail("the lowest must not exceed the highest, got " + Shown());
  out = range;
  return true;
}

// An absent key is a success that leaves `out` as it was, so the caller's default stands. A key
// given as null is present, and AsNumber refuses it.
bool JsonValue::ReadNumber(std::string_view key, NumberBounds bounds, float& out) const {
  return !Has(key) || (*this)[key].AsNumber(bounds, out);
}

bool JsonValue::ReadInteger(std::string_view key, int min, int max, int& out) const {
  return !Has(key) || (*this)[key].AsInteger(min, max, out);
}

bool JsonValue::ReadBoolean(std::string_view key, bool& out) const {
  return !Has(key) || (*this)[key].AsBoolean(out);
}

bool JsonValue::ReadName(std::string_view key, std::string& out) const {
  return !Has(key) || (*this)[key].AsName(out);
}

bool JsonValue::ReadVector3(std::string_view key, NumberBounds bounds, Vector3& out) const {
  return !Has(key) || (*this)[key].AsVector3(bounds, out);
}

bool JsonValue::ReadRange(std::string_view key, NumberBounds bounds, Vector2& out) const {
  return !Has(key) || (*this)[key].AsRange(bounds, out);
}

// Quotes and escapes a plain string as Shown does a node. The quotes count towards the 40: 38
// plain letters fit, 39 are cut to 36 and the dots, losing the closing quote.
std::string ShownString(std::string_view text) {
  return Cut(Dumped(Json(std::string(text))));
}

}  // namespace engine
