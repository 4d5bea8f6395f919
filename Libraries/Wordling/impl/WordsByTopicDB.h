#pragma once

#include <Wordling/IWordsByTopicDB.h>
#include <Wordling/WordlingExport.h>

#include <Core/FileSystem/IPath.h>

#include <QString>

#include <memory>
#include <set>

namespace JXV::Wordling {

// The word lists of the application's file and of the teacher's file.
//
// The file is one JSON object: {"version": 1, "wordLists": [{"title": "Tiere", "langCode": "de",
// "words": ["Hund", "Katze"], "source": 1}, …]}. "source" is written but never read: the file
// decides where a list belongs.
class JXV_WORDLING_EXPORT WordsByTopicDB : public virtual IWordsByTopicDB, public AbstractRegisteredObject
{
public:
    using DataSource = WordListByTopic::DataSource;

    WordsByTopicDB(std::shared_ptr<FileSystem::IPath> applicationFile, std::shared_ptr<FileSystem::IPath> userFile);
    // Shares the two files only: the copy holds no lists and no object id until its reload().
    WordsByTopicDB(const WordsByTopicDB& other);
    WordsByTopicDB& operator=(const WordsByTopicDB&) = delete;

    void reload() override;
    bool save() const override;
    std::vector<UniString> allTopicTitles(const LanguageCode& code) const override;
    bool topicTitlesContain(const UniString& title, const LanguageCode& code) const override;
    std::vector<UniString> wordsForTopic(const UniString& title, const LanguageCode& code) const override;
    QList<WordListByTopic> allLists(const LanguageCode& code) const override;
    void replaceUserDefinedLists(const QList<WordListByTopic>& lists, const LanguageCode& code) override;

    // Appends the file's readable lists with the given source, unsorted; true when any was added.
    // Unreadable parts are skipped with a warning naming the file and the entry.
    bool loadFromFile(std::shared_ptr<const FileSystem::IPath> file, DataSource source);
    // Writes the lists of that source as the file's whole content; false when that failed.
    // A file that was read with unreadable parts is first copied beside it (name.bad.json).
    bool saveToFile(std::shared_ptr<const FileSystem::IPath> file, DataSource source) const;
    // The teacher's lists first, each group by title.
    void sort();

private:
    bool backUpIfDamaged(const FileSystem::IPath& file) const;

    std::shared_ptr<FileSystem::IPath> m_applicationFile;
    std::shared_ptr<FileSystem::IPath> m_userFile;
    QList<WordListByTopic> m_lists;
    // Files whose last reading skipped something: their bytes are kept before they are overwritten.
    mutable std::set<QString> m_damagedFiles;
};

} // namespace JXV::Wordling
