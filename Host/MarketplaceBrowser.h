// The marketplace's browsing widgets side by side over the registered marketplace client.
#pragma once

#include <Core/IObjectRegistry.h>

#include <QWidget>

#include <memory>

namespace JXV::Host {

// The marketplace's browsing widgets side by side (search field, category tree, gallery) over the
// registered marketplace client. Without a configured catalogue, a generated one of 200 categories
// and 2,000 worksheets is written under the user's data first. The categories and the first
// category's worksheets are loaded before it returns.
std::unique_ptr<QWidget> makeMarketplaceBrowser(const std::shared_ptr<IObjectRegistry>& registry);

} // namespace JXV::Host
