#pragma once

// Picture items under test: constructed with a legacy content serializer that only counts what it
// is asked, their wrappers bound to a reference factory of the test, and picture contents made from
// the fixture files.

#include "../ContentFixtures.h"

#include <Tessel/ILegacyContentSerializer.h>
#include <Tessel/impl/GraphicsItem.h>

#include <Content/ImageContent.h>

#include <Core/IRegisteredObject.h>

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace JXV::worksheet::model::test {

// Counts the fallback decisions it is asked for; stores and restores nothing.
class CountingLegacyContentSerializer : public ILegacyContentSerializer, public AbstractRegisteredObject
{
public:
    void putContentOnStorage(const int&, const std::shared_ptr<content::IBasicContent>&, const QVariant&) override {}
    void restoreContentWrapper(QDataStream&, const int&, const std::shared_ptr<IContentWrapper>&, bool) const override {}
    void restoreContent(QDataStream&, const int&, const std::shared_ptr<IContentWrapper>&, bool) const override {}
    void createFallbackContentIfNecessary(const std::shared_ptr<IContentWrapper>& wrapper,
                                          const std::shared_ptr<QByteArray>& data) const override
    {
        ++decisions;
        lastWrapper = wrapper;
        lastData = data;
    }
    void clearCachedContent() override {}
    bool storeCachedContent(const QString&, bool) override { return true; }
    bool storeCachedContent(const std::shared_ptr<const FileSystem::IPath>&, bool) override { return true; }
    void restoreDocumentContent(const std::shared_ptr<const FileSystem::IPath>&) override {}
    void restoreDocumentContent(const QString&) override {}
    void storeCachedContent(QJsonObject&) override {}
    void restoreCachedContent(const QJsonObject&) override {}
    QString storeProblem() const override { return {}; }
    QStringList missingContents() const override { return {}; }

    mutable int decisions = 0;
    mutable std::shared_ptr<IContentWrapper> lastWrapper;
    mutable std::shared_ptr<QByteArray> lastData = std::make_shared<QByteArray>("not asked");
};

inline std::shared_ptr<QByteArray> fixtureBytes(const QString& name)
{
    QFile file(QStringLiteral(VELMORA_TEST_DATA_DIR "/pictures/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return std::make_shared<QByteArray>(file.readAll());
}

// A picture content of a fixture file, found under "pictures/<name>".
inline std::shared_ptr<content::ImageContent> fixturePicture(const QString& name)
{
    auto picture = std::make_shared<content::ImageContent>(name + QStringLiteral("-checksum"));
    picture->setData(fixtureBytes(name));
    const auto path = std::make_shared<TextPath>(QStringLiteral("pictures/") + name);
    picture->setPath(path);
    picture->setDataPath(path);
    return picture;
}

// A new picture item whose wrapper makes its references through refs.
struct PictureItem
{
    std::shared_ptr<CountingLegacyContentSerializer> serializer = std::make_shared<CountingLegacyContentSerializer>();
    std::shared_ptr<LibraryRefFactory> refs = std::make_shared<LibraryRefFactory>();
    std::shared_ptr<GraphicsItem> item = make();

    std::shared_ptr<GraphicsItem> make() const
    {
        auto made = std::make_shared<GraphicsItem>(serializer);
        made->contentWrapper()->setContentRefFactory(refs);
        return made;
    }
    GraphicsItem* operator->() const { return item.get(); }
};

} // namespace JXV::worksheet::model::test
