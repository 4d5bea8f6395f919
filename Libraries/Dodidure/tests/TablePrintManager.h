#pragma once
// The host's print manager over its fixed table, for the tests and the benchmark.

#include <Host/TablePrintManager.h>

namespace JXV::printery::test {

using Host::TablePrintManager;

} // namespace JXV::printery::test
