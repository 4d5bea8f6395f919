// The library's export macro.
#pragma once

#define JXV_TESSEL_EXPORT __attribute__((visibility("default")))
