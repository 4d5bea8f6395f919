// IListResponseAnalyser, which reads the pages of a service's paged list replies.
#pragma once

#include <Core/FileSystem/IPath.h>

#include <QJsonObject>

#include <memory>

namespace JXV::FileSystem {

// Reads the pages of a service's paged list replies: moves a query to another page and tells
// whether a reply is usable and how many results there are in all.
class IListResponseAnalyser
{
public:
    virtual ~IListResponseAnalyser() = default;
    // Rewrites the query path, in place, to ask for the given page (counted from 1).
    virtual void adaptQueryPath(std::shared_ptr<IPath> path, int page) const = 0;
    virtual bool isResponseValid(const QJsonObject& response) const = 0;
    virtual int extractTotalResultCount(const QJsonObject& response) const = 0;
};

} // namespace JXV::FileSystem
