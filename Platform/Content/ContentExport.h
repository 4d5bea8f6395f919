// The library's export macro.
#pragma once

#define JXV_CONTENT_EXPORT __attribute__((visibility("default")))
