// The -marketplace job and the host's marketplace controller, built once at start.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::marketplace::ui {
class BazaroController;
}

namespace JXV::Host {

// The host's marketplace controller, built once at start over the registered marketplace client (the
// local catalogue), without a parent window. The host serves the context help and the item helper the
// controller fetches when nothing else does. Null without a marketplace client, and with a line on err
// when another service is missing.
// A worksheet chosen in the marketplace dialog is downloaded and reported on out.
std::shared_ptr<marketplace::ui::BazaroController> startMarketplaceController(
    const std::shared_ptr<IObjectRegistry>& registry, std::ostream& out, std::ostream& err);

// -marketplace ID: looks the worksheet up by its number, downloads it into a temporary file named after
// the number and reports it as -open does. Without a configured catalogue, a small one is written first
// into "$(UserData)/MarketplaceWorksheets": worksheet 1001 stored plain, 1002 framed and compressed.
// Exit codes: 0 done, 1 not found or not downloaded, 2 not a number.
int runMarketplaceDownload(const std::shared_ptr<IObjectRegistry>& registry,
                           const std::shared_ptr<marketplace::ui::BazaroController>& controller,
                           const std::string& number, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
