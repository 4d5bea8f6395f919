// The library's export macro.
#pragma once

#define JXV_SERIALIZATION_EXPORT __attribute__((visibility("default")))
