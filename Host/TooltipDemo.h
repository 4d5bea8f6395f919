// The advanced tooltip demonstration: a button with its tooltip, beside a picture of its popup.
#pragma once

#include <memory>

class QWidget;

namespace JXV {
class IObjectRegistry;
}

namespace JXV::Host {

// A button registered with an advanced tooltip manager over a sample archive, its tooltip
// requested, shown beside a picture of the popup it opened.
std::unique_ptr<QWidget> makeTooltipDemo(const std::shared_ptr<IObjectRegistry>& registry);

} // namespace JXV::Host
