/*
 * Defines the constructor and destructor of GeneratorSetup, both defaulted, out of line.
 */
#include <Drillforge/GraphBased/GeneratorSetup.h>

namespace JXV::generator::GraphBasedGeneratorTypes {

GeneratorSetup::GeneratorSetup() = default;

GeneratorSetup::~GeneratorSetup() = default;

} // namespace JXV::generator::GraphBasedGeneratorTypes
