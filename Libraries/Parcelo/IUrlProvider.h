// IUrlProvider, a registry service offering one link, with notice when it changes.
#pragma once

#include <Core/IRegisteredObject.h>

#include <nod/nod.hpp>

#include <QString>

#include <functional>
#include <optional>

namespace JXV {

// A registry service offering one link, with notice when it changes.
class IUrlProvider : public virtual IRegisteredObject
{
public:
    ~IUrlProvider() override = default;

    // Empty while there is no link.
    virtual std::optional<QString> url() const = 0;
    virtual nod::connection connectUrlChanged(const std::function<void(const QString&)>& callback) const = 0;
    virtual bool hasValidUrl() const = 0;
};

} // namespace JXV
