// The library's export macro.
#pragma once

#define JXV_AGORA_EXPORT __attribute__((visibility("default")))
