// The -render job: the frames of a document's tables and charts painted into a PNG.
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

// Paints the frames of every table and every chart (graph and legend) on the first page of the
// document into a PNG at pngFile: the area the tables' outer frames and the charts cover, 50 pixels per
// length unit, with a white margin, without antialiasing. A chart's own rectangle is placed at its
// item's position. Returns 0 when written, 1 when the page holds neither or the file cannot be
// written (saying so on err).
int renderFirstPageTables(const worksheet::model::INode& document, const QString& pngFile, std::ostream& out,
                          std::ostream& err);

// The -render job: the document read from documentFile, else the sample built from
// sampleTableFile with the sample chart beside it, painted by renderFirstPageTables.
int runRenderJob(const std::shared_ptr<IObjectRegistry>& registry, const std::optional<QString>& documentFile,
                 const QString& sampleTableFile, const QString& pngFile, std::ostream& out, std::ostream& err);

} // namespace JXV::Host
