// The -table-previews job: the preview of every built-in table format as PNG files.
#pragma once

#include <Core/IObjectRegistry.h>

#include <QString>

#include <memory>
#include <ostream>

namespace JXV::Host {

// The -table-previews job: renders the preview of every built-in table format and writes it to
// folder as PNG, at full size ("<format>.png") and 100 pixels high ("<format>-100.png").
// 0 when every file was written, 1 otherwise (the problem named on err).
int writeTablePreviews(const std::shared_ptr<IObjectRegistry>& registry, const QString& folder, std::ostream& out,
                       std::ostream& err);

} // namespace JXV::Host
