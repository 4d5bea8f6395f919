// IContentSearchFilterCompare, a search filter comparing one property of each content with a list of values.
#pragma once

#include <Core/IRegisteredObject.h>

#include <QStringList>

namespace JXV::content {

// A search filter that compares one property of each content with a list of values. The registered
// "VISIBILITY_SEARCH_FILTER" compares visibilities. setAcceptedValues sets the whole list; an empty
// list restricts nothing.
class IContentSearchFilterCompare : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "VISIBILITY_SEARCH_FILTER";

    virtual void setAcceptedValues(const QStringList& values) = 0;
    virtual QStringList acceptedValues() const = 0;
    virtual void setCompareValue(const QString& value) { setAcceptedValues(QStringList{value}); }
    virtual void clearValues() { setAcceptedValues({}); }
    // Off: a content that matches any value is kept; on: only one that matches every value.
    virtual void setMatchAll(bool) {}
    virtual bool matchAll() const { return false; }
};

} // namespace JXV::content
