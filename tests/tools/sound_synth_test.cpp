/*
 * Tests the sound tool from parameter file to finished clip. Effects are read from JSON or built
 * in code, then Mix gives samples as doubles, Render turns them into 16-bit PCM or refuses, and
 * EncodeWav makes the bytes of a WAV file. The synthesizer tests measure the mix through zero
 * crossings and RMS and compare it with values worked out from theory. The shipped clips are
 * rendered again and compared byte for byte with the stored files, so a change in the
 * synthesizer's output shows up there too. The last test drives the whole tool through its command
 * line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sound_synth/clip_stats.h"
#include "sound_synth/command_line.h"
#include "sound_synth/effect_file.h"
#include "sound_synth/synthesizer.h"
#include "sound_synth/wav_file.h"

namespace sound_synth {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A file that cannot be opened gives an empty vector. Compared with an encoded clip, which has at
// least a header, that counts as a mismatch.
std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Effect OneVoice(Voice voice, int rate = 44100) {
  Effect effect;
  effect.sampleRate = rate;
  effect.voices.push_back(std::move(voice));
  return effect;
}

// A tone held at full level for `seconds`, without attack or decay.
Voice Steady(Waveform waveform, double pitch, double seconds) {
  Voice voice;
  voice.waveform = waveform;
  voice.pitch = pitch;
  voice.envelope = Envelope{.attack = 0, .sustain = seconds, .punch = 0, .decay = 0, .decayCurve = 1};
  return voice;
}

// Sample indices i where the mix changes sign between i and i + 1 (exact zeros are skipped).
std::vector<size_t> Crossings(const std::vector<double>& mix, size_t from = 0, size_t to = SIZE_MAX) {
  // Each entry is the last non-zero sample before the sign flips, so {0.5, 0, -0.5} gives index 0.
  // The first non-zero sample in the range only sets the starting sign, and a range end past the
  // mix is cut to its length.
  std::vector<size_t> at;
  int last = 0;
  size_t lastIndex = 0;
  for (size_t i = from; i < std::min(to, mix.size()); ++i) {
    const int sign = (mix[i] > 0) - (mix[i] < 0);
    if (sign == 0) continue;
    if (last != 0 && sign != last) at.push_back(lastIndex);
    last = sign;
    lastIndex = i;
  }
  return at;
}

// Covers the half-open range [from, to). It must not be empty, as 0 / 0 would give NaN, and it
// must lie inside the mix. A full-scale sine gives about 0.707, a full-scale square 1.
double Rms(const std::vector<double>& mix, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i)
    sum += mix[i] * mix[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// The game's sound sets: how many interchangeable clips each has and how long they may last.
struct SoundSetShape {
  int variants;
  double maxSeconds;
};
// Keyed by the file stem without its variant suffix; each entry holds the exact number of clips
// and the longest allowed duration in seconds.
const std::map<std::string, SoundSetShape> kSoundSets = {
    {"tick", {3, 0.4}},   {"go", {1, 0.5}},  {"lock", {3, 0.4}}, {"launch", {3, 0.4}}, {"landing", {3, 0.4}},
    {"finish", {1, 0.8}}, {"win", {1, 1.5}}, {"lose", {1, 1.5}}, {"click", {3, 0.1}},
};

// Cuts at the last underscore only: "tick_2" becomes "tick", and "go" stays as it is.
std::string SoundSetOf(const std::string& stem) {
  const size_t underscore = stem.rfind('_');
  return underscore == std::string::npos ? stem : stem.substr(0, underscore);
}

// Walks the parameter files first, rendering each and counting it towards its set, then walks the
// clips to catch any without a parameter file. The counts can be judged only after the first loop
// has seen every file.
TEST(ShippedSounds, EachClipIsItsParameterFileRenderedAndSoundsAsIntended) {
  const fs::path effects = SOUND_EFFECTS_DIR;
  const fs::path clips = SOUND_CLIPS_DIR;
  std::map<std::string, int> variants;
  uintmax_t totalBytes = 0;
  for (const auto& entry : fs::directory_iterator(effects)) {
    if (entry.path().extension() != ".json") continue;
    const std::string stem = entry.path().stem().string();
    SCOPED_TRACE(stem);
    const engine::Result<Effect> effect = ReadEffectFile(entry.path().string());
    ASSERT_TRUE(effect) << effect.error();
    const engine::Result<PcmClip> clip = Render(*effect);
    ASSERT_TRUE(clip) << clip.error();
    const fs::path wav = clips / (stem + ".wav");
    ASSERT_TRUE(EncodeWav(*clip) == FileBytes(wav)) << wav << " is stale: run scripts/render-sounds";
    totalBytes += fs::file_size(wav);

    const auto set = kSoundSets.find(SoundSetOf(stem));
    ASSERT_NE(set, kSoundSets.end()) << "a clip of no sound set";
    ++variants[set->first];
    const ClipStats stats = Measure(*clip);
    EXPECT_EQ(stats.clipped, 0u);
    EXPECT_LT(stats.peak, 0.95);       // some headroom left
    EXPECT_GT(stats.loudestRms, 0.1);  // louder than -20 dBFS at its loudest
    EXPECT_LE(stats.seconds, set->second.maxSeconds);
    // 33 out of 32768 is about a thousandth of full scale.
    EXPECT_LT(std::abs(clip->samples.back()), 33);  // ends in silence, not on a step
  }
  // Indexing the map creates a zero for a set that had no files, so a set missing altogether fails
  // here and isn't passed over.
  for (const auto& [name, shape] : kSoundSets)
    EXPECT_EQ(variants[name], shape.variants) << name;
  for (const auto& entry : fs::directory_iterator(clips)) {
    EXPECT_TRUE(fs::exists(effects / (entry.path().stem().string() + ".json")))
        << entry.path() << " has no parameter file";
  }
  // All clips together must stay under 1 MiB.
  EXPECT_LT(totalBytes, 1u << 20);
}

TEST(WavFile, HeaderAndSamplesAreLittleEndianPcm) {
  // The samples cover zero, both signs and both ends of the 16-bit range. In two's complement with
  // the low byte first, -2 is FE FF and -32768 is 00 80.
  const PcmClip clip{22050, {0, 1, -2, 32767, -32768}};
  const std::vector<uint8_t> expected = {
      'R',  'I',  'F', 'F', 46,  0,   0,   0,                          // 36 + 10 data bytes
      'W',  'A',  'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1,    0,  // integer PCM
      1,    0,                                                         // mono
      0x22, 0x56, 0,   0,                                              // 22050 Hz
      0x44, 0xAC, 0,   0,                                              // 44100 bytes per second
      2,    0,    16,  0,                                              // 2 bytes per frame, 16 bits
      'd',  'a',  't', 'a', 10,  0,   0,   0,   0,  0, 1, 0, 0xFE, 0xFF, 0xFF, 0x7F, 0x00, 0x80};
  EXPECT_EQ(EncodeWav(clip), expected);

  // Read back, past a chunk of odd length that the reader must skip with its pad byte.
  std::vector<uint8_t> withList(expected.begin(), expected.begin() + 36);
  // The first 36 bytes are the 12-byte RIFF header and the 24-byte fmt chunk, so the extra chunk
  // lands just before "data". Its size field says 3 and leaves out the pad byte; a reader that
  // ignored padding would look for the next chunk one byte early.
  withList.insert(withList.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
  withList.insert(withList.end(), expected.begin() + 36, expected.end());
  const fs::path path =
      fs::temp_directory_path() / ("sound_synth_list_" + std::to_string(::getpid()) + ".wav");
  // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
  // the file before ReadWav opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(withList.data()), withList.size());
  const engine::Result<PcmClip> read = ReadWav(path.string());
  fs::remove(path);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->sampleRate, 22050);
  EXPECT_EQ(read->samples, clip.samples);
}

TEST(Synthesizer, SineCrossesZeroEveryHalfPeriod) {
  struct Case {
    int rate;
    double pitch;
  };
  for (const Case c : {Case{44100, 440}, Case{22050, 440}, Case{44100, 1000}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz rate, " + std::to_string(c.pitch) + " Hz tone");
    Voice voice = Steady(Waveform::kSine, c.pitch, 1.0);
    voice.volume = 0.5;
    const std::vector<double> mix = Mix(OneVoice(voice, c.rate));
    ASSERT_EQ(mix.size(), static_cast<size_t>(c.rate));
    const std::vector<size_t> crossings = Crossings(mix);
    // Crossings at k / (2 pitch) seconds for k = 1 .. 2 pitch - 1 within the one second.
    ASSERT_EQ(crossings.size(), static_cast<size_t>(2 * c.pitch - 1));
    for (size_t k = 1; k <= crossings.size(); ++k) {
      const double ideal = k * c.rate / (2 * c.pitch);
      // A crossing lies between the recorded sample and the next, hence the 0.5. At 44100 Hz, the
      // first crossing of a 440 Hz tone is due at 44100 / 880, about 50.1 samples. Checking each
      // one against its absolute time also catches a slow drift in phase.
      ASSERT_NEAR(crossings[k - 1] + 0.5, ideal, 1.0) << "crossing " << k;
    }
    const PcmClip clip = *Render(OneVoice(voice, c.rate));
    // Half volume should peak at half of 16-bit full scale, 0.5 * 32768 = 16384, with a little
    // room for rounding.
    EXPECT_NEAR(*std::max_element(clip.samples.begin(), clip.samples.end()), 16384, 2);
  }
}

TEST(Synthesizer, EnvelopeSetsTheLengthAndShapeOfANote) {
  struct Case {
    double start, attack, sustain, punch, decay, curve;
  };
  const int rate = 44100;
  for (const Case c :
       {Case{0, 0.01, 0.1, 0, 0.2, 1}, Case{0.25, 0, 0.05, 1, 0.1, 2}, Case{0.1, 0.3, 0, 0, 0.02, 1}}) {
    SCOPED_TRACE("start " + std::to_string(c.start) + ", attack " + std::to_string(c.attack));
    // A 1 Hz square high for 99% of its period is a constant: the mix is the envelope itself.
    Voice voice = Steady(Waveform::kSquare, 1, 0);
    // The square stays high for the first 0.99 s, and the longest note here lasts 0.32 s, so the
    // wave doesn't drop inside a note.
    voice.duty = 0.99;
    voice.volume = 0.4;
    voice.start = c.start;
    voice.envelope = Envelope{c.attack, c.sustain, c.punch, c.decay, c.curve};
    const std::vector<double> mix = Mix(OneVoice(voice));
    // Reads the envelope level at a time in seconds: the nearest sample, with the voice's volume
    // divided out.
    const auto at = [&](double t) { return mix[static_cast<size_t>(std::lround(t * rate))] / voice.volume; };

    // The length runs from time zero and so includes the delay before the voice starts: the second
    // case takes 0.25 + 0.05 + 0.1 = 0.4 s, or 17640 samples.
    ASSERT_EQ(mix.size(),
              static_cast<size_t>(std::lround((c.start + c.attack + c.sustain + c.decay) * rate)));
    const size_t first = static_cast<size_t>(std::lround(c.start * rate));
    EXPECT_TRUE(std::all_of(mix.begin(), mix.begin() + first, [](double x) { return x == 0; }));
    if (c.attack > 0) {
      EXPECT_NEAR(at(c.start + c.attack / 2), 0.5, 0.01);
    }
    // Looks about four samples past the attack, where punch is still at full strength: a punch of
    // 1 doubles the level to 2.
    EXPECT_NEAR(at(c.start + c.attack + 1e-4), 1 + c.punch, 0.01);
    // Halfway through the decay the level is 0.5 raised to the curve: 0.5 for curve 1, 0.25 for
    // curve 2.
    EXPECT_NEAR(at(c.start + c.attack + c.sustain + c.decay / 2), std::pow(0.5, c.curve), 0.01);
    EXPECT_LT(std::abs(mix.back()), 0.02);
  }
}

TEST(Synthesizer, PitchFollowsSweepStagesAndNotes) {
  // Over a window, a tone crosses zero twice per period: the count measures the pitch.
  struct Case {
    const char* name;
    std::vector<SweepStage> sweep;
    double semitones;
    double from, to;
    double crossings;  // 2 * integral of the pitch over [from, to]
  };
  const double ln2 = std::log(2.0);
  // A sweep stage here is its start time, a slope in octaves per second and a jump in semitones. A
  // steady 440 Hz gives 2 * 440 * 0.1 = 88 crossings in a tenth of a second. Rising an octave per
  // second, the pitch is 440 * 2^t, and its integral from 0.9 to 1.0 gives about 170. Turning down
  // at 0.5 s makes it 440 * 2^(1 - t), which gives about 91.
  const std::vector<Case> cases = {
      {"steady", {}, 0, 0.9, 1.0, 88},
      {"one octave per second", {{0, 1, 0}}, 0, 0.9, 1.0, 2 * 440 * (2 - std::exp2(0.9)) / ln2},
      {"up then down", {{0, 1, 0}, {0.5, -1, 0}}, 0, 0.9, 1.0, 2 * 440 * (std::exp2(0.1) - 1) / ln2},
      {"octave jump, before", {{0.5, 0, 12}}, 0, 0.0, 0.1, 88},
      {"octave jump, after", {{0.5, 0, 12}}, 0, 0.9, 1.0, 176},
      {"a note a fifth up", {}, 7, 0.0, 0.1, 88 * std::exp2(7 / 12.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Voice voice = Steady(Waveform::kSine, 440, 1.0);
    voice.sweep = c.sweep;
    voice.notes = {Note{.at = 0, .semitones = c.semitones, .sustain = {}, .volume = 1}};
    const std::vector<double> mix = Mix(OneVoice(voice));
    const auto count =
        Crossings(mix, static_cast<size_t>(c.from * 44100), static_cast<size_t>(c.to * 44100)).size();
    // The window can cut off a crossing at either end, so the count may be off by a little.
    EXPECT_NEAR(static_cast<double>(count), c.crossings, 2.0);
  }
}

TEST(Synthesizer, NotesStartOnTimeAndRestartTheVoice) {
  Voice voice = Steady(Waveform::kSine, 440, 0.1);
  voice.start = 0.05;
  // Note times count from the voice's start, so the second begins at 0.05 + 0.5 = 0.55 s. Its own
  // sustain of 0.2 s replaces the voice's 0.1 s, and the mix ends at 0.75 s. The first note sets
  // no sustain and takes the voice's.
  voice.notes = {Note{}, Note{.at = 0.5, .semitones = 12, .sustain = 0.2, .volume = 0.5}};
  const std::vector<double> mix = Mix(OneVoice(voice));
  ASSERT_EQ(mix.size(), static_cast<size_t>(0.75 * 44100));
  const auto second = static_cast<size_t>(std::lround(0.55 * 44100));
  // Silent between the notes; the second starts from phase zero, at its own pitch and volume.
  EXPECT_EQ(Rms(mix, static_cast<size_t>(0.15 * 44100) + 1, second), 0.0);
  EXPECT_EQ(mix[second], 0.0);
  EXPECT_GT(mix[second + 1], 0.0);
  // The RMS of a sine is its amplitude over the square root of 2, here with amplitude 0.5. Twelve
  // semitones up, 440 Hz becomes 880 Hz, which crosses zero about 352 times in 0.2 s.
  EXPECT_NEAR(Rms(mix, second, mix.size()), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_NEAR(static_cast<double>(Crossings(mix, second).size()), 2 * 880 * 0.2, 2.0);
}

TEST(Synthesizer, FiltersAttenuateAsAOnePoleCascadeShould) {
  struct Case {
    const char* name;
    bool highPass;
    int poles;
    double pitch, cutoff;
  };
  for (const Case c :
       {Case{"low-pass", false, 1, 4000, 400}, Case{"two-pole low-pass", false, 2, 4000, 400},
        Case{"high-pass", true, 1, 100, 1000}, Case{"two-pole high-pass", true, 2, 100, 1000}}) {
    SCOPED_TRACE(c.name);
    Voice voice = Steady(Waveform::kSine, c.pitch, 0.5);
    (c.highPass ? voice.highpass : voice.lowpass) = Filter{.cutoff = c.cutoff, .slope = 0, .poles = c.poles};
    const std::vector<double> mix = Mix(OneVoice(voice));
    // Past the filter's settling, against the gain of an ideal first-order section.
    const double ratio = c.highPass ? c.pitch / c.cutoff : c.cutoff / c.pitch;
    // The ratio is 0.1 in all four cases, the tone lying a factor of ten outside the passband. One
    // pole then gives 0.1 / sqrt(1.01), about 0.0995, and two poles the square of that, about
    // 0.0099.
    const double expected = std::pow(ratio / std::sqrt(1 + ratio * ratio), c.poles);
    // The square root of 2 turns the RMS of the sine back into its amplitude. The tolerance scales
    // with the expected gain, since a fixed one would be far too loose for two poles.
    EXPECT_NEAR(Rms(mix, static_cast<size_t>(0.2 * 44100), mix.size()) * std::sqrt(2.0), expected,
                0.2 * expected);
  }
}

TEST(Synthesizer, NoiseIsUniformAndFollowsItsSeed) {
  // With the pitch equal to the sample rate, a new random value is drawn for every sample, which
  // the statistics below rely on. Half a second is 22050 samples, where the mix is later split
  // into its two voices.
  Effect effect = OneVoice(Steady(Waveform::kNoise, 44100, 0.5));
  effect.seed = 7;
  effect.voices.push_back(effect.voices[0]);
  effect.voices[1].start = 0.5;  // a second, identical voice just after the first
  const std::vector<double> mix = Mix(effect);
  const std::vector<double> first(mix.begin(), mix.begin() + 22050);
  const std::vector<double> second(mix.begin() + 22050, mix.end());

  // Mixing the same effect twice must give identical samples: rendering keeps no random state
  // between calls, which the byte comparison of the shipped clips depends on.
  EXPECT_EQ(Mix(effect), mix);
  EXPECT_NE(first, second);  // each voice has its own stream
  Effect reseeded = effect;
  reseeded.seed = 8;
  EXPECT_NE(Mix(reseeded), mix);
  double sum = 0;
  for (const double x : first)
    sum += x;
  EXPECT_NEAR(sum / first.size(), 0.0, 0.02);
  EXPECT_NEAR(Rms(first, 0, first.size()), 1 / std::sqrt(3.0), 0.02);  // uniform on [-1, 1]

  // A lower pitch holds each value longer: 441 Hz redraws every 100 samples.
  const std::vector<double> held = Mix(OneVoice(Steady(Waveform::kNoise, 441, 1.0)));
  size_t changes = 0;
  for (size_t i = 1; i < held.size(); ++i)
    changes += held[i] != held[i - 1];
  // One second holds 441 values of 100 samples each, with 440 boundaries between them.
  EXPECT_NEAR(static_cast<double>(changes), 440, 1);
}

TEST(Synthesizer, RenderRefusesToClip) {
  Voice voice = Steady(Waveform::kSquare, 100, 0.1);
  // Punch lifts the start of a full-scale square to 1 + 0.5 = 1.5, so the error names the very
  // first moment. Render must report this and return no clip, not flatten the peaks.
  voice.envelope.punch = 0.5;
  const engine::Result<PcmClip> clip = Render(OneVoice(voice));
  ASSERT_FALSE(clip);
  EXPECT_THAT(clip.error(), HasSubstr("1.50 times full scale at 0.000 s"));
}

TEST(EffectFile, ProblemsNameTheFileTheFieldAndTheReason) {
  struct Case {
    std::string text;
    const char* line;
  };
  // The fields of a valid voice without the braces, so that a case can add further fields and the
  // mistake under test is the sole one.
  const std::string voice = R"("waveform": "sine", "pitch": 440, "envelope": {})";
  const std::vector<Case> cases = {
      {R"({"voices": [)", "fx.json: (file): not valid JSON"},
      {R"([])", "fx.json: (file): must be an object"},
      {R"({"voices": []})", "fx.json: voices: must hold at least one voice"},
      {R"({"voices": [{"waveform": "sqare", "pitch": 440, "envelope": {}}]})",
       "fx.json: voices[0].waveform: must be one of"},
      {R"({"voices": [{"waveform": "sine", "envelope": {}}]})", "fx.json: voices[0].pitch: is required"},
      {R"({"voices": [{"waveform": "sine", "pitch": 440}]})", "fx.json: voices[0].envelope: is required"},
      {R"({"voices": [{"waveform": "sine", "pitch": 440, "envelope": {"atack": 1}}]})",
       "fx.json: voices[0].envelope.atack: unknown field"},
      {R"({"voices": [{"waveform": "sine", "duty": 0.3, "pitch": 440, "envelope": {}}]})",
       "fx.json: voices[0].duty: only a square wave has a duty"},
      {R"({"voices": [{"waveform": "sine", "pitch": -5, "envelope": {}}]})",
       "fx.json: voices[0].pitch: must be a number from 1 to"},
      {R"({"voices": [{"waveform": "sine", "pitch": 440, "envelope": {"sustain": 0, "decay": 0}}]})",
       "fx.json: voices[0].envelope: lasts no time"},
      {R"({"sampleRate": 44100.5, "voices": [{)" + voice + "}]}",
       "fx.json: sampleRate: must be a whole number"},
      {R"({"voices": [{)" + voice + R"(, "sweep": [{"at": 0.2}, {"at": 0.1}]}]})",
       "fx.json: voices[0].sweep[1].at: must come after"},
      {R"({"voices": [{)" + voice + R"(, "notes": [{"semitones": 3}]}]})",
       "fx.json: voices[0].notes[0].at: is required"},
      {R"({"voices": [{)" + voice + R"(}, {)" + voice + R"(, "lowpass": {"poles": 2}}]})",
       "fx.json: voices[1].lowpass.cutoff: is required"},
  };
  for (const Case& c : cases) {
    // Nothing is read from disk: the second argument is just the name that the message starts
    // with. Matching only the start leaves the rest of the wording free.
    const engine::Result<Effect> effect = ParseEffect(c.text, "fx.json");
    ASSERT_FALSE(effect) << c.text;
    EXPECT_THAT(effect.error(), StartsWith(c.line)) << c.text;
  }
  EXPECT_TRUE(ParseEffect(R"({"voices": [{)" + voice + "}]}", "fx.json"));
}

// Gives each test an empty scratch folder, removed afterwards, and runs the tool inside the test
// process with its output caught in strings. The process id in the folder's name keeps test
// processes running side by side apart.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sound_synth_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Returns the full path for use as an argument. The temporary stream has closed by then, so the
  // text is on disk before the tool reads it.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }
  // Both streams are emptied first, so checks after a run see that run's output alone. The
  // arguments start with the first real one, not a program name.
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return RunCommandLine(args, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CommandLine, ExitStatusesAndReasons) {
  const std::string good =
      Write("good.json", R"({"voices": [{"waveform": "saw", "pitch": 300, "envelope": {}}]})");
  const std::string wav = (dir_ / "good.wav").string();
  ASSERT_EQ(Run({good, wav}), 0) << err_.str();
  EXPECT_EQ(FileBytes(wav), EncodeWav(*Render(*ReadEffectFile(good))));
  // Reads the clip written by the run above, so the order matters. The 0.200 s is the length that
  // an empty envelope gets from its defaults.
  ASSERT_EQ(Run({"--stat", wav}), 0);
  EXPECT_THAT(out_.str(), HasSubstr("0.200 s, peak"));

  const std::string bad = Write("bad.json", R"({"voices": [{"waveform": "saw", "pitch": 300}]})");
  EXPECT_EQ(Run({bad, wav}), kExitBadInput);
  EXPECT_THAT(err_.str(), HasSubstr(bad + ": voices[0].envelope: is required"));
  // Two identical squares start together, so their peaks add up to exactly 2.00. Each would pass
  // alone; the limit applies to the mix.
  const std::string loud =
      Write("loud.json", R"({"voices": [{"waveform": "square", "pitch": 300, "envelope": {}},
                                                            {"waveform": "square", "pitch": 300, "envelope": {}}]})");
  EXPECT_EQ(Run({loud, wav}), kExitBadInput);
  EXPECT_THAT(err_.str(), HasSubstr(loud + ": volume: the mix reaches 2.00 times full scale"));
  EXPECT_EQ(Run({good}), kExitBadInput);
  EXPECT_THAT(err_.str(), HasSubstr("usage:"));

  // The folder "missing" was not created, so the input is fine and the failure comes from opening
  // the output. That has its own exit status, apart from bad input.
  EXPECT_EQ(Run({good, (dir_ / "missing" / "x.wav").string()}), kExitWriteFailed);
  EXPECT_THAT(err_.str(), HasSubstr("cannot create: No such file or directory"));
  if (fs::exists("/dev/full")) {
    // A long clip overflows the stream's buffer and fails in a write; a short one stays in the
    // buffer, so only the close can tell that the disk is full.
    const std::string tiny = Write(
        "tiny.json",
        R"({"voices": [{"waveform": "sine", "pitch": 300, "envelope": {"sustain": 0.01, "decay": 0}}]})");
    EXPECT_EQ(Run({good, "/dev/full"}), kExitWriteFailed);
    EXPECT_THAT(err_.str(), HasSubstr("/dev/full: cannot write: No space left on device"));
    EXPECT_EQ(Run({tiny, "/dev/full"}), kExitWriteFailed);
    EXPECT_THAT(err_.str(), HasSubstr("/dev/full: cannot finish writing: No space left on device"));
  }
}

}  // namespace
}  // namespace sound_synth
