// The bases of basic and data contents with the values every kind shares (tags, visibility, preview), and TextContent.
#pragma once

#include <Content/Contents.h>
#include <Content/impl/VariableData.h>

#include <QImage>
#include <QStringList>

#include <memory>
#include <string>
#include <utility>

namespace JXV::content {

// Who sees a content in the browser; values beyond these are kept as read.
enum class ContentVisibility : int
{
    Hidden = 0,
    LimitedlyVisible = 1,
    FullyVisible = 2,
};

// A content of one file with the descriptive values every kind shares: tags, visibility, the
// preview file and whether the content is only a preview.
class AbstractBasicContent : public BasicContent
{
public:
    AbstractBasicContent(const std::string& type, const QString& name)
    {
        setType(type);
        setName(name);
    }

    void setPreviewPath(std::shared_ptr<FileSystem::IPath> path) override { m_previewPath = std::move(path); }
    std::shared_ptr<FileSystem::IPath> previewPath() const override { return m_previewPath; }

    QStringList tags() const { return m_tags; }
    void setTags(const QStringList& tags) { m_tags = tags; }
    ContentVisibility visibility() const { return m_visibility; }
    void setVisibility(ContentVisibility visibility) { m_visibility = visibility; }
    bool previewFlag() const { return m_previewFlag; }
    void setPreviewFlag(bool preview) { m_previewFlag = preview; }

private:
    std::shared_ptr<FileSystem::IPath> m_previewPath;
    QStringList m_tags;
    ContentVisibility m_visibility = ContentVisibility::FullyVisible;
    bool m_previewFlag = false;
};

// A content whose data (T) and preview (P) load on first use through their holders.
template <class T, class P>
class AbstractDataContent : public AbstractBasicContent
{
public:
    AbstractDataContent(const std::string& type, const QString& name, std::shared_ptr<IVariableData<T>> data,
                        std::shared_ptr<IVariableData<P>> preview)
        : AbstractBasicContent(type, name), m_data(std::move(data)), m_preview(std::move(preview))
    {
    }

    std::shared_ptr<IVariableData<T>> dataHolder() const { return m_data; }
    std::shared_ptr<IVariableData<P>> previewHolder() const { return m_preview; }

private:
    std::shared_ptr<IVariableData<T>> m_data;
    std::shared_ptr<IVariableData<P>> m_preview;
};

// A text (a story, a plain text file): the text as data, its beginning as preview.
class TextContent : public AbstractDataContent<QString, QString>
{
public:
    TextContent(const QString& name, std::shared_ptr<IVariableData<QString>> data,
                std::shared_ptr<IVariableData<QString>> preview)
        : AbstractDataContent(TEXT_CONTENT_TYPE, name, std::move(data), std::move(preview))
    {
    }
};

} // namespace JXV::content
