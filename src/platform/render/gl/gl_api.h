#pragma once
// The one place the GL headers come in. The entry points are those GLVND's libOpenGL exports (the
// whole core profile up to 4.5), so no loader is needed; the renderer keeps to GL 3.3 core /
// GLES 3.0-class features so a GLES port stays a matter of headers and shader preambles.
// Private to src/platform/render/gl: no public header includes it.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
