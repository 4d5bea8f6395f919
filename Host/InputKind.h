// What a file handed to -open, -render or -show is, and why a road takes only worksheets.
#pragma once

// What a file the user hands to -open, -render or -show is, told by its name and, for a document
// container, by its version entry: every road asks the same function before it reads.

#include <QString>

#include <optional>
#include <string>

namespace JXV::Host {

enum class InputKind
{
    Worksheet,         // a saved worksheet (JSON): anything not named as one of the others
    RtfFile,           // ".rtf"
    OlderDocument,     // ".jxvdoc" or ".api-jxvdoc" of an older generation, migrated by -open
    DocumentContainer, // ".jxvdoc" or ".api-jxvdoc" of the current generation (or without a version entry)
    AssetPackage,      // ".jxap", ".jxap-preview"
    OlderWorksheet,    // ".mvd", ".qvt": older worksheets and templates
    StoryCollection,   // ".xml"
};

InputKind inputKindOf(const QString& file);

// Whether the name alone makes file a worksheet; reads nothing.
bool namesAWorksheet(const QString& file);

// The kind in words, with its article: "an asset package".
std::string inputKindText(InputKind kind);

// Why option cannot work on file, unless it is a worksheet: "-render takes a worksheet (.json);
// clean.jxap is an asset package".
std::optional<std::string> worksheetProblem(const std::string& option, const QString& file);

} // namespace JXV::Host
