// The road of one document: the sample built, saved, read back, opened, compared and reported.
#pragma once

#include <QString>

#include <iosfwd>
#include <memory>

namespace JXV {
class IObjectRegistry;
}
namespace JXV::worksheet::model {
class INode;
}

namespace JXV::Host {

// The road of one document: build the sample worksheet through the node factory (set up for the
// tablet, with a replacement image), save it, read it back through the factory manager and the
// reading context, open it (shape checked, internal links registered with the link manager), check
// that it equals what was saved and report it with the application version it needs. Returns false,
// after a line on err, when the document read back differs or a content copy could not be written.
// Throws BaseException on any other failure (a file that cannot be written among them).
bool runDocumentRoad(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName, std::ostream& out,
                     std::ostream& err);

// Reads and opens a saved document and reports its name, pages, items, links and required version;
// contents that its items find neither in place nor as a copy are one line on err. Throws BadInput
// (Host/InputFile.h) when the file cannot be read as a document.
void describeDocument(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName, std::ostream& out,
                      std::ostream& err);

// Reads and opens a saved document, saves what was read to outputName and reports it as
// describeDocument does. False, after a line on err, when a content copy could not be written. Throws BadInput when the file cannot
// be read as a document, BaseException on any other failure; outputName is left as it was when the document cannot be read or written.
bool rewriteDocument(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName,
                     const QString& outputName, std::ostream& out, std::ostream& err);

// Reads a saved document (its content copies restored first) and checks its shape; returns its root.
// Throws BadInput when the file cannot be read as a document.
std::shared_ptr<worksheet::model::INode> loadDocument(const std::shared_ptr<IObjectRegistry>& registry,
                                                      const QString& fileName);

} // namespace JXV::Host
