// IDataModel, one document held in memory while it is migrated.
#pragma once

#include <Core/Version.h>

namespace JXV::Migration {

// One document held in memory while it is migrated; the version steps see only its version.
class IDataModel
{
public:
    virtual ~IDataModel() = default;
    virtual const Version& version() const = 0;
    virtual void setVersion(const Version& version) = 0;
};

} // namespace JXV::Migration
