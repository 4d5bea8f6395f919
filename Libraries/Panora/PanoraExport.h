// The library's export macro.
#pragma once

#define JXV_PANORA_EXPORT __attribute__((visibility("default")))
