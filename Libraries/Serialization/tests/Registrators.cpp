/*
 * Two static objects, built during static initialization, register factories through which
 * documents can name Style and Node.
 */
#include "TestObjects.h"

#include <Serialization/DefaultSerializationFactory.h>

namespace JXV::serialization::test {

static const SerializationFactoryRegistrator<Style> StyleSerializationFactoryRegistrator;
static const SerializationFactoryRegistrator<Node> NodeSerializationFactoryRegistrator;

} // namespace JXV::serialization::test
