/*
 * Builds the version report, a line for the game, one for each library and one for the assets
 * folder. For SDL2 and SDL2_mixer it gives both the compiled and the running version, so a
 * mismatch can be seen.
 */
#include "app/version_text.h"

#include <glm/fwd.hpp>
#include <nlohmann/json_fwd.hpp>

#include "app/asset_paths.h"
#include "platform/app/sdl_version.h"
#include "platform/audio/mixer_version.h"
#include "platform/physics/physics_version.h"

namespace {

std::string Dotted(int major, int minor, int patch) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

}  // namespace

const char* GameVersion() {
  // Only a pointer is returned, so the macro must expand to text that outlives the call, such as a
  // string literal.
  return SPRUNG_VERSION;
}

std::string VersionText(const std::string& assetsOption) {
  const engine::SdlVersions sdl = engine::SdlVersion();
  std::string text = std::string("sprung ") + GameVersion() + "\n";
  text += "Bullet " + engine::BulletVersion() + "\n";
  // Recast/Detour have no version macro: the build asked the system's package.
  text += std::string("Recast/Detour ") + SPRUNG_RECAST_VERSION + "\n";
  text += "SDL2 " + sdl.compiled + " (running " + sdl.linked + ")\n";
  const engine::MixerVersions mixer = engine::MixerVersion();
  text += "SDL2_mixer " + mixer.compiled + " (running " + mixer.linked + ")\n";
  // GLM has a fourth number, the revision, joined on after the three that Dotted takes.
  text += "GLM " + Dotted(GLM_VERSION_MAJOR, GLM_VERSION_MINOR, GLM_VERSION_PATCH) + "." +
          std::to_string(GLM_VERSION_REVISION) + "\n";
  text += "nlohmann-json " +
          Dotted(NLOHMANN_JSON_VERSION_MAJOR, NLOHMANN_JSON_VERSION_MINOR, NLOHMANN_JSON_VERSION_PATCH) +
          "\n";
  // Finding no assets is reported as a line of the text, not as a failure, so the versions still
  // print.
  const engine::Result<AssetFolder> assets = FindAssets(ProcessAssetSearch(assetsOption));
  if (assets) {
    text += "assets " + PrintablePath(assets->dir) + " (" + ToString(assets->origin) + ")\n";
  } else {
    text += "assets (none found)\n";
  }
  return text;
}
