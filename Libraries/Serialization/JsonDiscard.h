// Freeing a dropped JSON tree with one destructor call per value (discardJson).
#pragma once

#include <Serialization/Json.h>
#include <Serialization/SerializationExport.h>

namespace JXV::serialization {

// Frees what json holds, leaving null: each value is destroyed once, where the JSON library's own
// destructor first moves every value of a container onto a stack of its own (a large share of a
// big document's reading). For trees that are dropped whole.
JXV_SERIALIZATION_EXPORT void discardJson(Json& json);

} // namespace JXV::serialization
