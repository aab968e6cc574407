/*
 * Makes a GL context through EGL without any window or surface and gives it a framebuffer object
 * to draw into. Create runs a fixed chain: shared display, extension check, API choice, config,
 * context, then framebuffer, each step using the handle the one before it produced. A failed step
 * returns its reason at once. As soon as the context exists it is handed to the object being
 * built, so the destructor is the single place that undoes the work. The EGL display is shared by
 * the whole process and outlives each object.
 */
#include "platform/render/gl/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

#include "platform/render/gl/framebuffer_capture.h"
#include "platform/render/gl/gl_api.h"

namespace engine {
namespace {

// eglGetError reports the latest EGL call on this thread and resets it, so this must run before
// any other EGL call. In Create the text is built before the destructor of `made` makes its own
// EGL calls. A bad match reads "eglMakeCurrent failed (EGL error 0x3009)".
std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

// Finds `name` as a whole word in a space-separated list; a bare strstr would also accept it as
// the start of a longer extension name. A null list, which eglQueryString gives on failure, counts
// as having no extensions.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t length = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
    // The start of the list is tested first, so p[-1] is not read before the string begins.
    const bool startsWord = p == list || p[-1] == ' ';
    const bool endsWord = p[length] == ' ' || p[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

// The surfaceless display, initialised once per process: terminating it would pull it from under
// any other context still alive, and EGL displays are process-wide anyway.
Result<EGLDisplay> SurfacelessDisplay() {
  // Set only after eglInitialize succeeds, so a failed attempt is not remembered and the next call
  // tries again.
  static EGLDisplay display = EGL_NO_DISPLAY;
  if (display != EGL_NO_DISPLAY) return Result<EGLDisplay>::Ok(display);
  // Asking without a display yields the client extensions, which can be read before any display
  // exists.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
    return Result<EGLDisplay>::Fail("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
  // An extension function is looked up at run time rather than linked, so a missing one becomes a
  // failed result instead of a load error.
  const auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return Result<EGLDisplay>::Fail("EGL has no eglGetPlatformDisplayEXT");
  EGLDisplay made = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (made == EGL_NO_DISPLAY) return Result<EGLDisplay>::Fail(EglError("eglGetPlatformDisplayEXT"));
  EGLint major = 0;
  EGLint minor = 0;
  if (!eglInitialize(made, &major, &minor)) return Result<EGLDisplay>::Fail(EglError("eglInitialize"));
  display = made;
  return Result<EGLDisplay>::Ok(display);
}

}  // namespace

// Keeps the EGL types out of the header. A context of EGL_NO_CONTEXT means there is nothing to
// release, which the destructor checks.
struct OffscreenContext::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
};

// Only stores the size and empty handles; Create fills in the rest.
OffscreenContext::OffscreenContext(int width, int height)
    : egl_(std::make_unique<Egl>()), width_(width), height_(height) {}

Result<std::unique_ptr<OffscreenContext>> OffscreenContext::Create(int width, int height, GraphicsApi api) {
  using Made = Result<std::unique_ptr<OffscreenContext>>;
  if (width < 1 || height < 1) return Made::Fail("an offscreen framebuffer needs a positive size");
  const Result<EGLDisplay> surfaceless = SurfacelessDisplay();
  if (!surfaceless) return Made::Fail(surfaceless.error());
  EGLDisplay display = *surfaceless;
  // This is a display extension, so it can be queried only once the display is initialised. The
  // eglMakeCurrent calls below pass EGL_NO_SURFACE and depend on it.
  if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
    return Made::Fail("EGL cannot make a context current without a surface (EGL_KHR_surfaceless_context)");
  const bool es = api == GraphicsApi::OpenGlEs30;
  // The bound API is per-thread state that eglCreateContext reads to decide between desktop GL and
  // GL ES, so it has to be set first.
  if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
    return Made::Fail(EglError(es ? "eglBindAPI(EGL_OPENGL_ES_API)" : "eglBindAPI(EGL_OPENGL_API)"));
  // No surface is ever made, so any surface type will do; the default (window) would match none.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_RENDERABLE_TYPE,
                                     es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  // eglChooseConfig can succeed and still match nothing, hence the test of the count as well.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
    return Made::Fail(configCount < 1 ? std::string("EGL has no config for ") + GraphicsApiName(api)
                                      : EglError("eglChooseConfig"));
  const EGLint coreAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                   3,
                                   EGL_CONTEXT_MINOR_VERSION,
                                   3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
  // No profile mask here: profiles exist only for desktop GL.
  const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esAttributes : coreAttributes);
  if (context == EGL_NO_CONTEXT)
    return Made::Fail(EglError((std::string("eglCreateContext (") + GraphicsApiName(api) + ")").c_str()));
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<OffscreenContext> made(new OffscreenContext(width, height));
  made->egl_->display = display;
  made->egl_->context = context;
  // On failure from here on, the destructor of `made` releases the context.
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    return Made::Fail(EglError("eglMakeCurrent"));

  glGenFramebuffers(1, &made->framebuffer_);
  glGenRenderbuffers(1, &made->colourBuffer_);
  glGenRenderbuffers(1, &made->depthBuffer_);
  // Storage is allocated for whichever renderbuffer is bound, so each one is bound just before its
  // own call. Both get the same size, and that size stays fixed.
  glBindRenderbuffer(GL_RENDERBUFFER, made->colourBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, made->depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  // GL_FRAMEBUFFER binds for drawing and reading together, and the binding is left in place so
  // that the caller's first draw lands here.
  glBindFramebuffer(GL_FRAMEBUFFER, made->framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, made->colourBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, made->depthBuffer_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // The status is printed in decimal: an incomplete attachment, 0x8CD6, shows as 36054.
  if (status != GL_FRAMEBUFFER_COMPLETE)
    return Made::Fail("the offscreen framebuffer is incomplete (status " + std::to_string(status) + ")");
  // glGetString may return null, and building a std::string from null is undefined, so "?" stands
  // in.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  made->description_ = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
  // A context first made current without a surface starts with an empty viewport, so nothing would
  // be drawn without this.
  glViewport(0, 0, width, height);
  return Made::Ok(std::move(made));
}

// Also runs for a half-built object when Create fails, so every handle may still be unset.
OffscreenContext::~OffscreenContext() {
  if (egl_->context == EGL_NO_CONTEXT) return;
  // GL names belong to the context: delete them while it is current, then let it go.
  if (eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context)) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    // Names that are still 0 are silently ignored by glDeleteRenderbuffers.
    const GLuint renderbuffers[] = {colourBuffer_, depthBuffer_};
    glDeleteRenderbuffers(2, renderbuffers);
  }
  // Released first because destroying a context that is still current only marks it for later
  // deletion.
  eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(egl_->display, egl_->context);
  eglReleaseThread();
}

// Framebuffer binding and viewport are context state that drawing code may have changed, so both
// are set again along with the context.
void OffscreenContext::MakeCurrent() {
  eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

void OffscreenContext::Finish() {
  glFinish();
}

// Acts on the current context, so this one must be current. Only the read binding changes; the
// draw target stays as it was.
void OffscreenContext::ReadPixels(std::vector<uint8_t>& rgba) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  ReadFramebuffer(width_, height_, rgba);
}

}  // namespace engine
