#pragma once
// The host's Qt font metrics provider, set up as the host registers it, for the chart benchmarks.

#include <Host/HostFontFactor.h>
#include <Vistrel/ViewFontMetricsProvider.h>

#include <memory>

namespace bench {

inline std::shared_ptr<JXV::uibase::ViewFontMetricsProvider> qtProvider()
{
    static const auto provider = [] {
        auto result = std::make_shared<JXV::uibase::ViewFontMetricsProvider>();
        result->setPointToLpFontSizeFactorCalculator([] { return JXV::uibase::hostPointToLpFactor(); });
        return result;
    }();
    return provider;
}

} // namespace bench
