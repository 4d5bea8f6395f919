// The library's export macro.
#pragma once

#define JXV_TROVIA_EXPORT __attribute__((visibility("default")))
