#pragma once
// SingletonAsset<T>: one shared settings asset of class T, reachable from
// anywhere through T::Instance(). T derives from SingletonAsset<T>:
//
//   struct TuningSettings : SingletonAsset<TuningSettings> { float speed = 5; };
//   if (TuningSettings* tuning = TuningSettings::Instance()) ...
//
// An asset is loaded while its object exists; nothing is ever created here.
// Instance() returns the asset it found earlier while that one exists;
// otherwise it takes the earliest-made T that still exists, or returns nullptr
// when there is none, and looks again at the next read. No log line, no lock:
// main thread only.

#include <algorithm>
#include <vector>

template <class T>
class SingletonAsset {
 public:
  static T* Instance();

 protected:
  SingletonAsset() { Loaded().push_back(this); }
  // A copy is an asset of its own.
  SingletonAsset(const SingletonAsset& /*other*/) : SingletonAsset() {}
  SingletonAsset& operator=(const SingletonAsset& /*other*/) { return *this; }
  ~SingletonAsset();

 private:
  // Every T in existence, in the order they were made.
  static std::vector<SingletonAsset*>& Loaded() {
    static std::vector<SingletonAsset*> loaded;
    return loaded;
  }

  // The asset once found; cleared when any T is destroyed.
  static inline T* _instance = nullptr;
};

template <class T>
T* SingletonAsset<T>::Instance() {
  if (!_instance && !Loaded().empty()) {
    // Every entry is a fully built T by the time anyone can ask.
    _instance = static_cast<T*>(Loaded().front());
  }
  return _instance;
}

// Forgetting the instance whichever asset goes loses nothing: the one found
// was the earliest then and no asset can be made before it later, so the next
// read finds it again if it is still there.
template <class T>
SingletonAsset<T>::~SingletonAsset() {
  std::erase(Loaded(), this);
  _instance = nullptr;
}
