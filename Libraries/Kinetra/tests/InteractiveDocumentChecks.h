#pragma once

// The rules every interactive document keeps, checked on an export: the fixture runner and the
// exporter's own tests call it on each document they export.

#include <Kinetra/Json.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::Kinetra {
class IDocument;
}

namespace JXV::Kinetra::Testing {

// What the exported document breaks, one text per problem; empty when it keeps every rule:
// - exactly "behaviors" then "scene", in the shapes the graph and the scene write, with no virtual node;
// - every "N:<i>" end point, reference and reset entry names an exported node, every "S:<type>" one
//   of that type;
// - each item writes each of its four properties either as a value or as a reference, and a
//   reference names a node of the kind that drives that property;
// - reset lists are sorted and hold each ID once;
// - the "behaviors" half read back over the document, numbered and exported again is identical.
std::vector<std::string> interactiveDocumentProblems(const Json& exported, const std::shared_ptr<IDocument>& document);

} // namespace JXV::Kinetra::Testing
