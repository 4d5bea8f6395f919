#include <Tessel/impl/FormattedText.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace JXV::worksheet::model {

const std::string FormattedText::s_objectTypeID = "FormattedText";

static const serialization::SerializationFactoryRegistrator<FormattedText>
    FormattedTextSerializationFactoryRegistrator;

namespace {

// Stores value when it differs and emits the signal; a NaN differs from everything.
template <class T>
void setAndSignal(T& field, const T& value, Signals::Signal<>& signal)
{
    if (field == value)
        return;
    field = value;
    signal.emit();
}

constexpr std::string_view kStyleOpening = " style=\"";
constexpr std::string_view kFullLineHeight = " line-height:100%;";

std::vector<std::size_t> occurrences(const std::string& text, std::string_view what)
{
    std::vector<std::size_t> found;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        found.push_back(at);
    return found;
}

// For every position, the first position at or after it that holds c (text.size() when none).
std::vector<std::size_t> nextOf(const std::string& text, char c)
{
    std::vector<std::size_t> next(text.size() + 1, text.size());
    for (std::size_t i = text.size(); i-- > 0;)
        next[i] = text[i] == c ? i : next[i + 1];
    return next;
}

// The largest element of sorted that is at most limit and at least lowest.
std::optional<std::size_t> lastInRange(const std::vector<std::size_t>& sorted, std::size_t lowest, std::size_t limit)
{
    if (limit < lowest)
        return std::nullopt;
    auto it = std::upper_bound(sorted.begin(), sorted.end(), limit);
    if (it == sorted.begin())
        return std::nullopt;
    --it;
    if (*it < lowest)
        return std::nullopt;
    return *it;
}

} // namespace

// The pattern reads: '<', one or more non-'>' (A), the style opening at a, non-quotes (B), the
// declaration at b, non-quotes (C), the closing quote c, non-'>' (D) and the closing '>' d. B and C
// hold no quote, so c is the first quote after the opening, and d the first '>' after c: a decides
// where the match ends, later openings ending no earlier. The POSIX matcher takes the leftmost '<'
// with a match, the longest match from it (the last usable opening in the tag) and, trying longer
// repetitions first, the last declaration before the closing quote.
std::string FormattedText::withoutFullLineHeight(const std::string& text)
{
    const std::size_t n = text.size();
    const std::vector<std::size_t> nextGreater = nextOf(text, '>');
    const std::vector<std::size_t> nextQuote = nextOf(text, '"');
    const std::vector<std::size_t> declarations = occurrences(text, kFullLineHeight);
    if (declarations.empty())
        return text;

    // The openings that can close a match, with the declaration each would remove.
    std::vector<std::size_t> openings;
    std::vector<std::size_t> removals;
    for (const std::size_t a : occurrences(text, kStyleOpening)) {
        const std::size_t valueStart = a + kStyleOpening.size();
        const std::size_t quote = nextQuote[valueStart];
        if (quote >= n || nextGreater[quote + 1] >= n || quote < valueStart + kFullLineHeight.size())
            continue;
        if (const auto b = lastInRange(declarations, valueStart, quote - kFullLineHeight.size())) {
            openings.push_back(a);
            removals.push_back(*b);
        }
    }

    std::string result;
    result.reserve(n);
    std::size_t copied = 0;
    std::size_t position = 0;
    while (position < n) {
        const std::size_t tag = text.find('<', position);
        if (tag == std::string::npos)
            break;
        // A may not cross a '>', nor may the opening itself.
        const std::size_t greater = nextGreater[tag + 1];
        std::optional<std::size_t> chosen;
        if (greater >= tag + 2 + kStyleOpening.size())
            chosen = lastInRange(openings, tag + 2, greater - kStyleOpening.size());
        if (!chosen) {
            position = tag + 1;
            continue;
        }
        const std::size_t index =
            static_cast<std::size_t>(std::lower_bound(openings.begin(), openings.end(), *chosen) - openings.begin());
        const std::size_t b = removals[index];
        const std::size_t quote = nextQuote[*chosen + kStyleOpening.size()];
        const std::size_t end = nextGreater[quote + 1] + 1;
        result.append(text, copied, b - copied);
        copied = b + kFullLineHeight.size();
        position = end;
    }
    result.append(text, copied, std::string::npos);
    return result;
}

FormattedText::FormattedText() = default;

FormattedText::FormattedText(const FormattedText& other)
    : ISerializationObject(other),
      IFormattedText(other),
      AbstractSerializationPropContainer(other),
      m_text(other.m_text),
      m_defaultFont(other.m_defaultFont),
      m_alignment(other.m_alignment),
      m_lineSpacing(other.m_lineSpacing),
      m_showSyllableBows(other.m_showSyllableBows),
      m_showSyllableVowels(other.m_showSyllableVowels)
{
}

FormattedText::~FormattedText() = default;

const std::string& FormattedText::objectTypeID() const
{
    return s_objectTypeID;
}

std::shared_ptr<IFormattedText> FormattedText::clone() const
{
    return std::make_shared<FormattedText>(*this);
}

bool FormattedText::operator==(const serialization::ISerializationObject& other) const
{
    const auto* text = dynamic_cast<const FormattedText*>(&other);
    if (!text)
        return false;
    const std::vector<std::string> differing = differingProperties(*text, false);
    if (differing.empty())
        return true;
    if (differing.size() != 1 || differing.front() != "text")
        return false;
    return withoutFullLineHeight(m_text) == withoutFullLineHeight(text->m_text);
}

bool FormattedText::operator!=(const serialization::ISerializationObject& other) const
{
    return !(*this == other);
}

const std::string& FormattedText::text() const
{
    return m_text;
}

void FormattedText::setText(const std::string& text)
{
    setAndSignal(m_text, text, *m_textChangedSignal);
}

Signals::Signal<>& FormattedText::textChangedSignal()
{
    return *m_textChangedSignal;
}

const Font& FormattedText::defaultFont() const
{
    return m_defaultFont;
}

void FormattedText::setDefaultFont(const Font& font)
{
    if (!m_defaultFont.differingProperties(font, true).empty()) {
        m_defaultFont = font;
        m_defaultFontChangedSignal->emit();
    }
}

Signals::Signal<>& FormattedText::defaultFontChangedSignal()
{
    return *m_defaultFontChangedSignal;
}

VerticalAlignment FormattedText::verticalTextAlignment() const
{
    return m_alignment;
}

void FormattedText::setVerticalTextAlignment(VerticalAlignment alignment)
{
    setAndSignal(m_alignment, alignment, *m_alignmentChangedSignal);
}

Signals::Signal<>& FormattedText::verticalTextAlignmentChangedSignal()
{
    return *m_alignmentChangedSignal;
}

std::optional<float> FormattedText::lineSpacing() const
{
    return m_lineSpacing;
}

void FormattedText::setLineSpacing(std::optional<float> spacing)
{
    setAndSignal(m_lineSpacing, spacing, *m_lineSpacingChangedSignal);
}

Signals::Signal<>& FormattedText::lineSpacingChangedSignal()
{
    return *m_lineSpacingChangedSignal;
}

bool FormattedText::showSyllableBows() const
{
    return m_showSyllableBows;
}

void FormattedText::setShowSyllableBows(bool show)
{
    setAndSignal(m_showSyllableBows, show, *m_bowsChangedSignal);
}

Signals::Signal<>& FormattedText::showSyllableBowsChangedSignal()
{
    return *m_bowsChangedSignal;
}

bool FormattedText::showSyllableVowels() const
{
    return m_showSyllableVowels;
}

void FormattedText::setShowSyllableVowels(bool show)
{
    setAndSignal(m_showSyllableVowels, show, *m_vowelsChangedSignal);
}

Signals::Signal<>& FormattedText::showSyllableVowelsChangedSignal()
{
    return *m_vowelsChangedSignal;
}

} // namespace JXV::worksheet::model
