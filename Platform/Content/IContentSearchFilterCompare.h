#pragma once

#include <Core/IRegisteredObject.h>

#include <QStringList>

namespace JXV::content {

// A search filter that accepts contents whose visibility is one of the given values.
class IContentSearchFilterCompare : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "VISIBILITY_SEARCH_FILTER";

    virtual void setAcceptedValues(const QStringList& values) = 0;
    virtual QStringList acceptedValues() const = 0;
};

} // namespace JXV::content
