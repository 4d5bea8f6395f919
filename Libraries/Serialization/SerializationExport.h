#pragma once

#define JXV_SERIALIZATION_EXPORT __attribute__((visibility("default")))
