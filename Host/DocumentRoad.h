#pragma once

#include <QString>

#include <memory>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::Host {

// The road of one document: build a sample worksheet through the node factory, save it,
// read it back through the factory manager and the reading context, check that it equals
// what was saved and report the application version it needs. Returns false when the
// document read back differs. Throws BaseException on any failure.
bool runDocumentRoad(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName);

// Reads a saved document and reports its pages, items and required version.
void describeDocument(const std::shared_ptr<IObjectRegistry>& registry, const QString& fileName);

} // namespace JXV::Host
