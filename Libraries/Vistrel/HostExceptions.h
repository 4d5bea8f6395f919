// The exceptions the host application throws and the error texts it reads.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/IPath.h>

#include <memory>
#include <string>

// Exceptions the host application throws and the error texts read. Their destructors live in
// libVistrel, so every library catches one type.

namespace JXV::Media {

class JXV_VISTREL_EXPORT AudioException : public BaseException
{
public:
    // 0 initialising, 1 starting the recording, 2 writing MP3 data.
    enum ErrorType : int
    {
        Initialization = 0,
        StartRecording = 1,
        WriteMp3Data = 2,
    };

    explicit AudioException(const std::string& message, int errorType = Initialization)
        : BaseException(message), m_errorType(errorType)
    {
    }
    AudioException(const AudioException&) = default;
    AudioException& operator=(const AudioException&) = default;
    ~AudioException() override;

    int errorType() const { return m_errorType; }

private:
    int m_errorType;
};

} // namespace JXV::Media

namespace JXV::worksheet {

class JXV_VISTREL_EXPORT ZadozudevSerializationException : public BaseException
{
public:
    // What was being done: 0 loading, 1 reading the info header, 2 saving.
    enum Kind : int
    {
        Loading = 0,
        ReadingInfoHeader = 1,
        Saving = 2,
    };
    // 0: the file is locked or cannot be written; other codes are not known.
    enum Reason : int
    {
        FileLocked = 0,
    };

    ZadozudevSerializationException(const std::string& message, int kind, int reasonCode,
                                    std::shared_ptr<FileSystem::IPath> path = {})
        : BaseException(message), m_kind(kind), m_reasonCode(reasonCode), m_path(std::move(path))
    {
    }
    ZadozudevSerializationException(const ZadozudevSerializationException&) = default;
    ZadozudevSerializationException& operator=(const ZadozudevSerializationException&) = default;
    ~ZadozudevSerializationException() override;

    int kind() const { return m_kind; }
    int reasonCode() const { return m_reasonCode; }
    const std::shared_ptr<FileSystem::IPath>& path() const { return m_path; }

private:
    int m_kind;
    int m_reasonCode;
    std::shared_ptr<FileSystem::IPath> m_path;
};

} // namespace JXV::worksheet
