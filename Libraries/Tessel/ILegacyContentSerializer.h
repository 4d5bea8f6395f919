// ILegacyContentSerializer ("LEGACY_CONTENT_SERIALIZER"), copies of the contents a document uses.
#pragma once

#include <Tessel/TesselExport.h>

#include <Plinth/IContentWrapper.h>

#include <Content/IBasicContent.h>
#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <QByteArray>
#include <QDataStream>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace JXV::worksheet::model {

// Keeps copies of the contents a document or copied items use ("LEGACY_CONTENT_SERIALIZER", built
// by the host): stores them beside the document or into a JSON object, restores them before the
// items are read, reads the content records of older documents and gives every content wrapper whose
// content cannot be found a stand-in from those copies.
class JXV_TESSEL_EXPORT ILegacyContentSerializer : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "LEGACY_CONTENT_SERIALIZER";
    // Storage flags: the content is kept with the document; its display size is recorded.
    static constexpr int STORE_CONTENT = 0x04;
    static constexpr int STORE_SIZE = 0x40;

    ~ILegacyContentSerializer() override = default;

    // Records the content (and, with STORE_SIZE, its display size in 1/100 mm) for the next store.
    virtual void putContentOnStorage(const int& storageFlags, const std::shared_ptr<content::IBasicContent>& content,
                                     const QVariant& size) = 0;
    // restoreContent, then the fallback decision for the wrapper.
    virtual void restoreContentWrapper(QDataStream& stream, const int& storageFlags,
                                       const std::shared_ptr<IContentWrapper>& wrapper, bool withoutVersion) const = 0;
    // Reads one content record of an older document into the wrapper.
    virtual void restoreContent(QDataStream& stream, const int& storageFlags,
                                const std::shared_ptr<IContentWrapper>& wrapper, bool withoutVersion) const = 0;
    // Gives the wrapper a fallback content when its own does not resolve; throws
    // content::OnlineContentDeserializationException when an online original cannot be replaced.
    virtual void createFallbackContentIfNecessary(const std::shared_ptr<IContentWrapper>& wrapper,
                                                  const std::shared_ptr<QByteArray>& data) const = 0;
    virtual void clearCachedContent() = 0;
    // Writes the recorded contents into the folder's "FALLBACK_CONTENT" and the descriptions of the
    // copies found there afterwards in "FallbackContentSource.json"; false when any write failed.
    virtual bool storeCachedContent(const QString& folder, bool fitImages) = 0;
    virtual bool storeCachedContent(const std::shared_ptr<const FileSystem::IPath>& folder, bool fitImages) = 0;
    virtual void restoreDocumentContent(const std::shared_ptr<const FileSystem::IPath>& folder) = 0;
    virtual void restoreDocumentContent(const QString& folder) = 0;
    // Why the last storeCachedContent into a folder did not write everything: one line naming the
    // first file that could not be written and the cause; empty after a store that wrote everything.
    virtual QString storeProblem() const = 0;
    // The contents items asked for since the last restoreDocumentContent or clearCachedContent that
    // could be found neither as themselves nor as a copy (by fallback file name, else by path): the
    // items show them missing. The caller reports them; the library only logs them.
    virtual QStringList missingContents() const = 0;
    // Writes the recorded contents and their Base64 data under "Content".
    virtual void storeCachedContent(QJsonObject& target) = 0;
    virtual void restoreCachedContent(const QJsonObject& source) = 0;

    // The content's checksum, ".", and the suffix of its path. A null content or one without a path
    // gives the empty text after a warning.
    static QString createFallbackFileName(const std::shared_ptr<content::IBasicContent>& content);
};

} // namespace JXV::worksheet::model
