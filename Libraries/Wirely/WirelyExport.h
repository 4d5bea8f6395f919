// The library's export macro.
#pragma once

#define JXV_WIRELY_EXPORT __attribute__((visibility("default")))
