#include "platform/shared/listener_list.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {
namespace {

struct Probe {
  std::vector<std::string>* calls;
  std::string name;
  void Hear(int v) { calls->push_back(name + ":" + std::to_string(v)); }
  void Ping() { calls->push_back(name + ":ping"); }
};

TEST(ListenerList, CallsInRegistrationOrderAndRemovesByIdentity) {
  std::vector<std::string> calls;
  Probe a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};
  ListenerList<int> list;
  list.Add(&b, &Probe::Hear);
  list.Add(&a, &Probe::Hear);
  list.Add(&c, &Probe::Hear);
  list.Add(&a, &Probe::Hear);  // same identity: not added twice
  list.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"b:1", "a:1", "c:1"}));

  calls.clear();
  EXPECT_TRUE(list.Remove(&a, &Probe::Hear));
  EXPECT_FALSE(list.Remove(&a, &Probe::Hear));  // already gone: nothing happens
  EXPECT_FALSE(list.Remove(&a, &Probe::Ping));  // never added
  list.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"b:2", "c:2"}));
  EXPECT_EQ(list.Count(), 2);
}

TEST(ListenerList, NoArgumentOperationBoundToAListThatCarriesOne) {
  std::vector<std::string> calls;
  Probe a{&calls, "a"};
  ListenerList<int> list;
  list.Add(&a, &Probe::Ping);
  list.Add(&a, &Probe::Hear);  // a different operation of the same object is a different listener
  list.Invoke(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:ping", "a:7"}));
  EXPECT_TRUE(list.Remove(&a, &Probe::Ping));
  EXPECT_EQ(list.Count(), 1);
}

TEST(ListenerList, ChangesDuringInvokeTakeEffectSafely) {
  std::vector<std::string> calls;
  ListenerList<> list;
  ListenerKey second;
  ListenerKey first = list.Add([&] {
    calls.push_back("first");
    list.Remove(second);                          // removed before its turn: not called
    list.Add([&] { calls.push_back("added"); });  // called from the next invoke on
    list.Remove(first);                           // removing itself mid-call is safe
  });
  second = list.Add([&] { calls.push_back("second"); });
  list.Add([&] { calls.push_back("third"); });

  list.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  calls.clear();
  list.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "added"}));
}

TEST(ListenerList, NestedInvokeOfTheSameList) {
  ListenerList<int> list;
  std::vector<int> seen;
  list.Add([&](int depth) {
    seen.push_back(depth);
    if (depth < 3) list.Invoke(depth + 1);
  });
  list.Invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

class Counter : public Component {
 public:
  int heard = 0;
  void Hear() { ++heard; }
};

TEST(ListenerList, OperationOfADestroyedComponentIsSkipped) {
  Engine engine;
  GameObject& go = engine.GetScene().CreateObject("listener");
  Counter& counter = go.AddComponent<Counter>();
  ListenerList<> list;
  int others = 0;
  list.Add(&counter, &Counter::Hear);
  list.Add([&] { ++others; });

  list.Invoke();
  EXPECT_EQ(counter.heard, 1);
  engine.GetScene().Destroy(go);
  list.Invoke();  // destroyed but not yet removed: still there this frame
  EXPECT_EQ(counter.heard, 2);
  engine.Step(0.02f);
  list.Invoke();  // freed: must not be called (ASan would catch a call)
  EXPECT_EQ(others, 3);
}

// An engine object that can be made again in the same storage, as an
// allocator reusing a freed block would.
struct Reused : Object {
  int* heard;
  explicit Reused(int* h) : heard(h) {}
  void Hear() { ++*heard; }
};

TEST(ListenerList, ObjectAtTheAddressOfADestroyedOneCanBindTheSameOperation) {
  alignas(Reused) unsigned char storage[sizeof(Reused)];
  int first = 0, second = 0;
  ListenerList<> list;
  auto* a = new (storage) Reused(&first);
  list.Add(a, &Reused::Hear);
  a->~Reused();  // gone: its id no longer resolves
  auto* b = new (storage) Reused(&second);
  ASSERT_EQ(static_cast<void*>(a), static_cast<void*>(b));
  EXPECT_FALSE(list.Contains(b, &Reused::Hear));
  list.Add(b, &Reused::Hear);
  list.Invoke();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(list.Count(), 1);
  b->~Reused();
}

}  // namespace
}  // namespace engine
