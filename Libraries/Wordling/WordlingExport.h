// The library's export macro.
#pragma once

#define JXV_WORDLING_EXPORT __attribute__((visibility("default")))
