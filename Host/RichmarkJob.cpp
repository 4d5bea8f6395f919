/*
 * Converts RTF files to HTML and either writes the HTML out or places it in a text item of a
 * sample worksheet. Both jobs start with convertRtfFile, which throws BadInput for a file that is
 * unfit to read and returns an empty optional, after a line on err, when the conversion itself
 * fails. The jobs turn the empty optional into exit code 1. The vertical alignment travels beside
 * the HTML, because it belongs to the section and is reported or applied separately.
 */
#include <Host/RichmarkJob.h>

#include <Core/IObjectRegistry.h>
#include <Core/Logger.h>
#include <Core/MessageLine.h>
#include <Host/DocumentTree.h>
#include <Host/InputFile.h>
#include <Host/OutputFile.h>
#include <Host/SampleDocument.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/INodeFactory.h>
#include <Richmark/Richmark.h>
#include <Serialization/ISerializationFactoryManager.h>
#include <Tessel/BaseItem.h>
#include <Tessel/IFormattedText.h>
#include <Tessel/ITextBoxEditorItem.h>

#include <QFile>
#include <QFileInfo>
#include <QRect>

#include <algorithm>

#include <ios>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace JXV::Host {

using namespace worksheet::model;

namespace {

// RTF pasted or saved by a word processor stays far below this.
constexpr qint64 maxRtfSize = 32 * 1024 * 1024;
// The document grows by a bounded factor of its input (markup per character, the style rules).
constexpr qint64 maxHtmlSize = 1024 * 1024 * 1024;

struct RtfConversion
{
    QString html;
    RichmarkVertAlign vertAlign = RichmarkVertAlignTop;
};

// The converter decodes the RTF's code pages itself (a document may use several, one per font)
// and writes UTF-8.
QString decodeHtml(const char* bytes, int size)
{
    return QString::fromUtf8(bytes, size);
}

std::optional<RtfConversion> convertRtfFile(const QString& rtfFile, std::ostream& err)
{
    requireInputFile(rtfFile);
    QFile file(rtfFile);
    if (!file.open(QIODevice::ReadOnly))
        throw BadInput(cannotRead(rtfFile, file.errorString().toStdString()));
    // Checked before readAll, so an oversized file is refused without being loaded. A file of
    // exactly 33,554,432 bytes still passes.
    if (file.size() > maxRtfSize)
        throw BadInput(cannotRead(rtfFile, "the file is larger than " + std::to_string(maxRtfSize) + " bytes"));
    QByteArray rtf = file.readAll();
    if (rtf.isEmpty())
        throw BadInput(cannotRead(rtfFile, "the file is empty"));
    // An RTF document is one group that starts with its version: "{\rtf1".
    if (!rtf.trimmed().startsWith("{\\rtf"))
        throw BadInput(cannotRead(rtfFile, "it is not RTF (an RTF document starts with {\\rtf)"));
    // The output buffer grows until the document fits; the document holds no zero byte, so a
    // zero-filled buffer shows where it ends.
    for (qint64 size = 8 * qint64(rtf.size()) + 1024 * 1024; size <= maxHtmlSize; size *= 2) {
        // The first try has eight times the input plus 1 MiB: 1,000 bytes of RTF get 1,056,576
        // bytes, then twice that. The largest input starts at 257 MiB, has one more try at 514 MiB
        // and gives up, as 1,028 MiB is over the limit. A new buffer on each pass leaves no output
        // of a shorter try behind.
        std::vector<char> out(size_t(size), '\0');
        RtfConversion result;
        int openGroups = 0;
        // Declared inside the loop, so warnings from a try that ran out of room are dropped and
        // not logged twice.
        std::vector<std::string> warnings;
        try {
            openGroups = Richmark(rtf.data(), rtf.size(), out.data(), int(out.size()), false, result.vertAlign,
                                  &warnings);
        } catch (const std::ios_base::failure&) {
            // A stream failure is taken to mean that the buffer was too small, so the next pass
            // doubles it.
            continue;
        } catch (const std::logic_error& error) {
            // A larger buffer would not help here, so the loop ends with the converter's own
            // message.
            MessageLine(err) << "Cannot convert " << rtfFile.toStdString() << ": " << error.what();
            return std::nullopt;
        }
        // Word processors read such a file as far as it goes; the text after the cut is lost, so
        // the file is bad input.
        if (openGroups > 0)
            throw BadInput(cannotRead(rtfFile, "it is cut short: the document's group never closes ("
                                                   + (openGroups == 1 ? std::string("1 group is")
                                                                      : std::to_string(openGroups) + " groups are")
                                                   + " open where the file ends)"));
        for (const std::string& warning : warnings)
            Logger::warning() << rtfFile.toStdString() << ": " << warning;
        // The search stops at the first zero byte. If the text fills the whole buffer, end is the
        // buffer's end and nothing is cut. The length fits an int, since the buffer is at most
        // 1,073,741,824 bytes.
        const auto end = std::find(out.begin(), out.end(), '\0');
        result.html = decodeHtml(out.data(), int(end - out.begin()));
        return result;
    }
    MessageLine(err) << "Cannot convert " << rtfFile.toStdString() << ": the document is too large";
    return std::nullopt;
}

// Values other than center and bottom are called top, and itemAlignment makes the same choice, so
// the printed name agrees with the alignment given to the item.
const char* alignmentName(RichmarkVertAlign alignment)
{
    switch (alignment) {
    case RichmarkVertAlignCenter:
        return "center";
    case RichmarkVertAlignBottom:
        return "bottom";
    default:
        return "top";
    }
}

VerticalAlignment itemAlignment(RichmarkVertAlign alignment)
{
    switch (alignment) {
    case RichmarkVertAlignCenter:
        return VerticalAlignment::Center;
    case RichmarkVertAlignBottom:
        return VerticalAlignment::Bottom;
    default:
        return VerticalAlignment::Top;
    }
}

} // namespace

bool isRtfFile(const QString& file)
{
    // The suffix is the part after the last dot, in either case: "Letter.RTF" is accepted and
    // "letter.rtf.txt" is not. The content is tested later, by convertRtfFile.
    return QFileInfo(file).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
}

int runRtfJob(const QString& rtfFile, const std::optional<QString>& output, std::ostream& out, std::ostream& err)
{
    const auto conversion = convertRtfFile(rtfFile, err);
    if (!conversion)
        return 1;
    // Encoded once, so the reported size is the number of bytes written: "ß" counts as two here,
    // but as one in the character count of openRtfInSampleDocument.
    const QByteArray html = conversion->html.toUtf8();
    if (output) {
        if (!reportWrite(FileSystem::writeFile(*output, html), err))
            return 1;
        out << "Wrote " << html.size() << " bytes of HTML to " << output->toStdString() << '\n';
    } else {
        out << html.toStdString() << '\n';
    }
    out << "Vertical alignment: " << alignmentName(conversion->vertAlign) << '\n';
    return 0;
}

int openRtfInSampleDocument(const std::shared_ptr<IObjectRegistry>& registry, const QString& rtfFile,
                            const QString& output, std::ostream& out, std::ostream& err)
{
    // The file is converted before anything is built or saved, so a bad one leaves the output
    // untouched.
    const auto conversion = convertRtfFile(rtfFile, err);
    if (!conversion)
        return 1;
    const auto nodeFactory = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    const auto factoryManager =
        registry->getObject<serialization::ISerializationFactoryManager>("SERIALIZATION_FACTORY_MANAGER");

    const std::shared_ptr<INode> document = buildSampleDocument(*nodeFactory);
    const auto item = INodeFactory::create<ITextBoxEditorItem>(nodeFactory.get(), ITextBoxEditorItem::NODE_TYPE_ID);
    item->editorData()->setText(conversion->html.toStdString());
    item->editorData()->setVerticalTextAlignment(itemAlignment(conversion->vertAlign));
    if (const auto base = std::dynamic_pointer_cast<BaseItem>(item))
        base->shape()->apply(QRect(500, 500, 8000, 4000), 0.0f);
    // The item joins the first page behind its links, so buildSampleDocument must deliver at least
    // one page.
    document->hierarchy()->child(0)->hierarchy()->appendChild(item);
    out << "Put the text of " << rtfFile.toStdString() << " (" << conversion->html.size()
        << " characters of HTML, aligned " << alignmentName(conversion->vertAlign)
        << ") into a text item of the sample worksheet.\n";

    DocumentTree::save(document, output);
    out << "Saved the sample document to " << output.toStdString() << '\n';
    // The saved file is loaded again and compared with the tree in memory, so a value lost in
    // saving or loading shows up as exit code 1.
    const auto readBack = DocumentTree::load(output, factoryManager, nodeFactory);
    const bool same = DocumentTree::equal(*document, *readBack);
    out << (same ? "The document read back equals the saved one.\n"
                 : "The document read back differs from the saved one!\n");
    return same ? 0 : 1;
}

} // namespace JXV::Host
