// The library's export macro.
#pragma once

#define JXV_DODIDURE_EXPORT __attribute__((visibility("default")))
