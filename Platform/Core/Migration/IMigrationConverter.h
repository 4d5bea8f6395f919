// IMigrationConverter, one version step that brings a model of version from() to version to().
#pragma once

#include <Core/Migration/IDataModel.h>

#include <memory>

namespace JXV::Migration {

// One version step: brings a model of version from() to version to().
class IMigrationConverter
{
public:
    virtual ~IMigrationConverter() = default;
    virtual const Version& from() const = 0;
    virtual const Version& to() const = 0;
    virtual void convert(const std::shared_ptr<IDataModel>& model) const = 0;
};

// A step whose documents differ only in their version.
class TrivialMigrationConverter : public IMigrationConverter
{
public:
    TrivialMigrationConverter(const QString& from, const QString& to) : m_from(from), m_to(to) {}

    const Version& from() const override { return m_from; }
    const Version& to() const override { return m_to; }
    void convert(const std::shared_ptr<IDataModel>& model) const override
    {
        if (model)
            model->setVersion(m_to);
    }

private:
    Version m_from;
    Version m_to;
};

} // namespace JXV::Migration
