/*
 * Builds the library's two objects when the registry asks for them by id. Both factories get their
 * files from the registered path factory, but differ in when they read: the dictionary model
 * receives paths only, while the topic database is loaded before it is handed over. Another id or
 * a null registry adds nothing.
 */
#include <Wordling/impl/DeferredWordDictionaryModel.h>
#include <Wordling/impl/WordsByTopicDB.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/IObjectRegistry.h>

namespace {

using namespace JXV;
using namespace JXV::Wordling;

// The host's dictionaries, in the order the model lists them, read when the first word is asked for.
std::shared_ptr<IRegisteredObject> createDictionaryModel(const FileSystem::IPathFactory& paths)
{
    // The ids must agree with IWordDictionaryModel::dictionaryOfLanguage, which selects "base_de"
    // for "de" and "base_en" for "en". The words of "base_nrw" are therefore reached only by other
    // codes, which select all three. Changing the order of the rows changes the word indexes.
    static const std::pair<const char*, const char*> dictionaries[] = {
        {"WordDictionary_base_de.txt", "base_de"},
        {"WordDictionary_base_nrw.txt", "base_nrw"},
        {"WordDictionary_base_en.txt", "base_en"},
    };
    const auto folder = paths.createPath(QStringLiteral(":/Dictionaries/Dictionaries"));
    std::vector<DeferredWordDictionaryModel::Dictionary> files;
    for (const auto& [fileName, id] : dictionaries)
        files.emplace_back(folder->child(QString::fromLatin1(fileName)), id);
    // Nothing has been read so far; the paths wait in the model until its first query.
    return std::make_shared<DeferredWordDictionaryModel>(std::move(files));
}

std::shared_ptr<IRegisteredObject> createWordsByTopicDB(const FileSystem::IPathFactory& paths)
{
    auto applicationFile =
        paths.createPath(QStringLiteral(":/WordSearchPuzzle/WordSearchPuzzle/wordsearchpuzzle_wordlist_global.json"));
    auto userFile = paths.createPath(QStringLiteral("$(UserData)"))->child(QStringLiteral("WordSearchPuzzleUserDatabase.json"));
    auto database = std::make_shared<WordsByTopicDB>(std::move(applicationFile), std::move(userFile));
    // The constructor only keeps the two paths, so without this call the database would be served
    // empty. A failed load only warns, and the object is registered all the same.
    database->reload();
    return database;
}

} // namespace

// Serves "WORD_DICTIONARY_MODEL" (its dictionaries read on first use) and "WORDS_BY_TOPIC_DB" (filled from
// its files at once).
JXV_REGISTER_OBJECT_ENTRY
{
    const bool dictionaries = id == IWordDictionaryModel::ID;
    if ((!dictionaries && id != IWordsByTopicDB::ID) || !registry)
        return;
    const auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    registry->addRegisteredObject(id, dictionaries ? createDictionaryModel(*paths) : createWordsByTopicDB(*paths));
}
