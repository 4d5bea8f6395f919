#pragma once

#include <Trovia/TroviaExport.h>

#include <Content/AbstractContentSource.h>
#include <Content/AbstractContents.h>
#include <Content/IContentFactory.h>

#include <Core/ILocalization.h>

#include <QDomElement>
#include <QDomNode>
#include <QString>

#include <memory>

namespace JXV::trovia {

// One picture in several drawing styles, switched by style ("DRAWING_STYLE_SWITCH"), with the
// visibility of the picture it stands for.
class DrawingStyleVariantContent : public content::VariantContent
{
public:
    static constexpr const char* SWITCH_ID = "DRAWING_STYLE_SWITCH";
    static constexpr const char* DEFAULT_STYLE = "colored";

    DrawingStyleVariantContent() : VariantContent(SWITCH_ID) {}

    content::ContentVisibility visibility() const { return m_visibility; }
    void setVisibility(content::ContentVisibility visibility) { m_visibility = visibility; }

private:
    content::ContentVisibility m_visibility = content::ContentVisibility::FullyVisible;
};

// Completes the contents found in an asset package's folder from its description files: the fonts'
// display names from "asset.xml"; the pictures' names, keywords, sizes, anchors, order and category,
// and the package's sounds and worksheets, from "category_v2.xml" (else "category.xml"); then joins
// each picture's drawing styles into one variant content. Problems are logged, never thrown.
class JXV_TROVIA_EXPORT TroviaPostProcessor : public content::IContentSourcePostProcessor, public AbstractRegisteredObject
{
public:
    static constexpr const char* ID = "QV_CONTENT_POSTPROCESSOR_ID";

    TroviaPostProcessor(std::weak_ptr<content::IContentFactory> audioFactory,
                        std::weak_ptr<content::IContentFactory> worksheetFactory,
                        std::shared_ptr<ILocalization> localization);

    void processContent(const std::shared_ptr<FileSystem::IPath>& folder, content::ContentList& contents) override;

    void checkAssetXml(const std::shared_ptr<FileSystem::IPath>& file, content::ContentList& contents) const;
    void checkCategoryXml(const std::shared_ptr<FileSystem::IPath>& file, content::ContentList& contents) const;
    void checkCategoryXmlCliparts(const QDomNode& section, const std::shared_ptr<FileSystem::IPath>& file,
                                  const QString& category, const QString& localizedCategory, bool showTransparent,
                                  content::ContentList& contents) const;
    void checkCategoryXmlSounds(const QDomNode& section, const std::shared_ptr<FileSystem::IPath>& folder,
                                const QString& category, const QString& localizedCategory,
                                content::ContentList& contents) const;
    void checkCategoryXmlZadozudevs(const QDomNode& section, const std::shared_ptr<FileSystem::IPath>& folder,
                                    const QString& category, const QString& localizedCategory,
                                    content::ContentList& contents) const;
    void extractCommonContentData(const QDomElement& element, const QString& category,
                                  const std::shared_ptr<content::IContent>& item) const;
    // Replaces each family of same-named pictures (ignoring case) by one variant content keyed by the
    // names of the folders holding them, appended after the kept contents; a lone "colored" picture stays.
    void createDrawingStyleVariants(content::ContentList& contents) const;

private:
    struct CreatedKind;
    class FileNameIndex;
    // The category file's sections applied in document order; true when one of them was "cliparts".
    bool applyCategoryXml(const std::shared_ptr<FileSystem::IPath>& file, content::ContentList& contents,
                          FileNameIndex& index) const;
    void matchCliparts(const QDomNode& section, const std::shared_ptr<FileSystem::IPath>& file, const QString& category,
                       const QString& localizedCategory, bool showTransparent, content::ContentList& contents,
                       FileNameIndex& index) const;
    void groupDrawingStyles(content::ContentList& contents, FileNameIndex& index) const;
    void createContents(const QDomNode& section, const std::shared_ptr<FileSystem::IPath>& folder,
                        const QString& category, const QString& localizedCategory, content::ContentList& contents,
                        const CreatedKind& kind) const;
    QString translated(const QString& context, const QString& text) const;

    std::weak_ptr<content::IContentFactory> m_audioFactory;
    std::weak_ptr<content::IContentFactory> m_worksheetFactory;
    std::shared_ptr<ILocalization> m_localization;
};

} // namespace JXV::trovia
