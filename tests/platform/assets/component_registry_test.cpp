/*
 * Checks the registry that links component classes to the names templates use. Registering a class
 * runs its Describe, if it has one, to collect its fields, and the entry can then be found by name
 * or by C++ type, create an instance and tell whether the class takes injection. The tests compare
 * addresses of entries, because lookups by name and by type must lead to the same one.
 */
#include "platform/assets/component_registry.h"

#include "asset_test_support.h"

#include <gtest/gtest.h>

#include <typeindex>

using namespace Velmora::Platform;
using namespace Velmora::Platform::AssetTests;

namespace {

class Plain : public Component {};
class Other : public Component {};

class Twice : public Component {
public:
    // Compiles without complaint, since the name is just a string. The repeat is found when the
    // class is registered.
    static void Describe(Fields<Twice>& f) { f.Field("_a", &Twice::_a).Field("_a", &Twice::_a); }
    int _a = 0;
};

}  // namespace

TEST(ComponentRegistry, FindsTypesByNameAndByType) {
    ComponentRegistry r;
    RegisterTestComponents(r);
    const ComponentType* group = r.Find("Group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(r.Find<Group>(), group);
    // The names are not in alphabetical order, so a sorted list would fail here.
    EXPECT_EQ(group->FieldNames(),
              (std::vector<std::string>{"_amount", "_generateWhenLoad", "_stackHolderTransforms", "_valueGo", "_label",
                                        "_rootTransform"}));
    // The cast checks the real class of the new object, which is dropped at the end of the
    // expression.
    EXPECT_NE(dynamic_cast<Group*>(group->Create().get()), nullptr);
    EXPECT_EQ(r.Find("Jetpack"), nullptr);
    EXPECT_EQ(r.TypeNames(), (std::vector<std::string>{"Group", "Marker", "Showcase"}));
}

TEST(ComponentRegistry, AFindByTypeSeesATypeRegisteredAfterItWasAskedFor) {
    ComponentRegistry r;
    // Asking before registering is the point: this failed lookup may be remembered, and Register
    // has to replace that answer.
    EXPECT_EQ(r.Find<Plain>(), nullptr);
    EXPECT_EQ(r.Find(typeid(Other)), nullptr);
    const ComponentType& plain = r.Register<Plain>("Plain");
    EXPECT_EQ(r.Find<Plain>(), &plain) << "a remembered 'not registered' must not outlive the registration";
    EXPECT_EQ(r.Find(typeid(Plain)), r.Find(std::type_index(typeid(Plain))));
    EXPECT_EQ(r.Find(typeid(Other)), nullptr);
}

TEST(ComponentRegistry, RegisteringAgainIsHarmlessButClashesThrow) {
    ComponentRegistry r;
    const ComponentType& first = r.Register<Plain>("Plain");
    // The same class under the same name gives back the existing entry, so repeating a
    // registration does no harm.
    EXPECT_EQ(&r.Register<Plain>("Plain"), &first);
    // Both directions of the pairing are guarded: one name for two classes, and one class under
    // two names.
    EXPECT_THROW(r.Register<Other>("Plain"), std::logic_error);
    EXPECT_THROW(r.Register<Plain>("Renamed"), std::logic_error);
    EXPECT_TRUE(first.FieldNames().empty());
}

TEST(ComponentRegistry, AFieldDeclaredTwiceIsRefused) {
    ComponentRegistry r;
    EXPECT_THROW(r.Register<Twice>("Twice"), std::logic_error);
}

TEST(ComponentRegistry, StoresAnInjectionThunkOnlyForTypesThatInject) {
    ComponentRegistry r;
    RegisterTestComponents(r);
    r.Register<Plain>("Plain");
    EXPECT_TRUE(r.Find<Marker>()->CanInject());  // Inject(Container&)
    EXPECT_TRUE(r.Find<Group>()->CanInject());   // Inject(const Container&)
    EXPECT_FALSE(r.Find<Showcase>()->CanInject());
    EXPECT_FALSE(r.Find<Plain>()->CanInject());
}
