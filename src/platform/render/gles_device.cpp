// Every OpenGL ES 3.0 call of the engine. Sections: shaders, device life, textures and targets,
// meshes, scene drawing, UI drawing, releasing.
#include "platform/render/gles_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace sp {

namespace {

// The device whose Init last succeeded, or null after its destructor. The Release functions go
// through it, so they skip GL once no device is left.
GlesDevice* g_current{nullptr};
// Counts successful Inits. Textures and meshes record the generation their GL names were made in,
// and a mismatch means those names belong to another device and must be neither used nor deleted.
uint64_t g_generations{0};

// ---- shaders ----------------------------------------------------------------------------------

// The vertex layout and transforms both mesh programs read.
const char* kMeshInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
)";

// The decal program's vertex stage. It hands on the world position and normal because the decal
// fragment stage tests and lights each pixel itself.
const char* kMeshVsBody = R"(
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * w;
}
)";

// Soft look: hemisphere ambient plus a wrapped diffuse term, so shadowed sides keep their colour.
const char* kLighting = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
vec3 Shade(vec3 albedo, vec3 n) {
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  float d = max((dot(n, -uLightDir) + 0.25) / 1.25, 0.0);
  return albedo * (ambient + uLightColor * d);
}
)";

// Models are lit at their corners: the light is linear in the albedo, so the fragment only
// scales the texture by it. On a software rasteriser the lighting per pixel cost more than the
// rest of the frame; on flat faces the result is the same.
const char* kLitMeshVsBody = R"(
uniform float uLit;
out vec2 vUv;
out vec4 vFront;  // the vertex colour, lit
out vec4 vBack;   // the same seen from behind (double-sided materials)
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  vFront = vec4(uLit > 0.5 ? Shade(aColor.rgb, n) : aColor.rgb, aColor.a);
  vBack = vec4(uLit > 0.5 ? Shade(aColor.rgb, -n) : aColor.rgb, aColor.a);
  vUv = aUv;
  gl_Position = uViewProj * w;
}
)";

// Both lit colours arrive interpolated; the fragment picks one by the side it sees, which depends
// on the winding set by glFrontFace in DrawMesh.
const char* kMeshFsBody = R"(
in vec2 vUv;
in vec4 vFront;
in vec4 vBack;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv) * uColor * (gl_FrontFacing ? vFront : vBack);
}
)";

// A world point becomes a point p in the box, where each axis runs from -0.5 to 0.5, and anything
// outside is dropped. p.xy + 0.5 is the texture coordinate, so the box's centre samples (0.5,
// 0.5). Surfaces turned away from the projector, or nearly edge-on to it, are dropped at 0.05 and
// fade in up to 0.3: a facing of 0.175 gives half the alpha. Without this the image would also
// appear on the far side of a thin object inside the box.
const char* kDecalFsBody = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform mat4 uWorldToDecal;
uniform vec3 uProjDir;
out vec4 fragColor;
void main() {
  vec3 p = (uWorldToDecal * vec4(vWorld, 1.0)).xyz;
  if (any(greaterThan(abs(p), vec3(0.5)))) discard;
  vec3 n = normalize(vNormal);
  float facing = dot(n, -uProjDir);
  if (facing <= 0.05) discard;
  vec4 c = texture(uTex, p.xy + 0.5) * uColor;
  fragColor = vec4(Shade(c.rgb, n), c.a * smoothstep(0.05, 0.3, facing));
}
)";

// Positions are in pixels with the origin at the bottom left. On a screen 540 wide, x = 0 becomes
// -1, x = 270 becomes 0 and x = 540 becomes 1.
const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vKind;
void main() {
  vUv = aUv;
  vColor = aColor;
  vKind = aKind;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A UI program samples only what its draw holds: on a software rasteriser every branch runs for
// every pixel, so each texture a draw can sample costs all of its pixels a lookup.
std::string UiFragmentSource(int pictures, bool glyphs) {
  // Fragment shaders in ES 3.0 have no default float precision, so the precision line must come
  // before the first float declaration.
  std::string s = "#version 300 es\nprecision mediump float;\nin vec2 vUv;\nin vec4 vColor;\nin float vKind;\nout vec4 fragColor;\n";
  for (int i = 0; i < pictures; ++i) s += "uniform sampler2D uTex" + std::to_string(i) + ";\n";
  if (glyphs) s += "uniform sampler2D uGlyphs;\n";
  s += "void main() {\n  vec4 t = vec4(1.0);\n";
  // Builds an if / else chain on vKind. With two pictures it reads: below 0.5 sample uTex0, else
  // below 1.5 sample uTex1. The half steps absorb small errors from interpolation. A kind that no
  // branch accepts keeps t white, so the vertex colour is drawn plain.
  for (int i = 0; i < pictures; ++i)
    s += std::string(i ? "  else " : "  ") + "if (vKind < " + std::to_string(i) + ".5) t = texture(uTex" + std::to_string(i) + ", vUv);\n";
  // The glyph test must come after the pictures, because each test only has an upper bound. A
  // glyph texture has one channel, which is used as alpha over white, so the text takes the vertex
  // colour.
  if (glyphs)
    s += std::string(pictures ? "  else " : "  ") + "if (vKind < " + std::to_string(int(UiVertex::kGlyph)) + ".5) t = vec4(1.0, 1.0, 1.0, texture(uGlyphs, vUv).r);\n";
  return s + "  fragColor = t * vColor;\n}\n";
}

// Whether a shader compiled or a program linked; when not, logs the driver's message and deletes `id`.
bool Built(GLuint id, GLenum status, decltype(&glGetShaderiv) getStatus, decltype(&glGetShaderInfoLog) getLog, decltype(&glDeleteShader) remove,
           const char* failure) {
  // Shader and program queries have the same signatures, which lets one function serve both
  // through the passed pointers.
  GLint ok = 0;
  getStatus(id, status, &ok);
  if (ok) return true;
  char log[2048] = {};
  getLog(id, sizeof log, nullptr, log);
  Log::Error("{}: {}", failure, log);
  remove(id);
  return false;
}

// Returns 0 on failure, with the shader already deleted by Built and the message logged. Link
// tests for that 0.
GLuint Compile(GLenum kind, const std::string& src) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  return Built(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, "A shader did not compile") ? s : 0;
}

// Builds a program from the two sources, or returns 0 when a stage does not compile or the program
// does not link.
GLuint Link(const std::string& vs, const std::string& fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader attached to a program is only marked for deletion here; GL frees it together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  return Built(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, "A shader program did not link") ? p : 0;
}

// For a fragment stage that calls Shade itself, as the decal's does. Its partner is
// MeshVertexSource, which leaves the lighting out.
std::string FragmentSource(const char* body) {
  return std::string("#version 300 es\nprecision mediump float;\n") + kLighting + body;
}

// The lighting goes in one stage only: a uniform declared in both must match in precision.
std::string MeshVertexSource(const char* body) { return std::string("#version 300 es\n") + kMeshInputs + body; }
// For a vertex stage that calls Shade. Its partner is UnlitFragmentSource, so the lighting
// uniforms are again declared in one stage only.
std::string LitVertexSource(const char* body) { return std::string("#version 300 es\n") + kLighting + kMeshInputs + body; }
std::string UnlitFragmentSource(const char* body) { return std::string("#version 300 es\nprecision mediump float;\n") + body; }

// Uniform locations of one linked program. A location stays -1 when the program has no such
// uniform, and GL ignores writes to -1, so BeginScene can treat both programs alike although only
// the mesh one has uLit and only the decal one has uWorldToDecal.
struct MeshProgram {
  GLuint id{0};
  GLint model{-1}, viewProj{-1}, normalMat{-1}, tex{-1}, color{-1}, lit{-1};
  GLint lightDir{-1}, lightColor{-1}, sky{-1}, ground{-1};
  GLint worldToDecal{-1}, projDir{-1};
  void Locate() {
    model = glGetUniformLocation(id, "uModel");
    viewProj = glGetUniformLocation(id, "uViewProj");
    normalMat = glGetUniformLocation(id, "uNormalMat");
    tex = glGetUniformLocation(id, "uTex");
    color = glGetUniformLocation(id, "uColor");
    lit = glGetUniformLocation(id, "uLit");
    lightDir = glGetUniformLocation(id, "uLightDir");
    lightColor = glGetUniformLocation(id, "uLightColor");
    sky = glGetUniformLocation(id, "uSky");
    ground = glGetUniformLocation(id, "uGround");
    worldToDecal = glGetUniformLocation(id, "uWorldToDecal");
    projDir = glGetUniformLocation(id, "uProjDir");
  }
};

// One interleaved vertex as uploaded: 12 bytes of position, 12 of normal, 8 of uv and 4 of colour,
// 36 in all. PrepareMesh describes this layout to GL and the shader's locations 0 to 3 follow it,
// so a change here has to be made in all three.
struct MeshVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};

// The UI vertex layout, shared by the UI batch and the blit quad.
void DescribeUiVertex() {
  // The vertex array and its buffer must both be bound before this runs: each
  // glVertexAttribPointer call records the currently bound buffer in the current array. The colour
  // is normalised, so a byte of 255 reaches the shader as 1.0.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), (void*)offsetof(UiVertex, color));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, kind));
}

}  // namespace

struct GlesDevice::Impl {
  MeshProgram mesh{};
  MeshProgram decal{};
  struct UiProgram {
    GLuint id{0};
    GLint screen{-1};
  };
  // The first index runs from 0 to kPictures inclusive, hence the extra row: a draw of plain
  // coloured shapes samples no picture at all.
  UiProgram ui[UiVertex::kPictures + 1][2]{};  // by the pictures and whether glyphs are sampled; made on first use
  // One opaque white pixel. Sampling it leaves the tint unchanged, so draws without a usable
  // texture need no shader of their own.
  GLuint white{0};
  GLuint screenFbo{0}, screenColor{0}, screenDepth{0};
  GLuint uiVao{0}, uiVbo{0};
  GLuint quadVao{0}, quadVbo{0};
  // The render texture being drawn into, or null for the screen target. It is not owned; Release
  // resets it when that texture goes away.
  RenderTexture* bound{nullptr};
  int viewportW{0}, viewportH{0};
  Matrix4 viewProj{1.0f};
  SceneLighting lighting{};
  // Kept between calls so that repeated mesh uploads and pixel reads reuse their memory.
  std::vector<MeshVertex> scratch{};
  std::vector<uint8_t> readback{};
  float uiWidth{1}, uiHeight{1};  // of the UI pass
  std::unordered_map<GLuint, size_t> textureBytes{};  // what each texture name holds at level 0
  size_t liveTextureBytes{0};
  size_t peakTextureBytes{0};
};

void GlesDevice::CountTexture(uint32_t name, size_t bytes) {
  Impl& d = *m_impl;
  // A new name starts at 0 bytes here, so creating and resizing follow the same path. When a 540 x
  // 960 target grows to 1080 x 1920, the live total loses 2,073,600 bytes and gains 8,294,400.
  size_t& held = d.textureBytes[name];
  d.liveTextureBytes = d.liveTextureBytes - held + bytes;
  held = bytes;
  d.peakTextureBytes = std::max(d.peakTextureBytes, d.liveTextureBytes);
}

void GlesDevice::UncountTexture(uint32_t name) {
  Impl& d = *m_impl;
  // A name that was not counted is ignored, so the live total cannot drop below what is really
  // recorded. The peak stays where it was.
  if (auto it = d.textureBytes.find(name); it != d.textureBytes.end()) {
    d.liveTextureBytes -= it->second;
    d.textureBytes.erase(it);
  }
}

size_t GlesDevice::peakTextureBytes() const { return m_impl->peakTextureBytes; }

// ---- device life ------------------------------------------------------------------------------

GlesDevice::GlesDevice() : m_impl(std::make_unique<Impl>()) {}

GlesDevice::~GlesDevice() {
  // Names may only be deleted by the device that is still current; another device's names could be
  // the same numbers. GL ignores 0 in these calls, so UI programs that were never needed require
  // no check.
  if (g_current == this) {
    Impl& d = *m_impl;
    glDeleteProgram(d.mesh.id);
    glDeleteProgram(d.decal.id);
    for (auto& byPictures : d.ui)
      for (auto& p : byPictures) glDeleteProgram(p.id);
    glDeleteTextures(1, &d.white);
    glDeleteFramebuffers(1, &d.screenFbo);
    glDeleteTextures(1, &d.screenColor);
    glDeleteRenderbuffers(1, &d.screenDepth);
    glDeleteVertexArrays(1, &d.uiVao);
    glDeleteBuffers(1, &d.uiVbo);
    glDeleteVertexArrays(1, &d.quadVao);
    glDeleteBuffers(1, &d.quadVbo);
    g_current = nullptr;
  }
}

GlesDevice* GlesDevice::current() { return g_current; }

// Needs a current GL context on this thread. Returns false when a required program cannot be
// built, and in that case the device does not become current.
bool GlesDevice::Init(int screenWidth, int screenHeight) {
  Impl& d = *m_impl;
  d.mesh.id = Link(LitVertexSource(kLitMeshVsBody), UnlitFragmentSource(kMeshFsBody));
  d.decal.id = Link(MeshVertexSource(kMeshVsBody), FragmentSource(kDecalFsBody));
  // Blit draws with the one-picture program, so that one is built up front. The other UI variants
  // wait for their first use.
  if (!d.mesh.id || !d.decal.id || !UiProgram(1, false)) return false;
  d.mesh.Locate();
  d.decal.Locate();

  glGenTextures(1, &d.white);
  glBindTexture(GL_TEXTURE_2D, d.white);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  CountTexture(d.white, 4);
  // GL's default minifying filter expects mipmaps. A texture without them counts as incomplete and
  // would sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenVertexArrays(1, &d.uiVao);
  glGenBuffers(1, &d.uiVbo);
  glBindVertexArray(d.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
  DescribeUiVertex();

  // A full-target quad for blits, drawn through the UI program.
  glGenVertexArrays(1, &d.quadVao);
  glGenBuffers(1, &d.quadVbo);
  glBindVertexArray(d.quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.quadVbo);
  // Room for exactly four vertices; Blit overwrites them in place for each copy.
  glBufferData(GL_ARRAY_BUFFER, sizeof(UiVertex) * 4, nullptr, GL_DYNAMIC_DRAW);
  DescribeUiVertex();
  glBindVertexArray(0);

  glFrontFace(GL_CW);  // left-handed space: front faces wind clockwise as seen
  // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel image 5 pixels
  // wide would be read as 8 bytes a row and come out slanted.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The new number makes every name recorded under an earlier device stale, so textures and meshes
  // build themselves again when next used.
  m_generation = ++g_generations;
  g_current = this;
  ResizeScreen(screenWidth, screenHeight);
  BindTarget(nullptr);
  if (glGetError() != GL_NO_ERROR) Log::Warning("The GL device started with a GL error pending.");
  return true;
}

void GlesDevice::ResizeScreen(int width, int height) {
  Impl& d = *m_impl;
  // A size of 0 would leave the framebuffer incomplete, so each side is at least 1.
  width = std::max(width, 1), height = std::max(height, 1);
  // The test on screenFbo lets the first call through even if the size happens to match the
  // members' current values.
  if (d.screenFbo && width == m_screenWidth && height == m_screenHeight) return;
  m_screenWidth = width;
  m_screenHeight = height;
  if (!d.screenFbo) glGenFramebuffers(1, &d.screenFbo);
  if (!d.screenColor) glGenTextures(1, &d.screenColor);
  if (!d.screenDepth) glGenRenderbuffers(1, &d.screenDepth);
  // The names are made once and only their storage is replaced, so the framebuffer and later
  // resizes keep working with the same names.
  glBindTexture(GL_TEXTURE_2D, d.screenColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  CountTexture(d.screenColor, size_t(width) * size_t(height) * 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindRenderbuffer(GL_RENDERBUFFER, d.screenDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, d.screenFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.screenColor, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d.screenDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("The screen target of {} x {} is incomplete.", width, height);
  d.bound = nullptr;
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Copies the screen target to the window's own framebuffer, number 0. Equal sizes are copied pixel
// for pixel, and other sizes are stretched with smoothing. Drawing happens in the screen target
// and not in the window, which is what lets the two differ in size.
void GlesDevice::Present(int drawableWidth, int drawableHeight) {
  Impl& d = *m_impl;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.screenFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, m_screenWidth, m_screenHeight, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                    drawableWidth == m_screenWidth && drawableHeight == m_screenHeight ? GL_NEAREST : GL_LINEAR);
  // Later calls must not draw into the window by accident, so the screen target is bound again.
  glBindFramebuffer(GL_FRAMEBUFFER, d.screenFbo);
  d.bound = nullptr;
}

// Fills rgba with four bytes per pixel, bottom row first as GL delivers it. The result is false if
// any GL error is pending, including one raised before this call.
bool GlesDevice::ReadScreen(std::vector<uint8_t>& rgba) {
  Impl& d = *m_impl;
  rgba.resize(size_t(m_screenWidth) * size_t(m_screenHeight) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, d.screenFbo);
  glReadPixels(0, 0, m_screenWidth, m_screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Puts back the target that was in use, since the read had to bind the screen.
  BindTarget(d.bound);
  return glGetError() == GL_NO_ERROR;
}

// ---- textures and targets ---------------------------------------------------------------------

namespace {
// Acts on the texture bound to the active unit. No mipmaps are made, so the same filter serves for
// shrinking and enlarging.
void ApplySampler(FilterMode filter, WrapMode wrap) {
  const GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint w = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

// Uploads a w x h rectangle at (x, y) of a bound texture from an image `rowLength` pixels wide.
void UploadRect(int x, int y, int w, int h, int rowLength, GLenum format, const void* image) {
  // The image pointer is the start of the whole image, and GL is told how to find the rectangle in
  // it. For a 256-wide image and a rectangle at (10, 20), reading starts at pixel 20 * 256 + 10 =
  // 5130 and moves 256 pixels per row.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, x);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, y);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format, GL_UNSIGNED_BYTE, image);
  // These settings are global and would also shift the source of a later glTexImage2D, so they go
  // back to 0 at once.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}
}  // namespace

// Returns the GL name to sample for a texture, creating and uploading whatever is behind first.
// Destroyed, empty and still decoding textures yield the white pixel. It may bind textures on the
// active unit, so callers resolve their names first and bind them afterwards.
uint32_t GlesDevice::TextureName(TextureBase& base) {
  if (base.m_destroyed || base.m_width <= 0) return m_impl->white;
  auto* t = dynamic_cast<Texture*>(&base);
  if (t && !t->ReadyToDraw()) return m_impl->white;  // still decoding
  const bool fresh = base.m_glGeneration != m_generation || base.m_glTexture == 0;
  if (fresh) {
    // An old name from another generation is dropped without deleting it, because in this context
    // the number could belong to something else.
    base.m_glTexture = 0;
    glGenTextures(1, &base.m_glTexture);
    base.m_glGeneration = m_generation;
    base.m_samplerDirty = true;
  }
  glBindTexture(GL_TEXTURE_2D, base.m_glTexture);
  if (UploadPending(base)) ++m_changes;
  if (t) {
    // A full upload covers any changed rectangle too, so both flags are cleared together.
    if (fresh || t->m_fullUpload) {
      std::vector<uint8_t> scratch;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->m_width, t->m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->PixelsForUpload(scratch));
      CountTexture(base.m_glTexture, size_t(t->m_width) * size_t(t->m_height) * 4);
      t->m_fullUpload = false;
      t->m_dirty = false;
      t->Uploaded();
    } else if (t->m_dirty) {
      // The rectangle's upper bounds are exclusive: X0 = 8 and X1 = 24 upload the 16 columns 8 to
      // 23.
      UploadRect(t->m_dirtyX0, t->m_dirtyY0, t->m_dirtyX1 - t->m_dirtyX0, t->m_dirtyY1 - t->m_dirtyY0, t->m_width, GL_RGBA, t->Pixels().data());
      t->m_dirty = false;
    }
  } else if (auto* rt = dynamic_cast<RenderTexture*>(&base)) {
    // A render texture has no pixels on the CPU side, so storage, framebuffer and optional depth
    // buffer are made once per generation and then left alone.
    if (fresh) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt->m_width, rt->m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      CountTexture(base.m_glTexture, size_t(rt->m_width) * size_t(rt->m_height) * 4);
      rt->m_glFramebuffer = 0;
      rt->m_glDepth = 0;
      glGenFramebuffers(1, &rt->m_glFramebuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, rt->m_glFramebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt->m_glTexture, 0);
      // Zero depth bits means no depth buffer. 1 to 16 give a 16-bit one and anything above gives
      // 24 bits.
      if (rt->m_depthBits > 0) {
        glGenRenderbuffers(1, &rt->m_glDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, rt->m_glDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, rt->m_depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, rt->m_width, rt->m_height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt->m_glDepth);
      }
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("A render texture of {} x {} could not be made a render target.", rt->m_width, rt->m_height);
      // Starts cleared, like a fresh texture.
      glViewport(0, 0, rt->m_width, rt->m_height);
      // Fresh storage has undefined contents. The depth mask is opened because glClear skips depth
      // while it is off, as blended and UI draws leave it.
      glClearColor(0, 0, 0, 0);
      glClearDepthf(1);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glBindTexture(GL_TEXTURE_2D, rt->m_glTexture);
      // Building the target bound its own framebuffer and viewport, so the one in use comes back.
      // BindTarget records a target only after building it, which is why this does not recurse
      // without end.
      BindTarget(m_impl->bound);
    }
  }
  if (base.m_samplerDirty) {
    ApplySampler(base.m_filter, base.m_wrap);
    base.m_samplerDirty = false;
  }
  return base.m_glTexture;
}

// Tells, without touching GL, whether a texture's GPU copy is missing or behind its pixels. For a
// render texture only the missing case exists.
bool GlesDevice::UploadPending(TextureBase& base) const {
  if (base.m_destroyed || base.m_width <= 0) return false;
  if (base.m_glGeneration != m_generation || base.m_glTexture == 0) return true;
  auto* t = dynamic_cast<Texture*>(&base);
  return t && (t->m_fullUpload || t->m_dirty);
}

// Joins the vertex and index counters into one number, so a comparison notices a change in either.
// Vertex version 5 with index version 2 gives 5 + 2 * 2^48.
uint64_t GlesDevice::Version(const Mesh& mesh) { return mesh.m_version + (mesh.m_indexVersion << 48); }

// Makes a render texture, or the screen for null or a destroyed one, the target of later draws,
// with the viewport set to its full size.
void GlesDevice::BindTarget(RenderTexture* target) {
  Impl& d = *m_impl;
  if (target && !target->m_destroyed) {
    ++m_changes;
    // Called for its effect: the framebuffer name read on the next line exists only after this.
    TextureName(*target);
    glBindFramebuffer(GL_FRAMEBUFFER, target->m_glFramebuffer);
    glViewport(0, 0, target->m_width, target->m_height);
    d.viewportW = target->m_width, d.viewportH = target->m_height;
    d.bound = target;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, d.screenFbo);
    glViewport(0, 0, m_screenWidth, m_screenHeight);
    d.viewportW = m_screenWidth, d.viewportH = m_screenHeight;
    d.bound = nullptr;
  }
}

// Clears the chosen buffers of the bound target. glClear obeys the write masks, so each is opened
// first; otherwise a depth clear after a blended or UI draw would do nothing.
void GlesDevice::Clear(bool color, bool depth, Color c) {
  GLbitfield bits = 0;
  if (color) {
    glClearColor(c.r, c.g, c.b, c.a);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    glClearDepthf(1);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

// Copies a rectangle of a target, or of the screen for null, into a texture's CPU pixels. Returns
// false and logs when nothing can be copied.
bool GlesDevice::ReadPixels(RenderTexture* from, Rect source, Texture& into, int destX, int destY) {
  Impl& d = *m_impl;
  if (into.m_destroyed || into.Pixels().empty()) {
    Log::Error("ReadPixels into a destroyed or empty texture.");
    return false;
  }
  const int tw = from && !from->m_destroyed ? from->m_width : m_screenWidth;
  const int th = from && !from->m_destroyed ? from->m_height : m_screenHeight;
  // Fractions are cut off towards zero. Clipping works on these integers while the warning prints
  // the rectangle as it was asked for.
  int x = int(source.x), y = int(source.y), w = int(source.width), h = int(source.height);
  // Clip to both the source target and the destination texture.
  if (x < 0) destX -= x, w += x, x = 0;
  // A start below the target moves the destination up by the missing part. With y = -10, height
  // 100 and destY 0, rows 0 to 89 of the source land at rows 10 to 99.
  if (y < 0) destY -= y, h += y, y = 0;
  // The mirror case: a destination of -4 skips the first 4 source columns, so x = 0 and width 50
  // become x = 4 and width 46.
  if (destX < 0) x -= destX, w += destX, destX = 0;
  if (destY < 0) y -= destY, h += destY, destY = 0;
  w = std::min({w, tw - x, into.m_width - destX});
  h = std::min({h, th - y, into.m_height - destY});
  if (w <= 0 || h <= 0) {
    Log::Warning("ReadPixels: the rectangle ({}, {}, {}, {}) lies outside the {} x {} target.", source.x, source.y, source.width, source.height, tw, th);
    return false;
  }
  RenderTexture* previous = d.bound;
  BindTarget(from);
  // GL writes the rows back to back, while the destination's rows are as wide as its texture. The
  // pixels therefore go through a buffer and are copied row by row.
  d.readback.resize(size_t(w) * size_t(h) * 4);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, d.readback.data());
  BindTarget(previous);
  for (int row = 0; row < h; ++row)
    std::memcpy(into.rawPixel(destX, destY + row), d.readback.data() + size_t(row) * size_t(w) * 4, size_t(w) * 4);
  return true;
}

// Draws a whole source texture over a whole target, multiplied by the tint. The source must not be
// null; a null destination is the screen. The previous target is restored, but depth test, culling
// and blending stay off for the next draw to set as it needs.
void GlesDevice::Blit(TextureBase* source, RenderTexture* dest, Color tint) {
  Impl& d = *m_impl;
  ++m_changes;
  RenderTexture* previous = d.bound;
  const uint32_t tex = TextureName(*source);
  BindTarget(dest);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Without blending the result replaces what was there, alpha included.
  glDisable(GL_BLEND);
  const float w = float(d.viewportW), h = float(d.viewportH);
  // Clamping keeps the conversion to a byte in range, and adding 0.5 rounds to the nearest: 0.5
  // becomes 127.5 + 0.5 = 128.
  const uint8_t r = uint8_t(std::clamp(tint.r, 0.f, 1.f) * 255 + 0.5f), g = uint8_t(std::clamp(tint.g, 0.f, 1.f) * 255 + 0.5f),
                b = uint8_t(std::clamp(tint.b, 0.f, 1.f) * 255 + 0.5f), a = uint8_t(std::clamp(tint.a, 0.f, 1.f) * 255 + 0.5f);
  // Red goes in the lowest byte, so on a little-endian machine the bytes lie in memory as r, g, b,
  // a, the order the vertex attribute reads. Opaque red is 0xFF0000FF.
  const uint32_t c = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
  // The corners are in target pixels and ordered for a triangle strip: bottom left, bottom right,
  // top left, top right.
  const UiVertex quad[4] = {{{0, 0}, {0, 0}, c}, {{w, 0}, {1, 0}, c}, {{0, h}, {0, 1}, c}, {{w, h}, {1, 1}, c}};
  glUseProgram(UiProgram(1, false));
  glUniform2f(d.ui[1][0].screen, w, h);
  glActiveTexture(GL_TEXTURE0);
  // Bound only now, because BindTarget may have bound the destination's own texture to this unit.
  glBindTexture(GL_TEXTURE_2D, tex);
  glBindVertexArray(d.quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.quadVbo);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++m_drawCalls;
  glBindVertexArray(0);
  BindTarget(previous);
}

// ---- meshes -----------------------------------------------------------------------------------

void GlesDevice::Prepare(TextureBase& texture) {
  // Does the creation and upload ahead of the first draw, so that draw does not have to wait for
  // it.
  TextureName(texture);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Brings a mesh's GL buffers up to date and leaves its vertex array bound, ready for the draw call
// that follows. The caller unbinds it.
void GlesDevice::PrepareMesh(const Mesh& mesh) {
  Impl& d = *m_impl;
  const bool fresh = mesh.m_glGeneration != m_generation || mesh.m_glVertexArray == 0;
  if (fresh) {
    glGenVertexArrays(1, &mesh.m_glVertexArray);
    glGenBuffers(1, &mesh.m_glVertexBuffer);
    glGenBuffers(1, &mesh.m_glIndexBuffer);
    mesh.m_glGeneration = m_generation;
    // The new buffers are empty, so versions recorded for earlier ones no longer count.
    mesh.m_glVersion = 0;
    mesh.m_glIndexVersion = 0;
    glBindVertexArray(mesh.m_glVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.m_glVertexBuffer);
    // The index buffer binding is stored in the vertex array, so the array has to be bound first.
    // Later binds of the array bring the indices along.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.m_glIndexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, color));
  } else {
    glBindVertexArray(mesh.m_glVertexArray);
  }
  if (mesh.m_glVersion != mesh.m_version) {
    const size_t n = mesh.m_vertices.size();
    d.scratch.resize(n);
    // An optional array is used only when it has one entry per vertex. Otherwise the vertex gets
    // an upward normal, a zero uv or white.
    const bool hasN = mesh.m_normals.size() == n, hasUv = mesh.m_uv.size() == n, hasC = mesh.m_colors.size() == n;
    for (size_t i = 0; i < n; ++i) {
      MeshVertex& v = d.scratch[i];
      std::memcpy(v.pos, &mesh.m_vertices[i], 12);
      const Vector3 nn = hasN ? mesh.m_normals[i] : Vector3(0, 1, 0);
      std::memcpy(v.normal, &nn, 12);
      const Vector2 uv = hasUv ? mesh.m_uv[i] : Vector2(0);
      std::memcpy(v.uv, &uv, 8);
      // Colours outside 0 to 1 are clamped first, since converting an out-of-range float to a byte
      // is undefined in C++.
      const Color c = hasC ? glm::clamp(mesh.m_colors[i], 0.0f, 1.0f) : Color(1);
      for (int k = 0; k < 4; ++k) v.color[k] = uint8_t(c[k] * 255 + 0.5f);
    }
    glBindBuffer(GL_ARRAY_BUFFER, mesh.m_glVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(MeshVertex)), d.scratch.data(), GL_DYNAMIC_DRAW);
    mesh.m_glVersion = mesh.m_version;
  }
  // Indices have their own version, so a mesh whose vertices move each frame does not send its
  // triangles again.
  if (mesh.m_glIndexVersion != mesh.m_indexVersion) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.m_glIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.m_triangles.size() * 4), mesh.m_triangles.data(), GL_STATIC_DRAW);
    mesh.m_glIndexVersion = mesh.m_indexVersion;
  }
}

// ---- scene drawing ----------------------------------------------------------------------------

void GlesDevice::BeginScene(const Matrix4& viewProjection, const SceneLighting& lighting, int viewportWidth, int viewportHeight) {
  Impl& d = *m_impl;
  d.viewProj = viewProjection;
  d.lighting = lighting;
  glViewport(0, 0, viewportWidth, viewportHeight);
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so a surface drawn a second time, as decals do, is not rejected by its own
  // first pass.
  glDepthFunc(GL_LEQUAL);
  for (MeshProgram* p : {&d.mesh, &d.decal}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, &viewProjection[0][0]);
    // A zero direction cannot be normalised and would turn the lighting into NaN, so the light
    // then points straight down.
    const Vector3 l = glm::length(lighting.lightDirection) > 0 ? glm::normalize(lighting.lightDirection) : Vector3(0, -1, 0);
    glUniform3f(p->lightDir, l.x, l.y, l.z);
    glUniform3f(p->lightColor, lighting.lightColor.r, lighting.lightColor.g, lighting.lightColor.b);
    glUniform3f(p->sky, lighting.sky.r, lighting.sky.g, lighting.sky.b);
    glUniform3f(p->ground, lighting.ground.r, lighting.ground.g, lighting.ground.b);
    glUniform1i(p->tex, 0);
  }
}

namespace {
// The program must already be in use, because glUniform calls write to the current one.
void SetModel(const MeshProgram& p, const Matrix4& model) {
  glUniformMatrix4fv(p.model, 1, GL_FALSE, &model[0][0]);
  // The inverse transpose keeps normals at right angles to surfaces under uneven scale: where
  // positions stretch by 2 along x, the normal's x shrinks to half. The shaders normalise the
  // result.
  const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, &n[0][0]);
}
}  // namespace

// Draws one submesh and sets every state it depends on except the depth test, which BeginScene
// enabled. An index or range that does not fit the mesh is skipped silently.
void GlesDevice::DrawMesh(const MeshDraw& draw) {
  Impl& d = *m_impl;
  const Mesh& mesh = *draw.mesh;
  if (mesh.m_vertices.empty() || draw.subMesh < 0 || size_t(draw.subMesh) >= mesh.m_subMeshes.size()) return;
  const SubMesh& sub = mesh.m_subMeshes[size_t(draw.subMesh)];
  if (sub.indexCount == 0 || sub.indexStart + sub.indexCount > mesh.m_triangles.size()) return;
  // Resolved before anything is bound, since the upload inside can change the bound texture.
  const uint32_t tex = draw.texture ? TextureName(*draw.texture) : d.white;
  glUseProgram(d.mesh.id);
  SetModel(d.mesh, draw.model);
  glUniform4f(d.mesh.color, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
  glUniform1f(d.mesh.lit, draw.lit ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  // A mirrored transform turns the winding around.
  glFrontFace(glm::determinant(glm::mat3(draw.model)) < 0 ? GL_CCW : GL_CW);
  if (draw.doubleSided) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE), glCullFace(GL_BACK);
  if (draw.blend) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
    // + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against depth but do not write it, so they cannot hide
    // something behind them that is drawn later.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  PrepareMesh(mesh);
  // The last argument is a byte offset into the bound index buffer, at 4 bytes an index:
  // indexStart 30 begins at byte 120.
  glDrawElements(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT, (void*)(size_t(sub.indexStart) * 4));
  ++m_drawCalls;
  // With no vertex array bound, a later index buffer bind cannot change this mesh's array by
  // mistake.
  glBindVertexArray(0);
}

// Draws the whole mesh again, all submeshes at once, through the decal shader, which keeps only
// the pixels inside the projector's box.
void GlesDevice::DrawDecal(const DecalDraw& draw) {
  Impl& d = *m_impl;
  const Mesh& mesh = *draw.mesh;
  if (mesh.m_vertices.empty() || mesh.m_triangles.empty()) return;
  const uint32_t tex = draw.texture ? TextureName(*draw.texture) : d.white;
  glUseProgram(d.decal.id);
  SetModel(d.decal, draw.model);
  glUniform4f(d.decal.color, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
  glUniformMatrix4fv(d.decal.worldToDecal, 1, GL_FALSE, &draw.worldToDecal[0][0]);
  // The shader takes the dot product with a unit normal, so this direction must have length 1 for
  // its thresholds to hold.
  glUniform3f(d.decal.projDir, draw.projectorForward.x, draw.projectorForward.y, draw.projectorForward.z);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glFrontFace(glm::determinant(glm::mat3(draw.model)) < 0 ? GL_CCW : GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the decal slightly towards the viewer. It lies exactly on a surface already drawn, and
  // rounding between the two vertex shaders could otherwise make it flicker.
  glPolygonOffset(-1, -1);
  PrepareMesh(mesh);
  glDrawElements(GL_TRIANGLES, GLsizei(mesh.m_triangles.size()), GL_UNSIGNED_INT, nullptr);
  ++m_drawCalls;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

void GlesDevice::WarmDecal() {
  // Runs once per device. Drivers may put off part of a program's work until its first draw, and
  // this takes that pause before a real decal appears.
  if (m_decalWarmed) return;
  m_decalWarmed = true;
  auto mesh = Mesh::Create("DecalWarmUp");
  mesh->setVertices({Vector3(0), Vector3(0), Vector3(0)});  // one triangle of no area: nothing is drawn
  mesh->setTriangles({0, 1, 2});
  auto texture = Texture::Create(1, 1);  // sampled as a decal's image is
  DecalDraw draw;
  draw.mesh = mesh.get();
  draw.texture = texture.get();
  DrawDecal(draw);
  // DrawDecal counted this draw; taking it back keeps the statistics to real ones.
  --m_drawCalls;
}

// ---- UI drawing -------------------------------------------------------------------------------

void GlesDevice::BeginUi(int width, int height) {
  // Sets the state that DrawUi relies on and does not set itself. Without a depth test, later
  // draws cover earlier ones, so the order of calls is the order of layers.
  Impl& d = *m_impl;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width, height);
  // DrawUi sends this size to its program, which turns pixel positions into clip space with it.
  d.uiWidth = float(width), d.uiHeight = float(height);
}

uint32_t GlesDevice::UiProgram(int pictures, bool glyphs) {
  // A failed build leaves the id at 0, so the next call tries again.
  Impl::UiProgram& p = m_impl->ui[pictures][glyphs ? 1 : 0];
  if (p.id) return p.id;
  p.id = Link(kUiVs, UiFragmentSource(pictures, glyphs));
  if (!p.id) return 0;
  p.screen = glGetUniformLocation(p.id, "uScreen");
  // Sampler units are uniforms of the program and have to be set only once. Pictures use units 0
  // upwards and glyphs the unit after the last picture; DrawUi binds to the same units.
  glUseProgram(p.id);
  for (int i = 0; i < pictures; ++i) glUniform1i(glGetUniformLocation(p.id, ("uTex" + std::to_string(i)).c_str()), i);
  if (glyphs) glUniform1i(glGetUniformLocation(p.id, "uGlyphs"), UiVertex::kPictures);
  return p.id;
}

// Draws a list of triangles whose vertices each choose by kind which texture they sample. Needs
// BeginUi first.
void GlesDevice::DrawUi(const UiVertex* vertices, size_t count, TextureBase* const (&textures)[UiVertex::kPictures], uint32_t glyphs, bool blend) {
  Impl& d = *m_impl;
  if (count == 0) return;
  uint32_t names[UiVertex::kPictures];
  int pictures = 0;
  for (int i = 0; i < UiVertex::kPictures; ++i) {
    names[i] = textures[i] ? TextureName(*textures[i]) : d.white;
    // The count reaches to the highest slot in use, not the number of textures: with slots 0 and 2
    // filled it is 3, and slot 1 samples white.
    if (textures[i]) pictures = i + 1;
  }
  const GLuint program = UiProgram(pictures, glyphs != 0);
  if (!program) return;
  glUseProgram(program);
  glUniform2f(d.ui[pictures][glyphs ? 1 : 0].screen, d.uiWidth, d.uiHeight);
  if (blend) glEnable(GL_BLEND);
  else glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0 + UiVertex::kPictures);
  glBindTexture(GL_TEXTURE_2D, glyphs ? glyphs : d.white);
  // Names were all resolved above, because an upload binds to the active unit and would disturb
  // these. Counting down leaves unit 0 active, where other code expects to bind.
  for (int i = UiVertex::kPictures - 1; i >= 0; --i) {
    glActiveTexture(GLenum(GL_TEXTURE0 + i));
    glBindTexture(GL_TEXTURE_2D, names[i]);
  }
  glBindVertexArray(d.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
  // Fresh storage for each draw saves waiting for the GPU to finish reading the previous batch.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(UiVertex)), vertices, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(count));
  ++m_drawCalls;
  ++m_uiDrawCalls;
  glBindVertexArray(0);
}

// Makes a one-byte-per-pixel texture for glyphs. The caller owns the name and gives it back
// through DeleteTexture.
uint32_t GlesDevice::CreateAlphaTexture(int width, int height) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Filled with zeros, so areas not yet written are transparent.
  std::vector<uint8_t> zero(size_t(width) * size_t(height), 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  CountTexture(t, size_t(width) * size_t(height));
  ApplySampler(FilterMode::Bilinear, WrapMode::Clamp);
  return t;
}

// Sends the rectangle (x, y, w, h) from an image `width` pixels wide. `pixels` is the start of the
// whole image, not of the rectangle.
void GlesDevice::UploadAlpha(uint32_t texture, int x, int y, int w, int h, const uint8_t* pixels, int width) {
  ++m_changes;
  glBindTexture(GL_TEXTURE_2D, texture);
  UploadRect(x, y, w, h, width, GL_RED, pixels);
}

// Limits drawing to a rectangle in target pixels, origin bottom left. Clears and framebuffer
// copies are limited too, so it has to be switched off after the clipped draws.
void GlesDevice::SetScissor(bool enabled, Rect r) {
  if (!enabled) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // Rounding outwards keeps pixels that are only partly covered: x = 10.4 with width 5.2 ends at
  // 15.6 and becomes 10 to 16.
  const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
  const int x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
  // GL rejects a negative size, so an inverted rectangle becomes an empty one that hides
  // everything.
  glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

// Waits until the GPU has completed all earlier commands.
void GlesDevice::Finish() { glFinish(); }

void GlesDevice::DeleteTexture(uint32_t name) {
  if (!name) return;
  UncountTexture(name);
  glDeleteTextures(1, &name);
}

// ---- releasing --------------------------------------------------------------------------------

void GlesDevice::Release(TextureBase& t) {
  // Deletes only a name made by the device that is current now. Otherwise the number is just
  // forgotten, since its context is gone or it means something else.
  if (g_current && t.m_glTexture && t.m_glGeneration == g_current->m_generation) {
    g_current->UncountTexture(t.m_glTexture);
    glDeleteTextures(1, &t.m_glTexture);
  }
  t.m_glTexture = 0;
}

void GlesDevice::Release(RenderTexture& t) {
  if (g_current && t.m_glGeneration == g_current->m_generation) {
    // Moves drawing back to the screen first, so that `bound` does not point at a texture that is
    // going away.
    if (g_current->m_impl->bound == &t) g_current->BindTarget(nullptr);
    if (t.m_glFramebuffer) glDeleteFramebuffers(1, &t.m_glFramebuffer);
    if (t.m_glDepth) glDeleteRenderbuffers(1, &t.m_glDepth);
  }
  t.m_glFramebuffer = 0;
  t.m_glDepth = 0;
  // The cast selects the overload for the shared part, which frees the colour texture; without it
  // this function would call itself.
  Release(static_cast<TextureBase&>(t));
}

void GlesDevice::Release(Mesh& m) {
  if (g_current && m.m_glGeneration == g_current->m_generation) {
    if (m.m_glVertexArray) glDeleteVertexArrays(1, &m.m_glVertexArray);
    if (m.m_glVertexBuffer) glDeleteBuffers(1, &m.m_glVertexBuffer);
    if (m.m_glIndexBuffer) glDeleteBuffers(1, &m.m_glIndexBuffer);
  }
  // Zeroed names make PrepareMesh build the buffers again if the mesh is drawn later.
  m.m_glVertexArray = m.m_glVertexBuffer = m.m_glIndexBuffer = 0;
}

}  // namespace sp
