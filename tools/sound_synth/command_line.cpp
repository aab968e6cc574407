/*
 * Runs one of two jobs and turns failures into a line on `err` and an exit status. Rendering
 * passes a file through ReadEffectFile, Render and WriteWav, stopping at the first failure; --stat
 * sends clips through ReadWav, Measure and Describe.
 */
#include "sound_synth/command_line.h"

#include "sound_synth/clip_stats.h"
#include "sound_synth/effect_file.h"
#include "sound_synth/synthesizer.h"
#include "sound_synth/wav_file.h"

namespace sound_synth {
namespace {

constexpr const char* kUsage =
    "usage: sound_synth EFFECT.json OUT.wav\n"
    "       sound_synth --stat CLIP.wav...\n";

// An unreadable clip sets the status but does not end the listing, so later clips are still
// measured.
int Stat(const std::vector<std::string>& clips, std::ostream& out, std::ostream& err) {
  int status = 0;
  for (const std::string& path : clips) {
    const engine::Result<PcmClip> clip = ReadWav(path);
    if (!clip) {
      err << "sound_synth: " << clip.error() << "\n";
      status = kExitWriteFailed;
      continue;
    }
    out << path << ": " << Describe(Measure(*clip)) << "\n";
  }
  return status;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // A bare --stat has too few arguments for this branch and ends in the usage text below.
  if (args.size() >= 2 && args[0] == "--stat") return Stat({args.begin() + 1, args.end()}, out, err);
  if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) {
    err << kUsage;
    return kExitBadInput;
  }
  const engine::Result<Effect> effect = ReadEffectFile(args[0]);
  if (!effect) {
    err << "sound_synth: " << effect.error() << "\n";
    return kExitBadInput;
  }
  const engine::Result<PcmClip> clip = Render(*effect);
  // Too loud a mix is the parameter file's fault, hence the bad-input status.
  if (!clip) {
    err << "sound_synth: " << args[0] << ": volume: " << clip.error() << "\n";
    return kExitBadInput;
  }
  if (const engine::Status written = WriteWav(args[1], *clip); !written) {
    err << "sound_synth: " << written.error() << "\n";
    return kExitWriteFailed;
  }
  return 0;
}

}  // namespace sound_synth
