// The library's export macro.
#pragma once

#define JXV_CONVEYA_EXPORT __attribute__((visibility("default")))
