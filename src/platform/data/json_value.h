#pragma once
// One value of a JSON data file, with its path in the file, and the checked
// reads a loader makes of it.
//
// Every check that fails records one error line on the reader the value came
// from, "<file>: <path>: <reason>" (see data_error.h), and returns false. The
// reader keeps only the first error, so a loader chains its reads with && in
// the order of its fields and reports the first problem in file order:
//
//   const JsonValue track = root["track"];
//   return track.Fields({"length"}, {"width"}) &&
//          track.ReadNumber("length", {0, 10000}, level.length) &&
//          track.ReadNumber("width", {0, 100, true}, level.width);
//
// Paths read "track.length", "springs[2].position[0]"; the root's is empty,
// and an error there names "(file)". The reason echoes the value as written,
// cut to 40 characters, so a huge array still gives a readable line.
//
// A JsonValue refers into its reader's document: it must not outlive the
// reader. Reading a child that is not there (operator[] without Has, an index
// past size()) is a bug; debug builds assert on it.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/math/math.h"

namespace engine {

namespace data_internal {
struct JsonState;
}

// The range a number field takes. Bounds are checked on the value as the
// field stores it: a float field written as 1e-50 holds 0, so it is refused
// where the minimum is exclusive at 0.
struct NumberBounds {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool minExclusive = false;  // true: the value must be greater than min
};

class JsonValue {
 public:
  const std::string& path() const { return path_; }

  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsNumber() const;
  bool IsBoolean() const;

  // True when this is an object that holds `key`.
  bool Has(std::string_view key) const;
  // The field `key` of this object; it must be there (Has).
  JsonValue operator[](std::string_view key) const;
  // The number of elements of an array; 0 for anything else.
  std::size_t size() const;
  // Element `index` of this array; it must be below size().
  JsonValue operator[](std::size_t index) const;
  // The text of a string; this must be a string (IsString).
  std::string_view StringView() const;

  // The value as written, compact and ASCII-only, cut to 40 characters.
  std::string Shown() const;

  // Records "<path>: <reason>" as the reader's error, unless it has one.
  // Always returns false, so a check can `return value.Fail(...)`.
  bool Fail(std::string_view reason) const;

  // This must be an object holding every `required` field and no field
  // outside the two lists: refuses an unknown field first (naming it and the
  // fields allowed), then a missing one, each in file and list order. A
  // misspelt optional field thus cannot silently fall back to its default.
  bool Fields(std::span<const std::string_view> required, std::span<const std::string_view> optional) const;
  bool Fields(std::initializer_list<std::string_view> required,
              std::initializer_list<std::string_view> optional) const;

  // Reads this value into `out`, which is left as it was on failure.
  bool AsNumber(NumberBounds bounds, float& out) const;  // also refuses what a float cannot hold
  bool AsNumber(NumberBounds bounds, double& out) const;
  // Any integer, however large: one beyond the signed 64-bit range reads as
  // its largest value, which is past any bound a caller asks for.
  bool AsWholeNumber(std::int64_t& out) const;
  bool AsInteger(int min, int max, int& out) const;
  bool AsBoolean(bool& out) const;
  // A string that is not empty and holds no control character.
  bool AsName(std::string& out) const;
  // [x, y, z], each number within `bounds`.
  bool AsVector3(NumberBounds bounds, Vector3& out) const;
  // [lowest, highest], each within `bounds`, lowest no more than highest.
  bool AsRange(NumberBounds bounds, Vector2& out) const;

  // The same reads of the field `key` of this object. An absent field is
  // left to its default: `out` keeps its value and the read succeeds, since
  // Fields has already refused a missing required one.
  bool ReadNumber(std::string_view key, NumberBounds bounds, float& out) const;
  bool ReadInteger(std::string_view key, int min, int max, int& out) const;
  bool ReadBoolean(std::string_view key, bool& out) const;
  bool ReadName(std::string_view key, std::string& out) const;
  bool ReadVector3(std::string_view key, NumberBounds bounds, Vector3& out) const;
  bool ReadRange(std::string_view key, NumberBounds bounds, Vector2& out) const;

 private:
  friend class JsonReader;
  JsonValue(data_internal::JsonState* state, const void* node, std::string path)
      : state_(state), node_(node), path_(std::move(path)) {}

  data_internal::JsonState* state_;
  const void* node_;
  std::string path_;
};

// `text` as a JSON string, cut as JsonValue::Shown cuts a value: for a name or
// a path an error line quotes.
std::string ShownString(std::string_view text);

}  // namespace engine
