/*
 * Draws rigid or skinned triangle meshes into an image on the CPU and works out cameras for them.
 * Render projects the vertices of an item to supersampled pixels, then fills its triangles against
 * a depth buffer shared by all items, so the nearer surface wins whatever the item order. The
 * samples are averaged down to the final size, and outline and background are then laid
 * underneath. FrameBox fills in the view and projection that Render reads, so it has to run first.
 */
#include "rasterizer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace sp::bake {

namespace {

// A projected vertex, in supersampled pixels. invW is kept because 1/w varies linearly across the
// screen, while uv and normal do not.
struct ScreenVertex {
  glm::vec3 p{0.0f};     // pixel x, pixel y (down), depth
  float invW{1.0f};
  glm::vec2 uv{0.0f};
  glm::vec3 normal{0.0f};
};

}  // namespace

Image Render(const std::vector<DrawItem>& items, const RenderOptions& o) {
  const int ss = std::max(1, o.supersample);
  const int W = o.width * ss, H = o.height * ss;
  std::vector<float> depth(static_cast<size_t>(W) * H, 1e30f);
  std::vector<glm::vec4> color(static_cast<size_t>(W) * H, glm::vec4(0.0f));
  const glm::vec3 light = glm::normalize(o.lightDirection);
  const glm::mat4 viewProj = o.projection * o.view;
  // The third column of the inverse view is the camera's backward axis in world space, pointing at
  // the viewer. The rim light uses this one direction for the whole picture.
  const glm::vec3 viewDir = glm::normalize(glm::vec3(glm::inverse(o.view)[2]));

  for (const DrawItem& item : items) {
    const Mesh& m = *item.mesh;
    std::vector<ScreenVertex> sv(m.vertices.size());
    std::vector<bool> valid(m.vertices.size(), true);
    // The inverse transpose keeps normals perpendicular to the surface when the model matrix
    // scales unevenly.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      const Vertex& v = m.vertices[i];
      glm::vec4 pos(v.position, 1.0f);
      glm::vec3 nrm = v.normal;
      if (item.skin) {
        // Blends the joint matrices by weight. Joints with zero weight are skipped, so their
        // indices are not looked up.
        glm::mat4 s(0.0f);
        for (int k = 0; k < 4; ++k)
          if (v.weights[k] > 0.0f) s += (*item.skin)[v.joints[k]] * v.weights[k];
        pos = s * pos;
        nrm = glm::mat3(s) * nrm;
      }
      const glm::vec4 world = item.model * pos;
      const glm::vec4 clip = viewProj * world;
      // A point at or behind the camera plane cannot be divided by w. A triangle that uses one is
      // dropped whole, not clipped.
      if (clip.w <= 1e-4f) {
        valid[i] = false;
        continue;
      }
      const glm::vec3 ndc = glm::vec3(clip) / clip.w;
      // NDC y points up but rows run down, hence the flip: ndc y = 1 lands on row 0 and ndc y = -1
      // on H.
      sv[i].p = glm::vec3((ndc.x * 0.5f + 0.5f) * W, (0.5f - ndc.y * 0.5f) * H, ndc.z);
      sv[i].invW = 1.0f / clip.w;
      sv[i].uv = v.uv;
      sv[i].normal = glm::normalize(normalMatrix * nrm);
    }
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      const uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
      if (!valid[ia] || !valid[ib] || !valid[ic]) continue;
      const ScreenVertex &a = sv[ia], &b = sv[ib], &c = sv[ic];
      // Screen y points down, so a front face (counter-clockwise) has negative area here.
      const float area = (b.p.x - a.p.x) * (c.p.y - a.p.y) - (b.p.y - a.p.y) * (c.p.x - a.p.x);
      // This also drops triangles of zero area, which keeps the divisions by area below valid.
      if (area >= 0.0f) continue;
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.p.x, b.p.x, c.p.x}))));
      const int x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max({a.p.x, b.p.x, c.p.x}))));
      const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.p.y, b.p.y, c.p.y}))));
      const int y1 = std::min(H - 1, static_cast<int>(std::ceil(std::max({a.p.y, b.p.y, c.p.y}))));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const float px = x + 0.5f, py = y + 0.5f;
          // Each weight is the area of a sub-triangle over the whole. Inside a front face both are
          // negative, so the ratios are positive; a negative weight means the sample lies outside.
          const float w0 = ((b.p.x - px) * (c.p.y - py) - (b.p.y - py) * (c.p.x - px)) / area;
          const float w1 = ((c.p.x - px) * (a.p.y - py) - (c.p.y - py) * (a.p.x - px)) / area;
          const float w2 = 1.0f - w0 - w1;
          if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
          // Depth was already divided by w, so it can be interpolated linearly on screen.
          const float z = w0 * a.p.z + w1 * b.p.z + w2 * c.p.z;
          const size_t idx = static_cast<size_t>(y) * W + x;
          if (z >= depth[idx]) continue;
          depth[idx] = z;
          const float iw = w0 * a.invW + w1 * b.invW + w2 * c.invW;
          // Perspective correction: halfway on screen between vertices with w = 1 and w = 2, iw is
          // 0.75 and the shares are 2/3 and 1/3, not one half each.
          const float q0 = w0 * a.invW / iw, q1 = w1 * b.invW / iw, q2 = w2 * c.invW / iw;
          const glm::vec2 uv = q0 * a.uv + q1 * b.uv + q2 * c.uv;
          const glm::vec3 n = glm::normalize(q0 * a.normal + q1 * b.normal + q2 * c.normal);
          glm::vec4 albedo = item.texture ? item.texture->SampleBilinear(uv) : glm::vec4(1.0f);
          albedo *= item.tint;
          // Wrapped diffuse light: a surface side-on to the light gets 0.5, squared to 0.25, so
          // with ambient 0.55 its shade is 0.55 + 0.45 * 0.25 = 0.66.
          const float wrap = std::clamp(glm::dot(n, light) * 0.5f + 0.5f, 0.0f, 1.0f);
          const float shade = o.ambient + (1.0f - o.ambient) * wrap * wrap;
          const float rim = std::pow(1.0f - std::clamp(glm::dot(n, viewDir), 0.0f, 1.0f), 3.0f) * 0.18f;
          color[idx] = glm::vec4(glm::clamp(glm::vec3(albedo) * shade + rim, 0.0f, 1.0f), 1.0f);
        }
    }
  }

  Image out(o.width, o.height);
  for (int y = 0; y < o.height; ++y)
    for (int x = 0; x < o.width; ++x) {
      glm::vec4 sum(0.0f);
      for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i) sum += color[static_cast<size_t>(y * ss + j) * W + x * ss + i];
      // Samples are either empty or opaque, so the mean is premultiplied as it stands: 3 hits out
      // of 9 give alpha 1/3.
      out.at(x, y) = sum / static_cast<float>(ss * ss);
    }
  if (o.outline > 0.0f) {
    Image edge(o.width, o.height);
    const int r = static_cast<int>(std::ceil(o.outline));
    for (int y = 0; y < o.height; ++y)
      for (int x = 0; x < o.width; ++x) {
        float a = 0.0f;
        for (int j = -r; j <= r; ++j)
          for (int i = -r; i <= r; ++i) {
            const int xx = x + i, yy = y + j;
            if (xx < 0 || yy < 0 || xx >= o.width || yy >= o.height) continue;
            const float d = std::sqrt(static_cast<float>(i * i + j * j));
            // Strength falls from 1 to 0 across one pixel centred on the outline width: with width
            // 2, a covered pixel 2 away contributes 0.5.
            const float k = std::clamp(o.outline + 0.5f - d, 0.0f, 1.0f);
            a = std::max(a, out.at(xx, yy).a * k);
          }
        edge.at(x, y) = Premul(glm::vec4(glm::vec3(o.outlineColor), o.outlineColor.a * a));
      }
    // The edge mask also covers the figure itself, so the figure goes on top. A separate image is
    // needed because the loop still reads out's alpha.
    edge.Over(out);
    out = edge;
  }
  if (o.background.a > 0.0f) {
    Image bg(o.width, o.height, Premul(o.background));
    bg.Over(out);
    out = bg;
  }
  return out;
}

// Reads width and height for the aspect, so set them beforehand. lo and hi must differ, since the
// starting distance comes from the box's diagonal.
void FrameBox(RenderOptions& o, glm::vec3 lo, glm::vec3 hi, float yaw, float pitch, float fov, float margin) {
  const glm::vec3 center = (lo + hi) * 0.5f;
  const float y = glm::radians(yaw), p = glm::radians(pitch);
  // Yaw 0 with pitch 0 looks from +Z, yaw 90 from +X; positive pitch raises the camera.
  const glm::vec3 dir(std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p));
  const float aspect = static_cast<float>(o.width) / o.height;
  // Looking almost straight up or down, the Y axis would be nearly parallel to the view and lookAt
  // would degenerate, so -Z serves as up.
  const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
  // Start from the bounding sphere, then pull in until the box's corners just fit.
  float dist = glm::length(hi - lo) * 0.5f / std::sin(glm::radians(fov) * 0.5f);
  glm::vec2 shift(0.0f);
  for (int iter = 0; iter < 6; ++iter) {
    const glm::mat4 view = glm::lookAt(center + dir * dist, center, up);
    const glm::mat4 proj = glm::perspective(glm::radians(fov), aspect, dist * 0.05f, dist * 4.0f);
    glm::vec2 mn(1e9f), mx(-1e9f);
    for (int k = 0; k < 8; ++k) {
      // The bits of k pick the corner: k = 5 gives hi.x, lo.y, hi.z.
      const glm::vec3 c((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
      const glm::vec4 q = proj * view * glm::vec4(c, 1.0f);
      const glm::vec2 ndc = glm::vec2(q) / q.w;
      mn = glm::min(mn, ndc);
      mx = glm::max(mx, ndc);
    }
    shift = (mn + mx) * 0.5f;
    const float extent = std::max(mx.x - mn.x, mx.y - mn.y) * 0.5f;
    dist *= 0.35f + 0.65f * extent / margin;
  }
  o.view = glm::lookAt(center + dir * dist, center, up);
  // Re-centre the framed box on the image.
  o.projection = glm::translate(glm::mat4(1.0f), glm::vec3(-shift, 0.0f)) *
                 glm::perspective(glm::radians(fov), aspect, dist * 0.05f, dist * 4.0f);
}

}  // namespace sp::bake
