// Linked into every program that makes a QGuiApplication (the painting tests' main, the host): the
// leak checker reads its suppressions from this one definition.
#include <Core/OffscreenPlatform.h>

extern "C" const char* __lsan_default_suppressions()
{
    return JXV::offscreenLeakSuppressions();
}
