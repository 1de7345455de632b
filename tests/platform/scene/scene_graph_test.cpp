#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

using namespace Velmora::Platform;

TEST(SceneGraph, Smoke) {
    SceneSystem s;
    GameObject& a = GameObject::Create(s.ActiveScene(), "A");
    GameObject& b = GameObject::Create(a.GetTransform(), "B");
    EXPECT_EQ(a.GetTransform().Find("B"), &b.GetTransform());
}
