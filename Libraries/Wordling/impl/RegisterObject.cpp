#include <Wordling/impl/WordDictionaryModel.h>
#include <Wordling/impl/WordsByTopicDB.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/IObjectRegistry.h>

namespace {

using namespace JXV;
using namespace JXV::Wordling;

// The host's dictionaries, in the order the model lists them.
std::shared_ptr<IRegisteredObject> createDictionaryModel(const FileSystem::IPathFactory& paths)
{
    static const std::pair<const char*, const char*> dictionaries[] = {
        {"WordDictionary_base_de.txt", "base_de"},
        {"WordDictionary_base_nrw.txt", "base_nrw"},
        {"WordDictionary_base_en.txt", "base_en"},
    };
    auto model = std::make_shared<WordDictionaryModel>();
    const auto folder = paths.createPath(QStringLiteral(":/Dictionaries/Dictionaries"));
    for (const auto& [fileName, id] : dictionaries)
        model->loadDictionary(folder->child(QString::fromLatin1(fileName)), id);
    return model;
}

std::shared_ptr<IRegisteredObject> createWordsByTopicDB(const FileSystem::IPathFactory& paths)
{
    auto applicationFile =
        paths.createPath(QStringLiteral(":/WordSearchPuzzle/WordSearchPuzzle/wordsearchpuzzle_wordlist_global.json"));
    auto userFile = paths.createPath(QStringLiteral("$(UserData)"))->child(QStringLiteral("WordSearchPuzzleUserDatabase.json"));
    auto database = std::make_shared<WordsByTopicDB>(std::move(applicationFile), std::move(userFile));
    database->reload();
    return database;
}

} // namespace

// Serves "WORD_DICTIONARY_MODEL" and "WORDS_BY_TOPIC_DB", each built and filled from its files at once.
JXV_REGISTER_OBJECT_ENTRY
{
    const bool dictionaries = id == IWordDictionaryModel::ID;
    if ((!dictionaries && id != IWordsByTopicDB::ID) || !registry)
        return;
    const auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
    registry->addRegisteredObject(id, dictionaries ? createDictionaryModel(*paths) : createWordsByTopicDB(*paths));
}
