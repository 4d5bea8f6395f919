// QvDocumentContent and QvTemplateContent, legacy worksheet documents and templates as contents.
#pragma once

#include <Trovia/IQvTemplateContent.h>
#include <Trovia/TroviaExport.h>

#include <Content/AbstractContents.h>

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

namespace JXV::trovia {

// A legacy worksheet document: the data value stands for the document (nothing loads it), the preview
// value holds the picture of the file's header.
class JXV_TROVIA_EXPORT QvDocumentContent : public virtual IQvDocumentContent, public content::AbstractDataContent<CMorvikDoc*, QImage>
{
public:
    QvDocumentContent(const QString& name, std::shared_ptr<content::IVariableData<CMorvikDoc*>> data,
                      std::shared_ptr<content::IVariableData<QImage>> preview, const std::string& contentType);

    std::uint64_t pageCount() const override { return m_pageCount; }
    // Only the count: the metadata stays as it is.
    void setPageCount(std::uint64_t count) { m_pageCount = count; }

    QString documentOutputTarget() const override;
    void setDocumentOutputTarget(worksheet::model::OutputTarget target) override;

private:
    std::uint64_t m_pageCount = 0;
};

// A legacy worksheet template.
class JXV_TROVIA_EXPORT QvTemplateContent : public virtual IQvTemplateContent, public QvDocumentContent
{
public:
    QvTemplateContent(const QString& name, std::shared_ptr<content::IVariableData<CMorvikDoc*>> data,
                      std::shared_ptr<content::IVariableData<QImage>> preview);

    QStringList categories() const override;
    void setCategories(const QStringList& categories) override;
};

} // namespace JXV::trovia
