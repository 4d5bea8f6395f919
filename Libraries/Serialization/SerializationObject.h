// The property container and the serialization properties, with everything they use.
#pragma once

// The property container and the serialization properties, with everything they use.
#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/DeSerializer.h>
#include <Serialization/EnumNameTable.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/ISerializationObjectManager.h>
#include <Serialization/ISerializationProperty.h>
#include <Serialization/Json.h>
#include <Serialization/JsonSerializer.h>
#include <Serialization/SerializationProperty.h>
