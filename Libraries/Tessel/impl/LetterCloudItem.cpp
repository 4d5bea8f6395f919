/*
 * Implements the letter cloud item's accessors over plain fields. The setters pass the field, the
 * new value and changedSignal() to setAndNotify, except setTextInput, which compares and emits
 * itself. Texts are held as UniString and converted here, so the string getters build new Qt
 * objects on every call.
 */
#include <Tessel/impl/LetterCloudItem.h>

#include <Tessel/ToQStringList.h>
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/UniStringList.h>

#include <Lexica/ToUniString.h>

namespace JXV::worksheet::model {

// The font base receives this while the item is still being built: BaseItem is complete by then,
// but the fields declared in this class are not yet initialised.
LetterCloudItem::LetterCloudItem()
    : BaseItem(ResultGeneratorOnly),
      OwnedFontItem(this)
{
}

LetterCloudItem::~LetterCloudItem() = default;

const QString& LetterCloudItem::type() const
{
    return ILetterCloudItem::NODE_TYPE_ID;
}

content::ColorVariant LetterCloudItem::colorVariant() const
{
    return m_colorVariant;
}

void LetterCloudItem::setColorVariant(content::ColorVariant variant)
{
    setAndNotify(m_colorVariant, variant, changedSignal());
}

ILetterCloudItem::DisplayStyle LetterCloudItem::displayStyle() const
{
    return m_displayStyle;
}

void LetterCloudItem::setDisplayStyle(DisplayStyle style)
{
    setAndNotify(m_displayStyle, style, changedSignal());
}

bool LetterCloudItem::drawBoxFrame() const
{
    return m_drawBoxFrame;
}

void LetterCloudItem::setDrawBoxFrame(bool value)
{
    setAndNotify(m_drawBoxFrame, value, changedSignal());
}

bool LetterCloudItem::highlightFirstLetter() const
{
    return m_highlightFirstLetter;
}

void LetterCloudItem::setHighlightFirstLetter(bool value)
{
    setAndNotify(m_highlightFirstLetter, value, changedSignal());
}

QStringList LetterCloudItem::resultList() const
{
    return toQStringList(m_resultList);
}

void LetterCloudItem::setResultList(const QStringList& results)
{
    setAndNotify(m_resultList, toUniStringList(results), changedSignal());
}

QString LetterCloudItem::textInput() const
{
    return QString::fromStdString(m_textInput.toUtf8StdString());
}

// Compared as Qt text, not as Unicode strings: another form of an equal text is a change.
void LetterCloudItem::setTextInput(const QString& text)
{
    // If the stored text reads back as a single U+00E9, setting "e" followed by U+0301 passes this
    // test, since the two differ as UTF-16.
    if (textInput() == text)
        return;
    m_textInput = toUniString(text);
    // Emitted after the assignment, so a listener that calls textInput() gets the new text.
    changedSignal().emit();
}

bool LetterCloudItem::firstLetterFirst() const
{
    return m_firstLetterFirst;
}

void LetterCloudItem::setFirstLetterFirst(bool value)
{
    setAndNotify(m_firstLetterFirst, value, changedSignal());
}

int LetterCloudItem::pointDistributionSeed() const
{
    return m_pointDistributionSeed;
}

void LetterCloudItem::setPointDistributionSeed(int seed)
{
    setAndNotify(m_pointDistributionSeed, seed, changedSignal());
}

QStringList LetterCloudItem::allExerciseValues() const
{
    return toQStringList(m_allExerciseValues);
}

void LetterCloudItem::setAllExerciseValues(const QStringList& values)
{
    setAndNotify(m_allExerciseValues, toUniStringList(values), changedSignal());
}

// Both base comparisons must hold; the property comparison is skipped once the node comparison
// fails.
bool LetterCloudItem::equals(const AbstractNode& other) const
{
    return AbstractNode::equals(other) && AbstractSerializationPropContainer::operator==(other);
}

} // namespace JXV::worksheet::model
