#include <Tessel/SpellChecker.h>
#include <Tessel/impl/UniStringText.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

#include <algorithm>

namespace JXV::worksheet::model {

// No type of its own: a spell checker is found by its run-time type name only.
static const serialization::SerializationFactoryRegistrator<SpellChecker> SpellCheckerSerializationFactoryRegistrator;

namespace {

// Full root-locale upper-casing, where a sharp s becomes two capital letters: the forms a spell
// check meets in upper-case text. (The string type's own upper-casing keeps one capital sharp s.)
UniString upperCased(const UniString& word)
{
    return toUniString(toQString(word).toUpper());
}

// The first symbol (a whole grapheme cluster) upper-cased, the rest unchanged.
UniString capitalised(const UniString& word)
{
    if (word.isEmpty())
        return word;
    return upperCased(word.left(1)) + word.right(word.symbolCount() - 1);
}

} // namespace

SpellChecker::SpellChecker() = default;

SpellChecker::~SpellChecker() = default;

bool SpellChecker::isOnIgnoreList(const UniString& word) const
{
    return std::find(m_ignoreList.begin(), m_ignoreList.end(), word) != m_ignoreList.end();
}

void SpellChecker::addToIgnoreList(const UniString& word)
{
    if (isOnIgnoreList(word))
        return;
    m_ignoreList.push_back(word);
    if (word.isLower()) {
        m_ignoreList.push_back(upperCased(word));
        m_ignoreList.push_back(capitalised(word));
    }
    changedSignal().emit();
}

void SpellChecker::addToIgnoreList(const std::vector<UniString>& words)
{
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    for (const UniString& word : words)
        addToIgnoreList(word);
}

void SpellChecker::removeFromIgnoreList(const UniString& word)
{
    // A copy: word may be an entry of the list itself.
    const UniString removed = word;
    const auto erased = std::erase_if(m_ignoreList, [&](const UniString& entry) {
        return entry.compare(removed, false) == 0;
    });
    if (erased > 0)
        changedSignal().emit();
}

} // namespace JXV::worksheet::model
