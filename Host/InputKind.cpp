/*
 * Sorts input files into kinds and words the refusal when an option needs a worksheet. The name
 * decides first; only a document container is then opened to tell its generation, so the other
 * kinds cost no look into a container.
 */
#include <Host/InputKind.h>

#include <Host/DocumentMigration.h>
#include <Host/PackageJob.h>
#include <Host/RichmarkJob.h>

#include <QFileInfo>

namespace JXV::Host {

namespace {

// The kind the name tells; which generation a document container holds is read from the file.
InputKind kindByName(const QString& file)
{
    // Only the text after the last dot counts: "a.b.jxap" has the suffix "jxap".
    const QString suffix = QFileInfo(file).suffix();
    if (isRtfFile(file))
        return InputKind::RtfFile;
    if (suffix == QLatin1String("jxvdoc") || suffix == QLatin1String("api-jxvdoc"))
        return InputKind::DocumentContainer;
    if (suffix == QLatin1String("jxap") || suffix == QLatin1String("jxap-preview"))
        return InputKind::AssetPackage;
    if (suffix == QLatin1String("xml"))
        return InputKind::StoryCollection;
    if (isContentFile(file))
        return InputKind::OlderWorksheet;
    // The fallback for unmatched names, so this result does not prove that the content is a
    // worksheet.
    return InputKind::Worksheet;
}

} // namespace

InputKind inputKindOf(const QString& file)
{
    const InputKind kind = kindByName(file);
    // The kind is tested first so that isOlderDocument runs only on containers.
    return kind == InputKind::DocumentContainer && isOlderDocument(file) ? InputKind::OlderDocument : kind;
}

bool namesAWorksheet(const QString& file)
{
    return kindByName(file) == InputKind::Worksheet;
}

std::string inputKindText(InputKind kind)
{
    // There is no default label, which lets a compiler warn when a new kind lacks its text; the
    // return after the switch covers values outside the enumeration.
    switch (kind) {
    case InputKind::Worksheet:
        return "a worksheet";
    case InputKind::RtfFile:
        return "an RTF file";
    case InputKind::OlderDocument:
        return "a document container of an older generation";
    case InputKind::DocumentContainer:
        return "a document container";
    case InputKind::AssetPackage:
        return "an asset package";
    case InputKind::OlderWorksheet:
        return "an older worksheet or template";
    case InputKind::StoryCollection:
        return "a story collection";
    }
    return "a file of another kind";
}

std::optional<std::string> worksheetProblem(const std::string& option, const QString& file)
{
    // Goes through inputKindOf, not the name alone, so an older container is named as such in the
    // message.
    if (const InputKind kind = inputKindOf(file); kind != InputKind::Worksheet)
        return option + " takes a worksheet (.json); " + file.toStdString() + " is " + inputKindText(kind);
    return std::nullopt;
}

} // namespace JXV::Host
