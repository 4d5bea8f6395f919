// The library's export macro.
#pragma once

#define JXV_HOSTWORK_EXPORT __attribute__((visibility("default")))
