// IOnlineContentSource, a source whose contents come from a web service, with its adapter and search requests.
#pragma once

#include <Content/IContent.h>
#include <Content/IContentSource.h>

#include <Core/FileSystem/IAsyncRequest.h>
#include <Core/FileSystem/IListResponseAnalyser.h>
#include <Core/IRegisteredObject.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace JXV::content {

// The service-specific half of an online source: builds queries and reads replies.
class IOnlineContentSourceAdapter : public virtual IRegisteredObject, public FileSystem::IListResponseAnalyser
{
public:
    virtual std::shared_ptr<FileSystem::IPath> providerBaseURL() const = 0;
    // The query for the first page of results for the text.
    virtual std::shared_ptr<FileSystem::IPath> createQueryPath(const QString& text, int pageSize) const = 0;
    // Further request headers the service wants; none by default.
    virtual std::map<QString, QString> requestHeaders() const { return {}; }
    virtual void extractContentDescriptions(const QJsonObject& response, QJsonArray& descriptions) const = 0;
    virtual QString extractOnlineId(const QJsonObject& description) const = 0;
    virtual std::shared_ptr<FileSystem::IPath> extractDataPath(const QJsonObject& description) const = 0;
    virtual std::shared_ptr<FileSystem::IPath> extractPreviewPath(const QJsonObject& description) const = 0;
    virtual QString extractDescription(const QJsonObject& description) const = 0;
    virtual QString extractTitle(const QJsonObject& description) const = 0;
    virtual void extractSpecificMetaData(const QJsonObject& description, std::shared_ptr<IContent>& content) const = 0;
    // Whether one description becomes a content; every one by default.
    virtual bool isContentDescriptionValid(const QJsonObject&) const { return true; }
};

// A search of an online source, page by page. States: 1 and 2 while a page is on its way, 3 when a
// page arrived, 5 (with the code) or 6 when one failed.
class IOnlineSearchRequest : public FileSystem::IAsyncRequest
{
public:
    virtual bool moreAvailable() const = 0;
    // Asks for the next page; nothing when none is left or one is on its way.
    virtual void fetchMore() = 0;
    virtual nod::connection connectMoreAvailableChanged(std::function<void(bool)> slot) const = 0;
    // The contents of every page received, in order.
    virtual ContentList results() const = 0;
};

// A source whose contents come from a web service ("PIXABAY_SOURCE"; "ALL_ONLINE_SOURCES" combines them).
class IOnlineContentSource : public virtual IContentSource
{
public:
    static constexpr const char* ALL_ONLINE_SOURCES_ID = "ALL_ONLINE_SOURCES";
    // A started request for the keywords.
    virtual std::shared_ptr<IOnlineSearchRequest> search(const QStringList& keywords) = 0;
};

} // namespace JXV::content
