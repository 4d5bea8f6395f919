// The plain contents of this layer, basic and variant, with their values set by whoever builds them.
#pragma once

#include <Content/IBasicContent.h>
#include <Content/ISourcedContent.h>
#include <Content/IVariantContent.h>

#include <QVariantMap>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace JXV::content {

// The plain contents of this layer: values set by whoever builds them (the content sources, tests).
class ContentBase : public virtual IContent, public ISourcedContent
{
public:
    // The source that lists the content, held weakly: the source owns its contents.
    std::shared_ptr<IContentSource> getSource() const override { return m_source.lock(); }
    void setSource(std::weak_ptr<IContentSource> source) { m_source = std::move(source); }

    QString featureVersion() const override { return m_featureVersion; }
    std::string getType() const override { return m_type; }
    QString getName() const override { return m_name; }
    std::shared_ptr<FileSystem::IPath> dataPath() const override { return m_dataPath; }
    std::shared_ptr<FileSystem::IPath> path() const override { return m_path; }
    bool hasMetaData(const QString& key) const override { return m_metaData.contains(key); }
    QVariant getMetaDataValue(const QString& key) const override { return m_metaData.value(key); }

    void setFeatureVersion(const QString& version) { m_featureVersion = version; }
    void setType(const std::string& type) { m_type = type; }
    void setName(const QString& name) { m_name = name; }
    void setDataPath(std::shared_ptr<FileSystem::IPath> path) override { m_dataPath = std::move(path); }
    void setPath(std::shared_ptr<FileSystem::IPath> path) { m_path = std::move(path); }
    void setMetaData(const QString& key, const QVariant& value) override { m_metaData.insert(key, value); }
    void removeMetaData(const QString& key) override { m_metaData.remove(key); }
    QVariantMap metaData() const { return m_metaData; }

private:
    QString m_featureVersion;
    std::string m_type;
    QString m_name;
    std::shared_ptr<FileSystem::IPath> m_dataPath;
    std::shared_ptr<FileSystem::IPath> m_path;
    QVariantMap m_metaData;
    std::weak_ptr<IContentSource> m_source;
};

class BasicContent : public virtual IBasicContent, public ContentBase
{
public:
    explicit BasicContent(QString checksum = {}) : m_checksum(std::move(checksum)) {}

    QString checksum() const override { return m_checksum; }
    void setChecksum(const QString& checksum) { m_checksum = checksum; }

    // The held bytes, else the data file's (or the file's) whole content.
    std::shared_ptr<QByteArray> dataAsBlob() const override
    {
        if (m_data)
            return m_data;
        const auto file = dataPath() ? dataPath() : path();
        return file ? file->readAll() : nullptr;
    }
    void setData(std::shared_ptr<QByteArray> data) { m_data = std::move(data); }

private:
    QString m_checksum;
    std::shared_ptr<QByteArray> m_data;
};

// Variants in the order they were added; the first is the default unless another is set.
class VariantContent : public IVariantContent, public ContentBase
{
public:
    explicit VariantContent(std::string switchID) : m_switchID(std::move(switchID)) {}

    void addVariant(const std::string& variantID, std::shared_ptr<IContent> content)
    {
        if (!hasVariant(variantID))
            m_order.push_back(variantID);
        m_variants[variantID] = std::move(content);
    }
    void setDefaultVariantID(const std::string& variantID) { m_defaultVariantID = variantID; }

    std::string switchID() const override { return m_switchID; }
    std::vector<std::string> variantIDs() const override { return m_order; }
    // The variant whose content lives at that path (its path or data path, compared as text).
    std::string variantIDForPath(const std::shared_ptr<FileSystem::IPath>& path) const override
    {
        if (!path)
            return {};
        for (const std::string& id : m_order) {
            const auto& content = m_variants.at(id);
            if (!content)
                continue;
            for (const auto& candidate : {content->path(), content->dataPath()})
                if (candidate && candidate->toString() == path->toString())
                    return id;
        }
        return {};
    }
    bool hasVariant(const std::string& variantID) const override { return m_variants.count(variantID) != 0; }
    std::shared_ptr<IContent> variantContent(const std::string& variantID) const override
    {
        const auto found = m_variants.find(variantID);
        return found == m_variants.end() ? nullptr : found->second;
    }
    std::string defaultVariantID() const override
    {
        if (!m_defaultVariantID.empty() || m_order.empty())
            return m_defaultVariantID;
        return m_order.front();
    }

private:
    std::string m_switchID;
    std::vector<std::string> m_order;
    std::map<std::string, std::shared_ptr<IContent>> m_variants;
    std::string m_defaultVariantID;
};

} // namespace JXV::content
