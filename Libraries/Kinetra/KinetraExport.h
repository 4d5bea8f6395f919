// The library's export macro.
#pragma once

#define JXV_KINETRA_EXPORT __attribute__((visibility("default")))
