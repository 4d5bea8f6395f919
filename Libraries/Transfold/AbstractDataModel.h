// AbstractDataModel, which holds the document's version; the generations add their own members.
#pragma once

#include <Core/Migration/IDataModel.h>

namespace JXV::Migration {

// Holds the document's version; the generations add their own members.
class AbstractDataModel : public virtual IDataModel
{
public:
    explicit AbstractDataModel(Version version) : m_version(std::move(version)) {}

    const Version& version() const override { return m_version; }
    void setVersion(const Version& version) override { m_version = version; }

private:
    Version m_version;
};

} // namespace JXV::Migration
