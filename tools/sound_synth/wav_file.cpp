/*
 * Converts between a PcmClip and the bytes of a WAV file. EncodeWav builds the whole file in
 * memory, so WriteWav opens the path only once the bytes are ready. ReadWav also loads the whole
 * file, then walks its chunks by offset and returns at the first data chunk. The Get helpers and
 * TagAt do no bounds checks of their own, so ReadWav must compare sizes before calling them.
 */
#include "sound_synth/wav_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace sound_synth {
namespace {

constexpr uint16_t kIntegerPcm = 1;
constexpr uint16_t kChannels = 1;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint16_t kBytesPerFrame = kChannels * kBitsPerSample / 8;

// The array reference accepts only four-letter literals, whose fifth element is the terminator,
// which is not written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

uint16_t GetU16(const std::vector<uint8_t>& in, size_t at) {
  return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}

uint32_t GetU32(const std::vector<uint8_t>& in, size_t at) {
  // Each byte is widened before its shift: promoted to a signed int instead, a top byte of 0x80 or
  // more would not fit after the shift by 24.
  return uint32_t{in[at]} | (uint32_t{in[at + 1]} << 8) | (uint32_t{in[at + 2]} << 16) |
         (uint32_t{in[at + 3]} << 24);
}

bool TagAt(const std::vector<uint8_t>& in, size_t at, const char* tag) {
  return std::memcmp(in.data() + at, tag, 4) == 0;
}

std::string SystemReason(const std::string& path, const char* what) {
  return path + ": " + what + ": " + std::strerror(errno);
}

}  // namespace

std::vector<uint8_t> EncodeWav(const PcmClip& clip) {
  const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * kBytesPerFrame);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // 36 is 4 bytes of "WAVE", 24 of format chunk and 8 of data chunk header. Three samples give 6
  // data bytes, so 42 here and a file of 50.
  PutU32(out, 36 + dataBytes);  // everything after this field
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, kIntegerPcm);
  PutU16(out, kChannels);
  PutU32(out, static_cast<uint32_t>(clip.sampleRate));
  PutU32(out, static_cast<uint32_t>(clip.sampleRate) * kBytesPerFrame);
  PutU16(out, kBytesPerFrame);
  PutU16(out, kBitsPerSample);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  // Two's complement, low byte first.
  for (const int16_t s : clip.samples)
    PutU16(out, static_cast<uint16_t>(s));
  return out;
}

engine::Status WriteWav(const std::string& path, const PcmClip& clip) {
  const std::vector<uint8_t> bytes = EncodeWav(clip);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return engine::Status::Fail(SystemReason(path, "cannot create"));
  const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
  if (written != bytes.size()) {
    // The reason is built before fclose, which may itself change errno.
    const std::string reason = SystemReason(path, "cannot write");
    std::fclose(file);
    return engine::Status::Fail(reason);
  }
  // The stream buffers: a full disk often shows only when the last bytes go out at close.
  if (std::fclose(file) != 0) return engine::Status::Fail(SystemReason(path, "cannot finish writing"));
  return engine::Status::Ok();
}

engine::Result<PcmClip> ReadWav(const std::string& path) {
  using Clip = engine::Result<PcmClip>;
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return Clip::Fail(SystemReason(path, "cannot open"));
  const std::vector<uint8_t> in((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) return Clip::Fail(SystemReason(path, "cannot read"));
  if (in.size() < 12 || !TagAt(in, 0, "RIFF") || !TagAt(in, 8, "WAVE")) {
    return Clip::Fail(path + ": not a RIFF WAVE file");
  }
  PcmClip clip;
  bool haveFormat = false;
  // Requiring a full 8-byte chunk header keeps body within the file, so the subtraction below
  // cannot wrap.
  for (size_t at = 12; at + 8 <= in.size();) {
    const uint32_t size = GetU32(in, at + 4);
    const size_t body = at + 8;
    // Compares with the bytes left rather than adding size to body, a sum that could wrap where
    // size_t is 32 bits.
    if (size > in.size() - body) return Clip::Fail(path + ": a chunk runs past the end of the file");
    if (TagAt(in, at, "fmt ")) {
      // The fields read below reach up to byte 15 of the body.
      if (size < 16) return Clip::Fail(path + ": the format chunk is too short");
      if (GetU16(in, body) != kIntegerPcm || GetU16(in, body + 2) != kChannels ||
          GetU16(in, body + 14) != kBitsPerSample) {
        return Clip::Fail(path + ": not 16-bit mono integer PCM");
      }
      clip.sampleRate = static_cast<int>(GetU32(in, body + 4));
      if (clip.sampleRate <= 0) return Clip::Fail(path + ": the sample rate is 0");
      haveFormat = true;
    } else if (TagAt(in, at, "data")) {
      if (!haveFormat) return Clip::Fail(path + ": the data chunk comes before the format chunk");
      clip.samples.resize(size / kBytesPerFrame);
      for (size_t i = 0; i < clip.samples.size(); ++i) {
        // The cast restores the sign: bytes FF FF are read as 65535 and become -1.
        clip.samples[i] = static_cast<int16_t>(GetU16(in, body + i * kBytesPerFrame));
      }
      return Clip::Ok(std::move(clip));
    }
    // A 5-byte chunk at 12 has its body at 20, so the next header is at 26.
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  return Clip::Fail(path + ": no data chunk");
}

}  // namespace sound_synth
