#pragma once

// The check every kind's tests make of its serialization factories.

#include <Serialization/Json.h>
#include <Serialization/SerializationFactoryManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace JXV::generator::test {

// Each type's factory answers to each given "$(type)" text (its type id, its class name).
inline void expectFactoriesAnswer(const std::vector<std::pair<const std::type_info*, std::string>>& keys)
{
    const auto manager = std::make_shared<serialization::SerializationFactoryManager>(nullptr);
    for (const auto& [type, key] : keys)
        EXPECT_NE(manager->getFactory(*type, serialization::Json{{"$(type)", key}}), nullptr) << key;
}

} // namespace JXV::generator::test
