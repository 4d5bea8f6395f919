#include "KindProbe.h"

namespace JXV::generator::test::everykind {

KindProbe verifiableNumberTableProbe()
{
    KindProbe probe;
    probe.name = "VerifiableNumberTable";
    probe.run = [](drillforge::DrillforgeManager&, std::uint32_t, const PinnedRound*) { return std::vector<std::string>(); };
    return probe;
}

} // namespace JXV::generator::test::everykind
