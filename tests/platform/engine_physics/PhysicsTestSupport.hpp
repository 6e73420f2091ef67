/*
 * Gives physics tests a shared fixture that resets the engine's global state before and after each
 * test, steps the world by a fixed time and creates boxes and balls with colliders. Tests build
 * objects first, then call Steps and read the results.
 */
#pragma once
// A clean engine per test, and small builders for physics objects.
#include <gtest/gtest.h>

#include "Engine/BoxCollider.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Input.hpp"
#include "Engine/Physics.hpp"
#include "Engine/Rigidbody.hpp"
#include "Engine/Screen.hpp"
#include "Engine/SphereCollider.hpp"
#include "Engine/Transform.hpp"

namespace PhysicsTests {

using namespace Engine;

constexpr float kStep = 0.02f;

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    // Static, so tests can also call it between the rounds of a loop or from a lambda.
    static void ResetAll() {
        Engine::Reset();
        Physics::Reset();
        Input::Reset();
        Screen::Reset();
    }

    // Calls the simulation directly rather than through engine frames; 50 steps advance it by 1 s.
    static void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Physics::Simulate(kStep);
        }
    }

    // Static unless a body is asked for, whereas Ball gets a Rigidbody by default.
    static GameObject& Box(const Vector3& position, const Vector3& size = Vector3(1.0f), bool body = false) {
        GameObject& object = GameObject::Create("Box");
        object.transform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        if (body) {
            object.AddComponent<Rigidbody>();
        }
        return object;
    }

    static GameObject& Ball(const Vector3& position, float radius = 0.5f, bool body = true) {
        GameObject& object = GameObject::Create("Ball");
        object.transform().SetPosition(position);
        object.AddComponent<SphereCollider>().SetRadius(radius);
        if (body) {
            object.AddComponent<Rigidbody>();
        }
        return object;
    }
};

}  // namespace PhysicsTests
