// MarketplaceDocumentInfo, what the marketplace knows of a worksheet it offers.
#pragma once

#include <QDate>

#include <cstdint>

namespace JXV::content {

// What the marketplace knows of a worksheet it offers.
struct MarketplaceDocumentInfo
{
    std::uint64_t id = 0;
    QDate uploadDate;
    // The category the worksheet was filed under; 0 for none.
    unsigned long groupId = 0;
    // Larger is more popular.
    std::uint64_t popularity = 0;
};

} // namespace JXV::content
