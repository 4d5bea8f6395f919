// The library's export macro.
#pragma once

#define JXV_VISTREL_EXPORT __attribute__((visibility("default")))
