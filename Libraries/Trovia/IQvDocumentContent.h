// IQvDocumentContent, a worksheet document of the legacy binary generation as a content.
#pragma once

#include <Trovia/QvDocumentDefines.h>

#include <Content/IBasicContent.h>

#include <QString>

#include <cstdint>

namespace JXV::trovia {

// A worksheet document of the legacy binary generation as a content: its page count and output target
// beside what every content has. Nothing here is written back to the file.
class IQvDocumentContent : public virtual content::IBasicContent
{
public:
    ~IQvDocumentContent() override = default;

    virtual std::uint64_t pageCount() const = 0;
    // The stored name of the output target; empty until one is set.
    virtual QString documentOutputTarget() const = 0;
    virtual void setDocumentOutputTarget(worksheet::model::OutputTarget target) = 0;
};

} // namespace JXV::trovia
