/*
 * Turns JSON text into an Effect, or into one line naming a field and a reason. ReadEffectFile
 * loads the text and ParseEffect parses it; ReadEffect then works down through voices and their
 * parts, using a Fields per object to check kinds and ranges. The readers share one Problem and
 * carry on with defaults after a failure, so the Effect is handed out only if that Problem is
 * still empty at the end. Finish must follow the last read of an object, since a key not yet
 * looked up counts as unknown.
 */
#include "sound_synth/effect_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

namespace sound_synth {
namespace {

// Ordered, so that "the first problem" is the first one as the author wrote the file.
using Json = nlohmann::ordered_json;

// A parameter file is well under a kilobyte; anything near this is the wrong file.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
// Stands in for the field path when the trouble lies with the file as a whole or its top-level
// value.
constexpr const char* kWholeFile = "(file)";

// Every bound is far beyond what a game's sound effect needs, so only mistakes are refused, and
// the longest possible clip (a few tens of seconds) stays far inside the WAV format's sizes.
struct Bounds {
  // Both ends are allowed values.
  double min;
  double max;
};
constexpr Bounds kTime{0, 10};
// Also used for filter cutoffs: a minimum above 0 means a filter written in the file cannot read
// as switched off, which is what a cutoff of 0 stands for.
constexpr Bounds kPitch{1, 100000};
constexpr Bounds kGain{0, 1};
// Keeps away from 0 and 1, where a square wave would lose its low or high part.
constexpr Bounds kDuty{0.01, 0.99};
constexpr Bounds kPunch{0, 4};
// A curve of 0 would hold full level through the whole decay and then cut off, as any positive
// number to the power 0 is 1.
constexpr Bounds kCurve{0.1, 10};
constexpr Bounds kOctaveSlope{-50, 50};
constexpr Bounds kSemitones{-48, 48};
constexpr Bounds kVibratoDepth{0, 24};
constexpr Bounds kVibratoRate{0, 100};

// Gives the shortest text that reads back as the same number, so a bound of 0.01 appears in
// messages as 0.01 and not 0.010000.
std::string Text(double value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

// The top-level object has an empty path, so its fields come out as "volume" and not ".volume".
// Together with Element this builds paths step by step: "voices", "voices[1]",
// "voices[1].envelope".
std::string Child(const std::string& parent, const std::string& key) {
  return parent.empty() ? key : parent + "." + key;
}

std::string Element(const std::string& parent, size_t index) {
  return parent + "[" + std::to_string(index) + "]";
}

// The reader keeps only the first problem: later fields of a broken file are read as their
// defaults and their problems dropped, so the one line printed is the first one in the file.
class Problem {
 public:
  bool Any() const { return !line_.empty(); }
  // An empty field means the top-level value, as in "(file): must be an object".
  void Set(const std::string& field, const std::string& reason) {
    if (!Any()) line_ = (field.empty() ? std::string(kWholeFile) : field) + ": " + reason;
  }
  const std::string& Line() const { return line_; }

 private:
  std::string line_;
};

// The fields of one JSON object at `path`. Each read marks its key as known; Finish() refuses
// the keys nobody asked for.
class Fields {
 public:
  Fields(const Json& object, std::string path, Problem& problem)
      : object_(object), path_(std::move(path)), problem_(problem) {}

  std::string Path(const char* key) const { return Child(path_, key); }

  // Marks the key as known even when it is absent or turns out to have the wrong kind. The pointer
  // leads into the parsed document, so it is valid only as long as that is.
  const Json* Find(const char* key) {
    known_.insert(key);
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  // Empty for both an absent and a refused value; only the refused one records a problem.
  std::optional<double> OptionalNumber(const char* key, Bounds bounds) {
    const Json* value = Find(key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_number() || value->get<double>() < bounds.min || value->get<double>() > bounds.max) {
      problem_.Set(Path(key), "must be a number from " + Text(bounds.min) + " to " + Text(bounds.max));
      return std::nullopt;
    }
    return value->get<double>();
  }

  double Number(const char* key, double fallback, Bounds bounds) {
    return OptionalNumber(key, bounds).value_or(fallback);
  }

  // The lower bound returned for a missing key is just a placeholder: the problem set first
  // already dooms the result. It is used because it lies within the range for the code that goes
  // on reading.
  double RequiredNumber(const char* key, Bounds bounds) {
    if (object_.find(key) == object_.end()) problem_.Set(Path(key), "is required");
    return Number(key, bounds.min, bounds);
  }

  int64_t Integer(const char* key, int64_t fallback, int64_t min, int64_t max) {
    const Json* value = Find(key);
    if (value == nullptr) return fallback;
    // A number written with a decimal point or exponent is stored as floating point, so 44100.0 is
    // refused here although its value is whole.
    if (!value->is_number_integer() || value->get<int64_t>() < min || value->get<int64_t>() > max) {
      problem_.Set(Path(key),
                   "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
      return fallback;
    }
    return value->get<int64_t>();
  }

  std::string String(const char* key) {
    const Json* value = Find(key);
    if (value == nullptr) return {};
    if (!value->is_string()) {
      problem_.Set(Path(key), "must be a string");
      return {};
    }
    return value->get<std::string>();
  }

  // The object or array at `key`, or nullptr when it is absent (a problem if `required`) or of
  // the wrong kind (always a problem).
  const Json* Object(const char* key, bool required) { return Kind(key, required, false); }
  const Json* Array(const char* key, bool required) { return Kind(key, required, true); }

  // Walks the keys in file order, so of several unknown ones the first written is reported.
  void Finish() {
    for (const auto& [key, value] : object_.items()) {
      if (known_.count(key) == 0) problem_.Set(Child(path_, key), "unknown field");
    }
  }

 private:
  // Shared by Object and Array; `array` picks both the test and the wording. A null result tells
  // the caller to skip the part, whether or not a problem was recorded.
  const Json* Kind(const char* key, bool required, bool array) {
    const Json* value = Find(key);
    if (value == nullptr) {
      if (required) problem_.Set(Path(key), "is required");
      return nullptr;
    }
    if (array ? !value->is_array() : !value->is_object()) {
      problem_.Set(Path(key), array ? "must be an array" : "must be an object");
      return nullptr;
    }
    return value;
  }

  // The JSON object and the Problem are held by reference and must outlive this reader.
  const Json& object_;
  std::string path_;
  Problem& problem_;
  std::set<std::string, std::less<>> known_;
};

bool IsObject(const Json& value, const std::string& path, Problem& problem) {
  if (value.is_object()) return true;
  problem.Set(path, "must be an object");
  return false;
}

// An envelope of no length is let through here, because a note may still supply its own sustain;
// ReadVoice makes that check once it has the notes.
Envelope ReadEnvelope(const Json& json, const std::string& path, Problem& problem) {
  Envelope envelope;
  if (!IsObject(json, path, problem)) return envelope;
  Fields f(json, path, problem);
  envelope.attack = f.Number("attack", 0.0, kTime);
  envelope.sustain = f.Number("sustain", envelope.sustain, kTime);
  envelope.punch = f.Number("punch", 0.0, kPunch);
  envelope.decay = f.Number("decay", envelope.decay, kTime);
  envelope.decayCurve = f.Number("decayCurve", 1.0, kCurve);
  f.Finish();
  return envelope;
}

Filter ReadFilter(const Json& json, const std::string& path, Problem& problem) {
  Filter filter;
  if (!IsObject(json, path, problem)) return filter;
  Fields f(json, path, problem);
  filter.cutoff = f.RequiredNumber("cutoff", kPitch);
  filter.slope = f.Number("slope", 0.0, kOctaveSlope);
  filter.poles = static_cast<int>(f.Integer("poles", 1, 1, 4));
  f.Finish();
  return filter;
}

std::vector<SweepStage> ReadSweep(const Json& json, const std::string& path, Problem& problem) {
  std::vector<SweepStage> sweep;
  for (size_t i = 0; i < json.size(); ++i) {
    const std::string at = Element(path, i);
    // Stopping early loses nothing: the problem just recorded already rejects the file.
    if (!IsObject(json[i], at, problem)) break;
    Fields f(json[i], at, problem);
    SweepStage stage;
    stage.at = f.Number("at", 0.0, kTime);
    stage.slope = f.Number("slope", 0.0, kOctaveSlope);
    stage.jump = f.Number("jump", 0.0, kSemitones);
    f.Finish();
    // Times must strictly increase, because a stage lasts until the next one starts. Stages at 0,
    // 0.1 and 0.1 fail on the third, as the second would last no time.
    if (!sweep.empty() && stage.at <= sweep.back().at) {
      problem.Set(f.Path("at"), "must come after the previous stage's " + Text(sweep.back().at) + " s");
    }
    sweep.push_back(stage);
  }
  return sweep;
}

std::vector<Note> ReadNotes(const Json& json, const std::string& path, Problem& problem) {
  std::vector<Note> notes;
  // An empty list in Voice means one plain note, so without this check an explicit [] would play a
  // note instead of none.
  if (json.empty()) problem.Set(path, "must hold at least one note (or be left out)");
  for (size_t i = 0; i < json.size(); ++i) {
    const std::string at = Element(path, i);
    if (!IsObject(json[i], at, problem)) break;
    Fields f(json[i], at, problem);
    Note note;
    note.at = f.RequiredNumber("at", kTime);
    note.semitones = f.Number("semitones", 0.0, kSemitones);
    // Stays unset when absent, which keeps "use the envelope's hold" apart from a sustain of 0.
    note.sustain = f.OptionalNumber("sustain", kTime);
    note.volume = f.Number("volume", 1.0, kGain);
    f.Finish();
    notes.push_back(note);
  }
  return notes;
}

// Works on the voice's own Fields, so that "waveform" is marked as known there before the voice
// calls Finish.
Waveform ReadWaveform(Fields& f, Problem& problem) {
  static const std::pair<const char*, Waveform> kNames[] = {{"square", Waveform::kSquare},
                                                            {"saw", Waveform::kSaw},
                                                            {"sine", Waveform::kSine},
                                                            {"triangle", Waveform::kTriangle},
                                                            {"noise", Waveform::kNoise}};
  const Json* value = f.Find("waveform");
  if (value == nullptr) {
    problem.Set(f.Path("waveform"), "is required");
    return Waveform::kSine;
  }
  // A value that is not a string falls through to the same message as an unknown name. The sine
  // returned after a failure is only a placeholder.
  if (value->is_string()) {
    for (const auto& [name, waveform] : kNames) {
      if (value->get<std::string>() == name) return waveform;
    }
  }
  problem.Set(f.Path("waveform"), "must be one of \"square\", \"saw\", \"sine\", \"triangle\", \"noise\"");
  return Waveform::kSine;
}

Voice ReadVoice(const Json& json, const std::string& path, Problem& problem) {
  Voice voice;
  if (!IsObject(json, path, problem)) return voice;
  Fields f(json, path, problem);
  voice.waveform = ReadWaveform(f, problem);
  // Needs the waveform read first. The key's presence is what counts: a sine with a duty of 0.5 is
  // refused even though that equals the default.
  if (const std::optional<double> duty = f.OptionalNumber("duty", kDuty)) {
    if (voice.waveform != Waveform::kSquare) problem.Set(f.Path("duty"), "only a square wave has a duty");
    voice.duty = *duty;
  }
  voice.pitch = f.RequiredNumber("pitch", kPitch);
  voice.start = f.Number("start", 0.0, kTime);
  if (const Json* envelope = f.Object("envelope", true)) {
    voice.envelope = ReadEnvelope(*envelope, f.Path("envelope"), problem);
  }
  if (const Json* sweep = f.Array("sweep", false)) voice.sweep = ReadSweep(*sweep, f.Path("sweep"), problem);
  if (const Json* vibrato = f.Object("vibrato", false)) {
    // Both fields are required, since a depth without a rate, or the reverse, gives no wobble.
    Fields v(*vibrato, f.Path("vibrato"), problem);
    voice.vibrato.depth = v.RequiredNumber("depth", kVibratoDepth);
    voice.vibrato.rate = v.RequiredNumber("rate", kVibratoRate);
    v.Finish();
  }
  // Without this object the cutoff stays 0 and the filter is off; the same goes for the high-pass
  // below.
  if (const Json* lowpass = f.Object("lowpass", false)) {
    voice.lowpass = ReadFilter(*lowpass, f.Path("lowpass"), problem);
  }
  if (const Json* highpass = f.Object("highpass", false)) {
    voice.highpass = ReadFilter(*highpass, f.Path("highpass"), problem);
  }
  voice.volume = f.Number("volume", 1.0, kGain);
  if (const Json* notes = f.Array("notes", false)) voice.notes = ReadNotes(*notes, f.Path("notes"), problem);
  f.Finish();
  // A note whose envelope lasts no time renders nothing: certainly a mistake in the file.
  if (voice.notes.empty() && voice.envelope.Length() <= 0.0) {
    problem.Set(f.Path("envelope"), "lasts no time: give it an attack, sustain or decay");
  }
  // Notes are checked one by one with the sustain they will really use. With attack, sustain and
  // decay all 0, a note with its own sustain of 0.2 passes, while one without it fails.
  for (size_t i = 0; i < voice.notes.size(); ++i) {
    Envelope envelope = voice.envelope;
    envelope.sustain = voice.notes[i].sustain.value_or(envelope.sustain);
    if (envelope.Length() <= 0.0)
      problem.Set(Element(f.Path("notes"), i), "lasts no time: give it a sustain");
  }
  return voice;
}

Effect ReadEffect(const Json& json, Problem& problem) {
  Effect effect;
  if (!IsObject(json, "", problem)) return effect;
  Fields f(json, "", problem);
  effect.description = f.String("description");
  effect.sampleRate = static_cast<int>(f.Integer("sampleRate", effect.sampleRate, 8000, 192000));
  // The upper limit is the largest 32-bit unsigned value, so the cast keeps every accepted seed
  // unchanged.
  effect.seed = static_cast<uint32_t>(f.Integer("seed", effect.seed, 0, 0xFFFFFFFFll));
  effect.volume = f.Number("volume", 1.0, kGain);
  if (const Json* voices = f.Array("voices", true)) {
    if (voices->empty()) problem.Set(f.Path("voices"), "must hold at least one voice");
    for (size_t i = 0; i < voices->size(); ++i) {
      // Voices are added even after a problem, so indexes in paths keep matching the file's array.
      effect.voices.push_back(ReadVoice((*voices)[i], Element("voices", i), problem));
    }
  }
  f.Finish();
  return effect;
}

}  // namespace

// Syntax errors are caught here, while a well-formed document of the wrong shape, such as a lone
// number, goes on to ReadEffect and is refused there.
engine::Result<Effect> ParseEffect(std::string_view text, const std::string& name) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return engine::Result<Effect>::Fail(name + ": " + kWholeFile + ": not valid JSON: " + error.what());
  }
  Problem problem;
  Effect effect = ReadEffect(json, problem);
  if (problem.Any()) return engine::Result<Effect>::Fail(name + ": " + problem.Line());
  return engine::Result<Effect>::Ok(std::move(effect));
}

engine::Result<Effect> ReadEffectFile(const std::string& path) {
  std::error_code error;
  // Turns folders away before opening, since some platforms let a folder open as a stream and fail
  // only on the read.
  if (!std::filesystem::is_regular_file(path, error)) {
    return engine::Result<Effect>::Fail(path + ": " + kWholeFile + ": " +
                                        (error ? "cannot open: " + error.message() : "is not a file"));
  }
  // Opening at the end makes tellg give the size, so an oversized file is refused before its
  // content is loaded.
  std::ifstream stream(path, std::ios::binary | std::ios::ate);
  if (!stream) {
    return engine::Result<Effect>::Fail(path + ": " + kWholeFile + ": cannot open: " + std::strerror(errno));
  }
  const auto size = static_cast<std::uintmax_t>(stream.tellg());
  if (size > kMaxFileBytes) {
    return engine::Result<Effect>::Fail(path + ": " + kWholeFile + ": " + std::to_string(size) +
                                        " bytes is too large for a parameter file");
  }
  // Back to the start, or the read below would begin at the end and find nothing.
  stream.seekg(0);
  const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal here; bad() reports only a real read error.
  if (stream.bad()) {
    return engine::Result<Effect>::Fail(path + ": " + kWholeFile + ": cannot read: " + std::strerror(errno));
  }
  return ParseEffect(text, path);
}

}  // namespace sound_synth
