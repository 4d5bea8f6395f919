#pragma once

#include <Trovia/TroviaExport.h>

#include <Content/AbstractContentSource.h>
#include <Content/IContentFactory.h>

#include <Core/FileSystem/IPathFactory.h>

#include <QJsonArray>
#include <QStringList>

#include <memory>
#include <vector>

namespace JXV::trovia {

// The pictograms of the outside Metacom application, read in place from its directory-data file when
// the source is initialised: named, tagged and categorised, the drawings of one symbol merged into
// one content with its drawing styles as variants.
class JXV_TROVIA_EXPORT MetacomContentSource : public content::AbstractContentSource
{
public:
    // The outside application's identifier; its directory-data file is "<id>.metacom-directory-data.json".
    static constexpr const char* METACOM_APPLICATION_ID = "de.metacom.symbols";
    static constexpr const char* IGNORE_MARKER = "jxv_metacom_import.ignore";

    MetacomContentSource(const QString& name, std::shared_ptr<FileSystem::IPath> databaseFile,
                         std::shared_ptr<FileSystem::IPathFactory> pathFactory,
                         std::vector<std::shared_ptr<content::IContentFactory>> contentFactories);

    std::shared_ptr<FileSystem::IPath> databaseFilePath() const { return m_databaseFile; }

    // Appends the contents made of the listed files. Texts naming a "$(…)" location, and files outside
    // the storage folder and the collection's picture folder, are skipped.
    void createContent(const QStringList& files, content::ContentList& contents) const;
    // Names, tags and categories from the symbol descriptions, else from the file and folder names.
    void applyMetaData(const QJsonArray& symbols, content::ContentList& contents) const;
    // Merges the coloured, grey ("grau") and outline ("SW") drawings of one symbol into variant contents.
    void mergeVariants(content::ContentList& contents) const;

protected:
    void internalInit() override;

private:
    std::shared_ptr<FileSystem::IPath> m_databaseFile;
    std::weak_ptr<FileSystem::IPathFactory> m_pathFactory;
    std::vector<std::shared_ptr<content::IContentFactory>> m_contentFactories;
    // The collection's picture folder as the directory-data file names it; empty until read.
    QString m_linkedDirectory;
};

} // namespace JXV::trovia
