// IBasicContent, a content that stands for one file of data (a picture, a sound), identified by its checksum.
#pragma once

#include <Content/IContent.h>

#include <QByteArray>
#include <QString>

#include <memory>

namespace JXV::content {

// A content that stands for one file of data (a picture, a sound), identified by its checksum.
class IBasicContent : public virtual IContent
{
public:
    ~IBasicContent() override = default;

    virtual QString checksum() const = 0;
    virtual bool hasChecksum() const { return !checksum().isEmpty(); }
    // The content's bytes; empty pointer when they cannot be read.
    virtual std::shared_ptr<QByteArray> dataAsBlob() const = 0;
};

} // namespace JXV::content
