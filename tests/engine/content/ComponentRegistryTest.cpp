/*
 * Checks that registering a type again, taking a used name or describing a field twice throws
 * std::logic_error, and that the registry keeps its earlier state afterwards.
 */
#include "engine/content/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "TestContentTypes.h"

using namespace ContentTesting;

TEST(ComponentRegistry, DescribingAFieldOrRegisteringATypeTwiceIsAProgrammingError) {
    ComponentRegistry components;
    components.Register<Health>("Health");
    EXPECT_THROW(components.Register<Health>("Life"), std::logic_error);
    EXPECT_THROW(components.Register<Mover>("Health"), std::logic_error);
    EXPECT_THROW(components.Register<Gun>("Gun").Field("muzzle", &Gun::Pivot), std::logic_error);
    // The refused calls changed nothing: Health keeps its first name, and Mover has none, which
    // reads as an empty string.
    EXPECT_EQ(components.NameOf(typeid(Health)), "Health");
    EXPECT_EQ(components.NameOf(typeid(Mover)), "");
}
