#pragma once
// For tests that run the windowed host offscreen: environment variables set
// for one test, and the GL driver kept loaded for the whole test process.

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace test_support {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Mesa unloads its GL driver when the last EGL display using it is terminated, as SDL does at the
// end of every run; the driver's own allocations then look leaked to LeakSanitizer, which can no
// longer see the driver's globals pointing at them. One display kept up for the test process
// keeps the driver mapped.
inline void KeepGlDriverMapped() {
  static const bool kept = [] {
    const auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return false;
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    return display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE;
  }();
  (void)kept;
}

}  // namespace test_support
