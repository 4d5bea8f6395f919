/*
 * Document and template contents that keep their extra properties, the output target and the
 * categories, as metadata entries of the base class instead of in fields of their own. A template
 * is a document with another content type and a category list.
 */
#include <Trovia/QvDocumentContent.h>

#include <utility>

namespace JXV::trovia {

QvDocumentContent::QvDocumentContent(const QString& name, std::shared_ptr<content::IVariableData<CMorvikDoc*>> data,
                                     std::shared_ptr<content::IVariableData<QImage>> preview,
                                     const std::string& contentType)
    : AbstractDataContent(contentType, name, std::move(data), std::move(preview))
{
}

QString QvDocumentContent::documentOutputTarget() const
{
    return getMetaDataValue(QLatin1String(DOCUMENT_OUTPUT_TARGET_KEY)).toString();
}

void QvDocumentContent::setDocumentOutputTarget(worksheet::model::OutputTarget target)
{
    // The target is stored as its text, which is the form documentOutputTarget hands back.
    setMetaData(QLatin1String(DOCUMENT_OUTPUT_TARGET_KEY), QString::fromLatin1(documentOutputTargetCStr(target)));
}

QvTemplateContent::QvTemplateContent(const QString& name, std::shared_ptr<content::IVariableData<CMorvikDoc*>> data,
                                     std::shared_ptr<content::IVariableData<QImage>> preview)
    : QvDocumentContent(name, std::move(data), std::move(preview), JXV_TEMPLATE_CONTENT_TYPE)
{
}

QStringList QvTemplateContent::categories() const
{
    return getMetaDataValue(QLatin1String(TEMPLATE_CATEGORIES_KEY)).toStringList();
}

void QvTemplateContent::setCategories(const QStringList& categories)
{
    // Stored as a string list under the key that categories() reads, replacing the list as a
    // whole.
    setMetaData(QLatin1String(TEMPLATE_CATEGORIES_KEY), categories);
}

} // namespace JXV::trovia
