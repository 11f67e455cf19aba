// Undo, erase and reset against a reference that keeps full copies: the loaded picture, and the
// picture and labels before every stroke. The canvas is not a multiple of the tile size and every
// texel of its picture differs, so a tile put back in the wrong place or left out shows.
#include "painting/stroke_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/paint/paint_canvas.h"
#include "platform/paint/stamp_blend.h"
#include "platform/paint/stamp_mask.h"
#include "platform/physics/physics_fixture.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace sp {
namespace {

constexpr int kW = 100, kH = 70;
constexpr float kScale = 0.2f;  // a 20 x 14 stamp: a fifth of the canvas each way

struct Picture {
  std::vector<uint8_t> pixels{};
  std::vector<uint8_t> labels{};
  bool operator==(const Picture&) const = default;
};

std::shared_ptr<Texture> Stamp() {
  // Soft edges, so an erase moves some texels only part of the way back.
  auto t = Texture::Create(20, 20);
  std::vector<Color32> px;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) px.push_back({255, 255, 255, uint8_t(std::min(255, 40 + 20 * std::min({x, y, 19 - x, 19 - y})))});
  t->SetPixels32(px);
  return t;
}

// One step of a sequence: p paints, e erases (at `amount`), E ends the stroke, U undoes, R resets.
struct Step {
  char op{'p'};
  float u{0.5f}, v{0.5f};
  float amount{1};
  uint8_t label{1};
};

struct Sequence {
  std::string name;
  std::vector<Step> steps;
};
void PrintTo(const Sequence& s, std::ostream* out) { *out << s.name; }

class Strokes : public testing::PhysicsFixture, public ::testing::WithParamInterface<Sequence> {
 protected:
  Strokes() {
    auto source = Texture::Create(kW, kH);
    std::vector<Color32> px;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px.push_back({uint8_t(x * 2), uint8_t(y * 3), uint8_t(x ^ y), uint8_t(128 + (x + y) % 128)});
    source->SetPixels32(px);
    SceneObject* model = SceneObject::Create("Model");
    auto* renderer = model->AddComponent<MeshRenderer>();
    renderer->setMesh(testing::MakeQuad());
    auto material = Material::Create(Shading::Unlit);
    material->setMainTexture(source);
    renderer->setSharedMaterial(material);
    canvas = model->AddComponent<PaintCanvas>();
    brush.brushTexture = Stamp();
    brush.scale = kScale;
  }

  Picture Now() {
    auto t = canvas->paintTexture();
    return {std::vector<uint8_t>(t->rawData(), t->rawData() + t->rawSize()), std::vector<uint8_t>(canvas->labels(), canvas->labels() + kW * kH)};
  }

  // The erase the old way: every texel moves towards the full loaded copy.
  void EraseTheOldWay(Picture& p, const Step& s) {
    const int w = int(std::lround(kScale * kW)), h = int(std::lround(kScale * kH));
    const auto mask = StampMask::Get(*brush.brushTexture, w, h);
    const int x = int(std::floor(s.u * kW - float(w) * 0.5f + 0.5f)), y = int(std::floor(s.v * kH - float(h) * 0.5f + 0.5f));
    const TexelLabels labels{p.labels.data(), 0};
    RestoreStamp(p.pixels.data(), loaded.pixels.data(), kW, kH, *mask, x, y, s.amount, nullptr, &labels);
  }

  PaintCanvas* canvas{nullptr};
  PaintBrush brush;
  Picture loaded;
};

// The smallest rectangle in which two pictures differ, as bytes of pixels and labels.
size_t PatchBytes(const Picture& a, const Picture& b) {
  int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t i = size_t(y) * kW + size_t(x);
      if (a.labels[i] == b.labels[i] && std::memcmp(&a.pixels[i * 4], &b.pixels[i * 4], 4) == 0) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  return x1 < 0 ? 0 : size_t(x1 - x0 + 1) * size_t(y1 - y0 + 1) * 5;
}

TEST_P(Strokes, UndoEraseAndResetGiveThePicturesOfFullCopies) {
  StrokeHistory history;
  loaded = Now();
  history.Watch({canvas});
  Picture want = loaded;
  std::vector<Picture> before{want};  // before each stroke kept, and the stroke in progress last
  std::vector<size_t> bytes;
  int n = 0;
  for (const Step& s : GetParam().steps) {
    SCOPED_TRACE(::testing::Message() << "step " << n++ << " '" << s.op << "'");
    switch (s.op) {
      case 'p':
        brush.color = Color(0.9f, 0.2f * float(s.label), 0.1f, s.amount);
        brush.label = s.label;
        canvas->PaintDirectUV(brush, {s.u, s.v});
        // Blending itself is covered elsewhere; the reference takes the canvas's word for it.
        want = Now();
        break;
      case 'e':
        canvas->setErase(true);
        brush.color = Color(1, 1, 1, s.amount);
        canvas->PaintDirectUV(brush, {s.u, s.v});
        EraseTheOldWay(want, s);
        break;
      case 'E': {
        const size_t patch = PatchBytes(before.back(), want);
        EXPECT_EQ(history.EndStroke(), patch > 0);
        if (patch > 0) {
          bytes.push_back(patch);
          before.push_back(want);
        } else {
          before.back() = want;
        }
        break;
      }
      case 'U':
        if (before.size() > 1) {
          before.pop_back();
          bytes.pop_back();
          want = before.back();
        }
        history.Undo();
        break;
      case 'R':
        canvas->ResetPaint();
        history.Clear();
        want = {loaded.pixels, std::vector<uint8_t>(size_t(kW * kH), 0)};
        before = {want};
        bytes.clear();
        break;
    }
    ASSERT_TRUE(Now() == want);
    size_t total = 0;
    for (size_t b : bytes) total += b;
    EXPECT_LE(history.bytes(), total) << "a stroke keeps no more than the rectangle around what it changed";
    EXPECT_EQ(history.bytes() == 0, total == 0);
  }
}

const Sequence kSequences[] = {
    {"OneStrokeUndone", {{'p'}, {'p', 0.55f, 0.5f}, {'E'}, {'U'}}},
    {"OverEveryEdgeAndUndoneInTurn",
     {{'p', 0.02f, 0.03f}, {'E'}, {'p', 0.98f, 0.97f, 1, 2}, {'p', 0.99f, 0.02f}, {'E'}, {'p', 0.3f, 0.99f, 0.5f}, {'E'}, {'U'}, {'U'}, {'U'}}},
    {"EraseBringsBackTheLoadedPicture",
     {{'p', 0.4f, 0.4f}, {'p', 0.6f, 0.6f, 0.7f, 3}, {'E'}, {'e', 0.5f, 0.5f}, {'E'}, {'e', 0.45f, 0.5f, 0.5f}, {'E'}, {'U'}, {'U'}}},
    {"EraseWhereNothingWasPainted", {{'e', 0.2f, 0.8f}, {'E'}, {'p', 0.25f, 0.8f}, {'e', 0.2f, 0.8f, 0.4f}, {'E'}, {'U'}}},
    {"ResetThenPaintAndUndoAgain",
     {{'p', 0.5f, 0.5f}, {'E'}, {'p', 0.1f, 0.1f}, {'E'}, {'R'}, {'e', 0.5f, 0.5f}, {'p', 0.52f, 0.5f, 1, 4}, {'E'}, {'e', 0.5f, 0.5f}, {'E'}, {'U'}, {'U'}, {'R'}}},
    {"UndoPastTheFirstStrokeChangesNothing", {{'p'}, {'E'}, {'U'}, {'U'}, {'E'}}},
    {"PaintOverAnUndoneStroke", {{'p', 0.7f, 0.3f}, {'E'}, {'U'}, {'p', 0.72f, 0.32f, 0.6f, 5}, {'E'}, {'e', 0.7f, 0.3f}, {'E'}, {'U'}}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, Strokes, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return info.param.name; });

}  // namespace
}  // namespace sp
