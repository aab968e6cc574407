#include "platform/data/json_reader.h"

#include <set>
#include <vector>

#include "platform/data/data_error.h"
#include "platform/data/json_internal.h"
#include "platform/data/number_text.h"

namespace engine {
namespace {

using data_internal::Json;
using data_internal::JsonState;

// Watches one pass of the parser over the text and stops it at the first
// thing the document itself cannot show: a duplicate field (the parsed
// object keeps only the last), nesting past the limit, or a syntax error.
// The library's parser keeps its own stack on the heap; stopping at the depth
// limit keeps every later walk of the document (copies, dumps) shallow too.
class FirstProblem final : public nlohmann::json_sax<Json> {
 public:
  explicit FirstProblem(int maxDepth) : maxDepth_(maxDepth) {}

  // "<field>" and "<reason>" of the problem; the field is empty for the whole file.
  const std::string& field() const { return field_; }
  const std::string& reason() const { return reason_; }

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }

  bool key(string_t& name) override {
    Frame& top = frames_.back();
    top.key = name;
    if (top.keys.insert(name).second) return true;
    field_ = Path();
    reason_ = "appears more than once; each field may be given only once";
    return false;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // Drop the library's "[json.exception.parse_error.101] " tag.
    std::string_view what = e.what();
    if (const auto tagEnd = what.find("] "); tagEnd != std::string_view::npos) what.remove_prefix(tagEnd + 2);
    reason_ = "not valid JSON: " + std::string(what);
    // The parser quotes the bytes it stopped at, which may be broken UTF-8.
    for (char& c : reason_)
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return false;
  }

 private:
  struct Frame {
    bool array;
    std::size_t index = 0;
    std::string key;
    std::set<std::string> keys;
  };

  bool Open(bool array) {
    if (static_cast<int>(frames_.size()) >= maxDepth_) {
      reason_ = "nests arrays and objects more than " + NumberText(maxDepth_) + " deep";
      return false;
    }
    frames_.push_back({array, 0, {}, {}});
    return true;
  }

  bool Close() {
    frames_.pop_back();
    return Value();
  }

  // A value has ended: the next one in an array is the next element.
  bool Value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }

  std::string Path() const {
    std::string path;
    for (const Frame& frame : frames_) {
      if (frame.array) {
        path += "[" + std::to_string(frame.index) + "]";
      } else {
        path += (path.empty() ? "" : ".") + frame.key;
      }
    }
    return path;
  }

  int maxDepth_;
  std::vector<Frame> frames_;
  std::string field_;
  std::string reason_;
};

}  // namespace

JsonReader::JsonReader(std::unique_ptr<JsonState> state) : state_(std::move(state)) {}
JsonReader::JsonReader(JsonReader&&) noexcept = default;
JsonReader& JsonReader::operator=(JsonReader&&) noexcept = default;
JsonReader::~JsonReader() = default;

Result<JsonReader> JsonReader::Open(const std::filesystem::path& path, const JsonLimits& limits) {
  Result<std::string> text = ReadDataFile(path, limits.maxBytes);
  if (!text) return Result<JsonReader>::Fail(text.error());
  return Parse(*text, path, limits);
}

Result<JsonReader> JsonReader::Parse(std::string_view text, const std::filesystem::path& file,
                                     const JsonLimits& limits) {
  FirstProblem problem(limits.maxDepth);
  if (!Json::sax_parse(text, &problem) || !problem.reason().empty()) {
    return Result<JsonReader>::Fail(DataErrorLine(file, problem.field(), problem.reason()));
  }
  auto state = std::make_unique<JsonState>();
  state->file = file;
  // Checked above: this parse meets nothing it could refuse.
  state->document = Json::parse(text);
  return Result<JsonReader>::Ok(JsonReader(std::move(state)));
}

const std::filesystem::path& JsonReader::file() const {
  return state_->file;
}

JsonValue JsonReader::root() const {
  return JsonValue(state_.get(), &state_->document, {});
}

bool JsonReader::Fail(std::string_view field, std::string_view reason) {
  if (state_->error.empty()) state_->error = DataErrorLine(state_->file, field, reason);
  return false;
}

bool JsonReader::ok() const {
  return state_->error.empty();
}

const std::string& JsonReader::error() const {
  return state_->error;
}

Status JsonReader::status() const {
  return ok() ? Status::Ok() : Status::Fail(state_->error);
}

std::string JsonReader::TakeError() {
  return std::exchange(state_->error, {});
}

}  // namespace engine
