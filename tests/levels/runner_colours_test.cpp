// Every runner of a race wears a colour of its own, up to the largest field of ten, race after
// race.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "scene/game_assets.h"
#include "scene/race_templates.h"

namespace {

engine::Color TorsoColour(engine::GameObject& runner) {
  engine::Transform* torso = runner.transform().Find("Body")->Find("Mesh");
  return torso->gameObject().GetComponent<engine::MeshRenderer>()->material.color;
}

bool Near(engine::Color a, engine::Color b) {
  // Closer than this reads as the same colour on a small runner.
  const float d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  return d < 0.3f;
}

TEST(RunnerColours, NoTwoRunnersOfARaceLookAlike) {
  GameAssets assets;
  RaceTemplates templates(assets);
  engine::Engine engine;
  // Races of the largest field one after another, and a smaller one between: the rivals' colours
  // carry on from race to race.
  for (int rivals : {9, 4, 9}) {
    SCOPED_TRACE(rivals);
    const auto rivalTemplate = templates.MakeRival(LevelRivals{});
    std::vector<engine::Color> colours{TorsoColour(engine.GetScene().Instantiate(*templates.playerRunner))};
    for (int i = 0; i < rivals; ++i)
      colours.push_back(TorsoColour(engine.GetScene().Instantiate(*rivalTemplate)));
    for (size_t i = 0; i < colours.size(); ++i)
      for (size_t j = i + 1; j < colours.size(); ++j) EXPECT_FALSE(Near(colours[i], colours[j])) << i << " and " << j;
  }
}

}  // namespace
