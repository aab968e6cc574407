#pragma once
// The sound_synth program, callable in-process so its exit statuses can be checked:
//
//   sound_synth EFFECT.json OUT.wav   renders one effect into a WAV file
//   sound_synth --stat CLIP.wav...    prints length, peak, loudness and brightness of clips
//
// Exit status: 0 done; 1 a clip could not be written or read; 2 a wrong command line or a
// parameter file that cannot be rendered (unreadable, invalid, or mixing beyond full scale).
// Every failure prints one line on `err` that names the file and the reason.

#include <ostream>
#include <string>
#include <vector>

namespace sound_synth {

constexpr int kExitWriteFailed = 1;
constexpr int kExitBadInput = 2;

// `args` excludes the program name.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sound_synth
