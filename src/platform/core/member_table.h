#pragma once
// The members a component class declares, by name, for code that handles
// components it does not know: a member-by-member copy of one component into
// another (SceneHelper::GetCopyOf), an authoring panel that lists a
// component's settings.
//
// A class enters its own members in Component::DeclareMembers:
//
//   void SimpleGizmo::DeclareMembers(engine::MemberTable& table) const {
//     table.Field<&SimpleGizmo::color>("color");
//     table.Field<&SimpleGizmo::size>("size");
//     table.Property<&SimpleGizmo::Volume>("volume");  // read-only: no setter
//   }
//
// Each entry holds the member's name, a getter and a setter over type-erased
// values (std::any of the member's own type), and the class that declares it,
// taken from the member pointer: a base's member named through a derived class
// still records the base. A derived class that also calls its base's
// DeclareMembers therefore keeps every entry apart by class, and a walk can
// take one class's own (MemberTable::DeclaredBy).
//
// Fields are copied by value: a field must be copy-constructible (handles,
// numbers, colours, vectors, references to shared assets). Properties are a
// getter `V Get() const` (or `Result<V> Get() const`, whose failure reads as
// an empty value) and, when writable, a setter `void / bool / Status Set(V)`
// whose false or failure reports the refusal.

#include <any>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/result.h"

namespace engine {

class Component;

struct ComponentMember {
  enum class Kind { Field, Property };

  std::string_view name;
  Kind kind = Kind::Field;
  const std::type_info* declaringClass = nullptr;
  const std::type_info* valueType = nullptr;
  // The member's value from `component`, which must be of the declaring class;
  // empty when it could not be read.
  std::any (*get)(const Component& component) = nullptr;
  // Writes `value` into `component`; a value of another type is refused. Null
  // for a read-only property.
  Status (*set)(Component& component, const std::any& value) = nullptr;

  bool Writable() const { return set != nullptr; }
};

namespace member_detail {

template <class M>
struct DataMember;
template <class C, class V>
struct DataMember<V C::*> {
  using Class = C;
  using Value = V;
};

template <class G>
struct Getter;
template <class C, class R>
struct Getter<R (C::*)() const> {
  using Class = C;
  using Returned = R;
};

template <class R>
struct Unwrapped {
  using Value = std::remove_cvref_t<R>;
  static std::any Read(R&& value) { return std::any(Value(std::forward<R>(value))); }
};
template <class V>
struct Unwrapped<Result<V>> {
  using Value = V;
  static std::any Read(Result<V>&& value) { return value ? std::any(std::move(*value)) : std::any(); }
};

template <class S>
struct Setter;
template <class C, class R, class A>
struct Setter<R (C::*)(A)> {
  using Class = C;
  using Returned = R;
  using Argument = std::remove_cvref_t<A>;
};

Status WrongType(std::string_view member, const std::type_info& wanted, const std::any& value);

}  // namespace member_detail

class MemberTable {
 public:
  // A data member: `Member` is `&Class::field`.
  template <auto Member>
  MemberTable& Field(std::string_view name) {
    using Traits = member_detail::DataMember<decltype(Member)>;
    using C = typename Traits::Class;
    using V = typename Traits::Value;
    static_assert(std::is_copy_constructible_v<V>, "a field in a member table is copied by value");
    ComponentMember m;
    m.name = name;
    m.kind = ComponentMember::Kind::Field;
    m.declaringClass = &typeid(C);
    m.valueType = &typeid(V);
    m.get = [](const Component& c) { return std::any(static_cast<const C&>(c).*Member); };
    m.set = [](Component& c, const std::any& value) -> Status {
      const V* v = std::any_cast<V>(&value);
      if (!v) return member_detail::WrongType("field", typeid(V), value);
      static_cast<C&>(c).*Member = *v;
      return Status::Ok();
    };
    members_.push_back(m);
    return *this;
  }

  // A property: `Get` is `&Class::Getter`; `Set`, when given, `&Class::Setter`.
  template <auto Get, auto Set = nullptr>
  MemberTable& Property(std::string_view name) {
    using G = member_detail::Getter<decltype(Get)>;
    using C = typename G::Class;
    using Read = member_detail::Unwrapped<typename G::Returned>;
    using V = typename Read::Value;
    ComponentMember m;
    m.name = name;
    m.kind = ComponentMember::Kind::Property;
    m.declaringClass = &typeid(C);
    m.valueType = &typeid(V);
    m.get = [](const Component& c) { return Read::Read((static_cast<const C&>(c).*Get)()); };
    if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) {
      using S = member_detail::Setter<decltype(Set)>;
      static_assert(std::is_same_v<typename S::Argument, V>,
                    "a property's setter takes what its getter gives");
      m.set = [](Component& c, const std::any& value) -> Status {
        const V* v = std::any_cast<V>(&value);
        if (!v) return member_detail::WrongType("property", typeid(V), value);
        C& target = static_cast<C&>(c);
        using R = typename S::Returned;
        if constexpr (std::is_void_v<R>) {
          (target.*Set)(*v);
          return Status::Ok();
        } else if constexpr (std::is_same_v<R, bool>) {
          return (target.*Set)(*v) ? Status::Ok() : Status::Fail("the property refused the value");
        } else {
          return (target.*Set)(*v);
        }
      };
    }
    members_.push_back(m);
    return *this;
  }

  // Every entry, in the order entered. Entries live in the table: keep it while using them.
  std::span<const ComponentMember> Members() const { return members_; }
  // The entries `type` itself declares, in the order entered.
  std::vector<const ComponentMember*> DeclaredBy(const std::type_info& type) const;
  // The entry of that name declared by `type`, or nullptr.
  const ComponentMember* Find(const std::type_info& type, std::string_view name) const;

 private:
  std::vector<ComponentMember> members_;
};

// The table of `component`'s run-time class, from its DeclareMembers.
MemberTable MembersOf(const Component& component);

}  // namespace engine
