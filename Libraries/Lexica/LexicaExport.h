// The library's export macro.
#pragma once

#define JXV_LEXICA_EXPORT __attribute__((visibility("default")))
