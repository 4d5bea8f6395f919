// BindingFeatures, the print shop's rules for one binding.
#pragma once

#include <Dodidure/PaperSizeAndFormat.h>
#include <Dodidure/PrinteryTypes.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace JXV::printery {

// The print shop's rules for one binding. A stored record has a name, at least one paper format and a
// delivery time.
struct BindingFeatures
{
    BindingType binding = BindingType::None;
    QString name;
    std::int32_t maxSupportedPages = 0;
    // A document's page count must be a multiple of it.
    std::int32_t pageCountStep = 0;
    std::vector<PaperSizeAndFormat> supportedPaperFormats;
    // As the service sent it; never computed with.
    QString deliveryTimeInDays;
};

} // namespace JXV::printery
