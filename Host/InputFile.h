// BadInput, thrown by a job for input it cannot use: one line naming it and saying why, exit code 2.
#pragma once

// Input the user named that the host cannot use: one line naming it and saying why, exit code 2.

#include <Core/JsonUtils.h>

#include <QFileInfo>
#include <QString>

#include <exception>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>

namespace JXV::Host {

// Thrown by a job for input it cannot use; what() is the whole line.
class BadInput : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Why file cannot be read as input (it is missing, a folder, unreadable or empty); empty when it can.
inline std::optional<std::string> inputFileProblem(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return "no such file";
    if (info.isDir())
        return "it is a folder, not a file";
    if (!info.isReadable())
        return "permission denied";
    if (info.size() == 0)
        return "the file is empty";
    return std::nullopt;
}

inline std::string cannotRead(const QString& file, const std::string& cause)
{
    return "Cannot read " + file.toStdString() + ": " + cause;
}

// Throws BadInput when file cannot be read as input.
inline void requireInputFile(const QString& file)
{
    if (const auto problem = inputFileProblem(file))
        throw BadInput(cannotRead(file, *problem));
}

// A load failure's reason in words.
inline std::string fileLoadReasonText(int reason)
{
    switch (reason) {
    case FileLoadReason::Corrupted:
        return "the file is damaged or of another kind";
    case FileLoadReason::Empty:
        return "the file holds no data";
    case FileLoadReason::NewerVersion:
        return "the file needs a newer version of the program";
    case FileLoadReason::NotFound:
        return "no such file";
    case FileLoadReason::PdfFile:
        return "it is a PDF file";
    case FileLoadReason::ZipFile:
        return "it is a zip archive";
    case FileLoadReason::TooBig:
        return "the file is too large";
    case FileLoadReason::NoAccess:
        return "permission denied";
    case FileLoadReason::InvalidVersionNumber:
        return "its version number cannot be read";
    case FileLoadReason::StructureFileMissing:
        return "its structure entry is missing";
    case FileLoadReason::EncryptedBackup:
        return "it is an encrypted backup";
    case FileLoadReason::UndecodableAudio:
        return "its sound cannot be decoded";
    case FileLoadReason::WrongHeader:
        return "its header is not one of this program's";
    default:
        return "it cannot be loaded";
    }
}

// The cause of a failed read in words: a load failure's reason, or the error's text without a JSON
// parser's error code ("[json.exception.parse_error.101] ").
inline std::string readFailureCause(const std::exception& error)
{
    if (const auto* load = dynamic_cast<const FileLoadException*>(&error)) {
        const FileLoadError* first = load->errors.empty() ? nullptr : &load->errors.front().second;
        std::string cause = fileLoadReasonText(first ? first->reason : FileLoadReason::Undefined);
        if (first && !first->detail.empty())
            cause += " (" + first->detail + ")";
        return cause;
    }
    static const std::regex parserCode(R"(\[json\.exception\.[a-z_]+\.[0-9]+\] )");
    std::string cause = std::regex_replace(error.what(), parserCode, "");
    return cause.empty() ? "it cannot be read" : cause;
}

// Runs read on file, which must be readable input; a throw (other than BadInput) becomes BadInput
// naming file and the cause.
template <class Read>
auto readInput(const QString& file, Read&& read) -> decltype(read())
{
    requireInputFile(file);
    try {
        return std::forward<Read>(read)();
    } catch (const BadInput&) {
        throw;
    } catch (const std::exception& error) {
        throw BadInput(cannotRead(file, readFailureCause(error)));
    }
}

} // namespace JXV::Host
