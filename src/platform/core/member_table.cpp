/*
 * Builds a component's table of named members and finds entries by declaring class plus name,
 * scanning in the order they were entered.
 */
#include "platform/core/member_table.h"

#include "platform/core/component.h"

namespace engine {

Status member_detail::WrongType(std::string_view member, const std::type_info& wanted,
                                const std::any& value) {
  // An empty any reports its type as void, so it is worded as "nothing" instead.
  return Status::Fail(std::string("the ") + std::string(member) + " holds a " + wanted.name() +
                      ", the value given is a " + (value.has_value() ? value.type().name() : "nothing"));
}

std::vector<const ComponentMember*> MemberTable::DeclaredBy(const std::type_info& type) const {
  std::vector<const ComponentMember*> own;
  for (const ComponentMember& m : members_) {
    // Compares by value, not address: one type may have several type_info objects.
    if (*m.declaringClass == type) own.push_back(&m);
  }
  return own;
}

const ComponentMember* MemberTable::Find(const std::type_info& type, std::string_view name) const {
  for (const ComponentMember& m : members_) {
    if (*m.declaringClass == type && m.name == name) return &m;
  }
  return nullptr;
}

MemberTable MembersOf(const Component& component) {
  MemberTable table;
  component.DeclareMembers(table);
  return table;
}

}  // namespace engine
