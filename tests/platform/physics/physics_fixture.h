#pragma once
// An engine with a physics world, stepped in fixed frames, and helpers to build test geometry.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/log_capture.h"
#include "common/test_meshes.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh.h"

namespace sp::testing {

class PhysicsFixture : public ::testing::Test {
  test::LogCapture m_log{};
 protected:
  PhysicsFixture() {
    Log::ClearLines();
    auto world = std::make_unique<PhysicsWorld>();
    physics = world.get();
    engine.AddSystem(std::move(world));
  }

  void RunSeconds(float seconds, float frame = 0.02f) {
    for (float t = 0; t < seconds - 1e-4f; t += frame) engine.Step(frame);
  }

  static int WarningCount() {
    int n = 0;
    for (const auto& line : Log::Lines()) n += line.level == LogLevel::Warning ? 1 : 0;
    return n;
  }

  Engine engine;
  PhysicsWorld* physics{nullptr};
};

// A 2 x 2 quad in the x-y plane around the origin; texture coordinate (u, v) sits at (2u - 1, 2v - 1, 0).
inline std::shared_ptr<Mesh> MakeQuad() { return test::Quad("TestQuad"); }

}  // namespace sp::testing
