// IContentSearchFilterCompareVersion, the filter that hides what needs a newer application version.
#pragma once
// The search filter that hides what needs a newer application than the reference version.

#include <Content/IContentSearchFilter.h>

#include <Core/Version.h>

namespace JXV::trovia {

class IContentSearchFilterCompareVersion : public virtual content::IContentSearchFilter
{
public:
    // Moves the reference; a different version tells the filter's listeners.
    virtual void changeReferenceVersion(const Version& version) = 0;
};

} // namespace JXV::trovia
