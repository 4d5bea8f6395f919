// IQvTemplateContent, a worksheet template: a document content with its template categories.
#pragma once

#include <Trovia/IQvDocumentContent.h>

#include <QStringList>

namespace JXV::trovia {

// A worksheet template: a document content with the template categories it is filed under.
class IQvTemplateContent : public virtual IQvDocumentContent
{
public:
    ~IQvTemplateContent() override = default;

    // Empty until categories are set.
    virtual QStringList categories() const = 0;
    virtual void setCategories(const QStringList& categories) = 0;
};

} // namespace JXV::trovia
