/*
 * Turns the places gathered for this process into an ordered list of folders and picks the first
 * that holds the level set file. ProcessAssetSearch fills the inputs, AssetCandidates drops the
 * empty ones, and FindAssets tests the rest on disk. Folder names reach messages through Quoted
 * and PrintablePath, so a newline in a name cannot split the one-line failure.
 */
#include "app/asset_paths.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {

bool HoldsLevelSet(const fs::path& dir) {
  std::error_code ec;
  // With an error code instead of an exception, a missing or unreadable folder just counts as not
  // holding the set, and the search goes on.
  return fs::is_regular_file(dir / kAssetsLevelSet, ec);
}

fs::path Absolute(const fs::path& dir) {
  std::error_code ec;
  fs::path absolute = fs::absolute(dir, ec);
  // Normalising works on the text alone: ".." is folded without following symbolic links. If the
  // working folder cannot be read, the path stays as given.
  return ec ? dir : absolute.lexically_normal();
}

bool Explicit(AssetOrigin origin) {
  return origin == AssetOrigin::Option || origin == AssetOrigin::Environment;
}

std::string Quoted(const fs::path& path) {
  return "'" + PrintablePath(path) + "'";
}

// The length of the UTF-8 sequence starting at s[i], or 0 when it is not one
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF).
size_t Utf8Length(const std::string& s, size_t i, char32_t& codePoint) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the string is refused before its later bytes are read.
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  // The shift leaves the lead byte's payload bits: for E2 80 AE, n is 3, the mask is 0x0F and 2
  // remains; the two following bytes then bring it to U+202E.
  codePoint = lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
  }
  return n;
}

// C1 controls, and the bidirectional overrides that make a name read as
// another on screen.
bool Hidden(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendHex(std::string& out, unsigned char byte) {
  static const char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

}  // namespace

const char* ToString(AssetOrigin origin) {
  switch (origin) {
    case AssetOrigin::Option:
      return "--assets";
    case AssetOrigin::Environment:
      return "SPRUNG_ASSETS";
    case AssetOrigin::Executable:
      return "beside the program";
    case AssetOrigin::SourceTree:
      return "source tree";
  }
  return "?";
}

std::string PrintablePath(const fs::path& path) {
  const std::string& s = path.native();
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7F) {
        AppendHex(out, b);
      } else {
        // Doubling keeps a name that really contains the characters \x0a (shown as \\x0a) apart
        // from one with a newline (shown as \x0a).
        if (b == '\\') out += '\\';
        out += static_cast<char>(b);
      }
      ++i;
      continue;
    }
    char32_t c = 0;
    const size_t n = Utf8Length(s, i, c);
    if (n == 0) {
      // Only this one byte is escaped, so decoding resumes at the next and valid text after a
      // stray byte stays readable.
      AppendHex(out, b);
      ++i;
      continue;
    }
    for (size_t k = 0; k < n; ++k) {
      if (Hidden(c)) {
        AppendHex(out, static_cast<unsigned char>(s[i + k]));
      } else {
        out += s[i + k];
      }
    }
    i += n;
  }
  return out;
}

std::vector<AssetFolder> AssetCandidates(const AssetSearch& search) {
  std::vector<AssetFolder> candidates;
  if (!search.option.empty()) candidates.push_back({AssetOrigin::Option, search.option});
  if (!search.environment.empty()) candidates.push_back({AssetOrigin::Environment, search.environment});
  if (!search.executable.empty()) {
    // For example, /opt/game/bin/sprung with ../share/sprung gives /opt/game/share/sprung.
    candidates.push_back(
        {AssetOrigin::Executable, (search.executable.parent_path() / search.installed).lexically_normal()});
  }
  if (!search.sourceAssets.empty()) candidates.push_back({AssetOrigin::SourceTree, search.sourceAssets});
  return candidates;
}

engine::Result<AssetFolder> FindAssets(const AssetSearch& search) {
  const std::vector<AssetFolder> candidates = AssetCandidates(search);
  std::string looked;
  for (const AssetFolder& candidate : candidates) {
    if (!HoldsLevelSet(candidate.dir)) {
      looked +=
          std::string(looked.empty() ? "" : ", ") + ToString(candidate.origin) + " " + Quoted(candidate.dir);
      continue;
    }
    const AssetFolder found{candidate.origin, Absolute(candidate.dir)};
    // Warnings wait until a folder is found, since a failed search lists every folder in its
    // error. Each origin appears at most once among the candidates, so matching the origin is
    // enough to stop at the winner.
    for (const AssetFolder& skipped : candidates) {
      if (skipped.origin == candidate.origin) break;
      if (Explicit(skipped.origin)) {
        engine::Log::Warning(std::string(ToString(skipped.origin)) + " " + Quoted(skipped.dir) +
                             " holds no " + kAssetsLevelSet + ": using " + Quoted(found.dir));
      }
    }
    return engine::Result<AssetFolder>::Ok(found);
  }
  if (looked.empty()) looked = "nowhere to look";
  return engine::Result<AssetFolder>::Fail(std::string("no ") + kAssetsLevelSet + " in " + looked +
                                           " (give the assets folder with --assets DIR or SPRUNG_ASSETS)");
}

AssetSearch ProcessAssetSearch(const std::string& option) {
  AssetSearch search;
  search.option = option;
  if (const char* env = std::getenv("SPRUNG_ASSETS")) search.environment = env;
  std::error_code ec;
  search.executable = fs::read_symlink("/proc/self/exe", ec);
  // An empty path makes AssetCandidates leave this place out.
  if (ec) search.executable.clear();
  search.installed = SPRUNG_INSTALLED_ASSETS;
  search.sourceAssets = SPRUNG_ASSETS_DIR;
  return search;
}
