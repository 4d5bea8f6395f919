/*
 * Holds the process-wide application pointer, null until a host sets it.
 */
#include <Strata/IApplication.h>

IApplication* IApplication::g_pInstance = nullptr;
