/*
 * Implements the word problem node, which combines a problem, the settings for it and the item's
 * own layout values. The layout setters emit the item's changed signal directly, while edits to
 * the problem or the settings reach that signal through two forwarding connections made in the
 * constructor. Because those connections hang on the two held objects, new content is copied or
 * read into them instead of replacing them. The section map has its own reader, which is stricter
 * about its input than the general one.
 */
#include <Tessel/impl/WordProblemItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/NodeProperties.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>
#include <Serialization/JsonValue.h>

namespace JXV::worksheet::model {

WordProblemItem::WordProblemItem()
    : BaseItem(ManualModeAndResultGenerator)
{
    // The member initializers have already created both held objects when the body runs, so
    // connectSignals() can dereference them.
    connectSignals();
}

WordProblemItem::~WordProblemItem()
{
    // Cut before any member is destroyed. A caller may still hold the object from generatedData()
    // or exerciseConfig() and change it later, and a live connection would then forward that
    // change to an item that no longer exists. The connections are also declared ahead of the held
    // objects, so left to themselves they would be destroyed after them.
    m_dataConnection.disconnect();
    m_configConnection.disconnect();
}

const QString& WordProblemItem::type() const
{
    return IWordProblemItem::NODE_TYPE_ID;
}

bool WordProblemItem::hasSolutions() const
{
    // Both conditions are needed: a problem with the hidden value "7" still gives false while the
    // generator is inactive.
    return isResultGeneratorActive() && !m_generatedData->allHiddenValues().isEmpty();
}

QList<QString> WordProblemItem::solutions() const
{
    // Values left in the problem from an earlier run are not handed out once the generator is
    // inactive; the caller gets an empty list.
    if (!isResultGeneratorActive())
        return {};
    return m_generatedData->finalSolutionValues();
}

std::shared_ptr<IWordProblemExerciseData> WordProblemItem::generatedData() const
{
    // Hands out the held object itself, not a copy, so a change made through this pointer changes
    // the item and is relayed as its own change.
    return m_generatedData;
}

WordProblemItem::SectionMap WordProblemItem::sectionVisibilityState() const
{
    return m_sectionVisibilityState;
}

void WordProblemItem::setSectionVisibilityState(const SectionMap& state)
{
    setAndNotify(m_sectionVisibilityState, state, changedSignal());
}

bool WordProblemItem::imagePlaceholderVisible() const
{
    return m_imagePlaceholderVisible;
}

void WordProblemItem::setImagePlaceholderVisible(bool visible)
{
    setAndNotify(m_imagePlaceholderVisible, visible, changedSignal());
}

int WordProblemItem::imagePlaceholderHeight() const
{
    return m_imagePlaceholderHeight;
}

void WordProblemItem::setImagePlaceholderHeight(int height)
{
    setAndNotify(m_imagePlaceholderHeight, height, changedSignal());
}

WordProblem::Language WordProblemItem::labelLanguage() const
{
    return m_labelLanguage;
}

void WordProblemItem::setLabelLanguage(WordProblem::Language language)
{
    setAndNotify(m_labelLanguage, language, changedSignal());
}

int WordProblemItem::numCalculationLines() const
{
    return m_numCalculationLines;
}

void WordProblemItem::setNumCalculationLines(int count)
{
    // Stored independently of the problem's text: nothing here updates it when the calculation
    // gains or loses lines.
    setAndNotify(m_numCalculationLines, count, changedSignal());
}

bool WordProblemItem::showImagePlaceholderFrame() const
{
    return m_showImagePlaceholderFrame;
}

void WordProblemItem::setShowImagePlaceholderFrame(bool show)
{
    setAndNotify(m_showImagePlaceholderFrame, show, changedSignal());
}

bool WordProblemItem::manualGridSizeMode() const
{
    return m_manualGridSizeMode;
}

void WordProblemItem::setManualGridSizeMode(bool manual)
{
    setAndNotify(m_manualGridSizeMode, manual, changedSignal());
}

int WordProblemItem::manualCalculationCellWidth() const
{
    return m_manualCalculationCellWidth;
}

void WordProblemItem::setManualCalculationCellWidth(int width)
{
    setAndNotify(m_manualCalculationCellWidth, width, changedSignal());
}

int WordProblemItem::manualCalculationCellHeight() const
{
    return m_manualCalculationCellHeight;
}

void WordProblemItem::setManualCalculationCellHeight(int height)
{
    setAndNotify(m_manualCalculationCellHeight, height, changedSignal());
}

std::shared_ptr<IWordProblemExerciseConfig> WordProblemItem::exerciseConfig() const
{
    return m_exerciseConfig;
}

void WordProblemItem::setGeneratedData(const std::shared_ptr<IWordProblemExerciseData>& data)
{
    // Taking over the pointer would leave m_dataConnection attached to the old object, and changes
    // to the new one would go unnoticed. Copying keeps the connection useful and sends at most one
    // change, since the assignment delays its signal.
    if (data && data != m_generatedData)
        *m_generatedData = *data;
}

void WordProblemItem::setExerciseConfig(const std::shared_ptr<IWordProblemExerciseConfig>& config)
{
    // The caller's object stays separate after the copy: changing config later has no effect on
    // this item.
    if (config && config != m_exerciseConfig)
        *m_exerciseConfig = *config;
}

void WordProblemItem::connectSignals()
{
    // Assigning to a scoped connection first drops the one it held, so calling this again replaces
    // the relays and does not double them.
    m_dataConnection = forwardChanges(m_generatedData->changedSignal(), *this);
    m_configConnection = forwardChanges(m_exerciseConfig->changedSignal(), *this);
}

bool WordProblemItem::equals(const WordProblemItem& other) const
{
    return nodeProperties::equal(*this, other);
}

bool WordProblemItem::readGeneratedDataInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                               serialization::DeSerializer& reader)
{
    // The member is declared as the interface, but reading in place belongs to the concrete class.
    // If the cast fails, held is null, the && below stops before dereferencing it, and false
    // reports that nothing was read in place.
    auto* held = dynamic_cast<WordProblemExerciseData*>(m_generatedData.get());
    return held && serialization::readInPlace(reader, typeid(IWordProblemExerciseData), path, json, *held);
}

bool WordProblemItem::readExerciseConfigInPlace(const serialization::JsonPointer& path,
                                                const serialization::Json& json, serialization::DeSerializer& reader)
{
    // The values change inside the same settings object, so pointers handed out by
    // exerciseConfig() and the connection made in connectSignals() both remain valid.
    auto* held = dynamic_cast<WordProblemExerciseConfig*>(m_exerciseConfig.get());
    return held && serialization::readInPlace(reader, typeid(IWordProblemExerciseConfig), path, json, *held);
}

WordProblemItem::SectionMapProperty::SectionMapProperty(serialization::AbstractSerializationPropContainer* owner,
                                                        std::string_view name, SectionMap& field)
    : FieldProperty<SectionMap>(owner, name, field)
{
}

void WordProblemItem::SectionMapProperty::fromJson(const serialization::JsonPointer& path,
                                                   const serialization::Json& json,
                                                   serialization::DeSerializer* deserializer)
{
    const serialization::Json* member = serialization::detail::findMember(json, name(), deserializer);
    // A missing key leaves the map as it is. This differs from the problem and the settings, where
    // a key missing inside their json falls back to the value of a new object.
    if (!member)
        return;
    // The generic map reading would take null for an empty map.
    if (!member->is_array())
        serialization::throwTypeError(*member, "array");
    // Extends the container's path by the property name, so that reading knows where the member
    // sits. The map is parsed completely before it is set, which is why a bad pair cannot leave it
    // half filled.
    const serialization::JsonPath owner(path);
    const serialization::JsonPath at(owner, name());
    set(serialization::detail::readValue<SectionMap>(*member, at, deserializer));
}

} // namespace JXV::worksheet::model
