#pragma once
// A value that is a constant set on the component, bound to a shared
// variable, or unassigned. Reading an unassigned reference gives T{}; callers
// that must tell "no value" apart ask IsAssigned().

#include <string>

#include "platform/shared/shared_variable.h"

namespace engine {

template <class T>
class Reference {
  using Storage = SharedStorage<T>;

 public:
  Reference() = default;
  static Reference Constant(T value) {
    Reference r;
    r.mode_ = Mode::Constant;
    r.constant_ = Storage::Save(value);
    return r;
  }
  static Reference Bound(SharedVariable<T>& variable) {
    Reference r;
    r.mode_ = Mode::Variable;
    r.variable_ = &variable;
    return r;
  }

  bool IsAssigned() const { return mode_ != Mode::Unassigned; }
  bool UsesConstant() const { return mode_ == Mode::Constant; }
  SharedVariable<T>* Variable() const { return variable_; }

  T Value() const {
    switch (mode_) {
      case Mode::Constant:
        return Storage::Load(constant_);
      case Mode::Variable:
        return variable_->Value();
      case Mode::Unassigned:
        break;
    }
    return T{};
  }
  // Writes the bound variable (notifying its listeners) or the constant. An
  // unassigned reference becomes a constant.
  void SetValue(const T& value) {
    if (mode_ == Mode::Variable) {
      variable_->SetValue(value);
    } else {
      mode_ = Mode::Constant;
      constant_ = Storage::Save(value);
    }
  }

 private:
  enum class Mode { Unassigned, Constant, Variable };
  Mode mode_ = Mode::Unassigned;
  // Held as shared variables hold their values: a scene-object constant is a
  // weak handle, so a destroyed target reads as nullptr rather than dangling.
  typename Storage::Stored constant_{};
  SharedVariable<T>* variable_ = nullptr;
};

// A reference counts as set for ReferenceCheck (core/reference_check.h) when it is assigned: a
// constant or a bound variable.
template <class T>
bool IsReferenceSet(const Reference<T>& reference) {
  return reference.IsAssigned();
}

using IntRef = Reference<int>;
using FloatRef = Reference<float>;
using BoolRef = Reference<bool>;
using StringRef = Reference<std::string>;
using ObjectRef = Reference<Object*>;

}  // namespace engine
