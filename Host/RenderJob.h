#pragma once

#include <QString>

#include <iosfwd>
#include <memory>
#include <optional>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::worksheet::model {
class INode;
class INodeFactory;
} // namespace JXV::worksheet::model

namespace JXV::Host {

// A one-page worksheet holding the table read from tableJsonFile (a table item's own JSON).
// Throws BaseException when the file cannot be read or holds no table.
std::shared_ptr<worksheet::model::INode> buildFramedTableDocument(const std::shared_ptr<IObjectRegistry>& registry,
                                                                 const QString& tableJsonFile);

// Paints the frames of every table on the first page of the document into a PNG at pngFile: the
// area the tables' outer frames cover, 50 pixels per length unit, with a white margin. Returns 0 when
// written, 1 when the page holds no table or the file cannot be written (saying so on out).
int renderFirstPageTables(const worksheet::model::INode& document, const QString& pngFile, std::ostream& out);

// The -render job: the document read from documentFile, else the sample built from
// sampleTableFile, painted by renderFirstPageTables.
int runRenderJob(const std::shared_ptr<IObjectRegistry>& registry, const std::optional<QString>& documentFile,
                 const QString& sampleTableFile, const QString& pngFile, std::ostream& out);

} // namespace JXV::Host
