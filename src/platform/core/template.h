#pragma once
// A template is an asset that builds a fresh object tree (a prefab).
//
// The builder receives the new root and creates children, components and
// their settings. Nothing of the tree comes to life while it builds: once the
// outermost build is done the engine runs OnValidate on every component, then
// Awake and OnEnable in hierarchy order, so a component's Awake sees its
// siblings and children in place. The template itself never changes.

#include <functional>
#include <string_view>

#include "platform/core/object.h"

namespace engine {

class GameObject;

class Template final : public Object {
 public:
  using Builder = std::function<void(GameObject& root)>;

  Template(std::string_view name, Builder builder) : Object(name), builder_(std::move(builder)) {}

  void Build(GameObject& root) const {
    if (builder_) builder_(root);
  }

 private:
  Builder builder_;
};

}  // namespace engine
