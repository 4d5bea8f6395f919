// IWordsByTopicDB, titled word lists per language: the application's and the teacher's own (header-only).
#pragma once

// Header-only: the word search configuration uses the database without linking Wordling.

#include <Wordling/WordListByTopic.h>

#include <Core/IRegisteredObject.h>

#include <Lexica/UniString.h>

#include <QList>

#include <vector>

namespace JXV::Wordling {

// Titled word lists per language: the application's lists and the teacher's own.
// A list matches a language code when its own code is empty or equal to it.
class IWordsByTopicDB : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "WORDS_BY_TOPIC_DB";

    ~IWordsByTopicDB() override = default;

    // Reads both files again; unsaved changes are dropped.
    virtual void reload() = 0;
    // Writes the teacher's lists; false when they could not be written.
    virtual bool save() const = 0;
    // Titles of the matching lists, the teacher's lists first.
    virtual std::vector<UniString> allTopicTitles(const LanguageCode& code) const = 0;
    // Case-sensitive title comparison.
    virtual bool topicTitlesContain(const UniString& title, const LanguageCode& code) const = 0;
    // The words of the first matching list with that title, compared without case; empty when none.
    virtual std::vector<UniString> wordsForTopic(const UniString& title, const LanguageCode& code) const = 0;
    virtual QList<WordListByTopic> allLists(const LanguageCode& code) const = 0;
    // Replaces the teacher's lists whose code equals code exactly (an empty code only matches
    // empty codes here) by those of lists with that code; nothing is written until save().
    virtual void replaceUserDefinedLists(const QList<WordListByTopic>& lists, const LanguageCode& code) = 0;
};

} // namespace JXV::Wordling
