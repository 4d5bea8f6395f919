// SpellChecker, the words a user told the spell check to accept for one item.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/AbstractSerializationPropContainer.h>

#include <Lexica/UniString.h>

#include <Core/AbstractChangedSignaler.h>

#include <vector>

namespace JXV::worksheet::model {

// The words a user told the spell check to accept for one item, in the order they were added.
// Written without a type, as {"ignoreList": [...]}; all operations scan the list in order.
class JXV_TESSEL_EXPORT SpellChecker : public serialization::AbstractSerializationPropContainer,
                                       public AbstractChangedSignaler
{
public:
    // An empty list.
    SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;
    ~SpellChecker() override;

    const std::vector<UniString>& ignoreList() const { return m_ignoreList; }
    // Whether an entry equals word with case taken into account.
    bool isOnIgnoreList(const UniString& word) const;
    // Appends word unless it is stored already; an all-lower-case word also gets its upper-case and
    // capitalised forms. One change signal when the word was added.
    void addToIgnoreList(const UniString& word);
    // Each word as above, with one change signal at the end when any was added.
    void addToIgnoreList(const std::vector<UniString>& words);
    // Removes every entry equal to word when case is ignored (accents still count); one change
    // signal when any was removed.
    void removeFromIgnoreList(const UniString& word);

private:
    std::vector<UniString> m_ignoreList;
    FieldProperty<std::vector<UniString>> m_ignoreListProperty{this, "ignoreList", m_ignoreList,
                                                               serialization::EmptyList::AsArray};
};

} // namespace JXV::worksheet::model
