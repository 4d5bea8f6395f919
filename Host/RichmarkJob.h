// The -rtf job and -open of an RTF file through the converter.
#pragma once

#include <QString>

#include <iosfwd>
#include <memory>
#include <optional>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::Host {

// -rtf FILE [-output OUT]: converts the RTF in FILE into rich-text HTML, writes it to OUT (or to
// standard output) and reports the section's vertical alignment. 0 on success, 1 when the RTF cannot
// be converted or OUT cannot be written; throws BadInput when FILE is missing, unreadable, empty or not RTF.
int runRtfJob(const QString& rtfFile, const std::optional<QString>& output, std::ostream& out, std::ostream& err);

// -open FILE.rtf [-output OUT]: the converted text becomes a rich-text item of the sample worksheet,
// aligned vertically as the RTF says; the worksheet is saved to OUT (or the user's Samples folder),
// read back and compared. 0 when it reads back equal, 1 on a failure to convert or when it differs;
// throws BadInput as runRtfJob does.
int openRtfInSampleDocument(const std::shared_ptr<IObjectRegistry>& registry, const QString& rtfFile,
                            const QString& output, std::ostream& out, std::ostream& err);

// Whether a file given to -open is RTF (by its suffix).
bool isRtfFile(const QString& file);

} // namespace JXV::Host
