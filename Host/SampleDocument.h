#pragma once

#include <memory>
#include <string>

namespace JXV::worksheet::model {
class INode;
class INodeFactory;
} // namespace JXV::worksheet::model

namespace JXV::Host {

// A small worksheet built through the node factory: a document with pages and
// hyperlink items, one of them linking to another page. pageCount and itemsPerPage
// let benchmarks build large documents the same way.
std::shared_ptr<worksheet::model::INode> buildSampleDocument(worksheet::model::INodeFactory& factory,
                                                            int pageCount = 3, int itemsPerPage = 4);

// One text item of every kind the model makes by node type, each with values other than its
// defaults, appended to the first page of document.
void addSampleTextItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);

// The saved text of a document of pageCount pages that hold nothing and store no values, the
// widest tree a small file makes: for benchmarks and tests of large documents.
std::string emptyPagesDocumentText(int pageCount);

} // namespace JXV::Host
