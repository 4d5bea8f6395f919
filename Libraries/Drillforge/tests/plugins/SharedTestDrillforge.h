#pragma once

// A generator class known to the tests and to a test library that the library handler loads, and
// the service through which that library hands over what the manager gave it.

#include <Drillforge/IDrillforge.h>

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::generator::test {

class SharedTestDrillforge : public virtual IDrillforge
{
};

class GeneratorClient : public AbstractRegisteredObject
{
public:
    static constexpr const char* ID = "TEST_GENERATOR_CLIENT";

    explicit GeneratorClient(std::shared_ptr<SharedTestDrillforge> generator) : m_generator(std::move(generator)) {}
    std::shared_ptr<SharedTestDrillforge> generator() const { return m_generator; }

private:
    std::shared_ptr<SharedTestDrillforge> m_generator;
};

} // namespace JXV::generator::test
