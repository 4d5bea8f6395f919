#include <Tessel/impl/FormattedText.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace JXV::worksheet::model {

const std::string FormattedText::s_objectTypeID = "FormattedText";

static const serialization::SerializationFactoryRegistrator<FormattedText>
    FormattedTextSerializationFactoryRegistrator;

namespace {

// Stores value when it differs and emits the signal; a NaN differs from everything.
template <class T>
void setAndSignal(T& field, const T& value, Signals::LazySignal<>& signal)
{
    if (field == value)
        return;
    field = value;
    signal.emit();
}

constexpr std::string_view kStyleOpening = " style=\"";
constexpr std::string_view kFullLineHeight = " line-height:100%;";
constexpr std::size_t kNone = std::string_view::npos;

// The next occurrence of a needle at or after a position, among those that start before a limit.
// The matcher asks each finder for rising positions, so an answer still ahead is kept, and so is
// how far the text is known to hold none; with a limit a finder reads no further than it, so one
// whose needle is rare does not run ahead through the whole text. Every finder reads the text
// about once. A needle is looked for by one of its characters that markup seldom holds (the
// anchor), so the spaces that start the needles, frequent in any text, do not each cost a
// comparison.
class ForwardFinder
{
public:
    ForwardFinder(std::string_view text, std::string_view needle, std::size_t anchor = 0)
        : m_text(text), m_needle(needle), m_anchor(anchor)
    {
    }

    std::size_t from(std::size_t position, std::size_t limit = kNone)
    {
        if (position < m_asked || (m_found != kNone && m_found < position)) {
            m_found = kNone;
            m_clearUpTo = position;
        } else if (m_found == kNone) {
            m_clearUpTo = std::max(m_clearUpTo, position);
        }
        m_asked = position;
        if (m_found == kNone && m_clearUpTo < limit) {
            m_found = find(m_clearUpTo, limit);
            m_clearUpTo = limit;
        }
        return m_found < limit ? m_found : kNone;
    }

private:
    // The first occurrence that starts in [position, limit).
    std::size_t find(std::size_t position, std::size_t limit) const
    {
        if (m_text.size() < m_needle.size())
            return kNone;
        const std::size_t lastStart = std::min(m_text.size() - m_needle.size(), limit - 1);
        if (limit == 0 || position > lastStart)
            return kNone;
        const char anchor = m_needle[m_anchor];
        for (std::size_t at = position + m_anchor; at <= lastStart + m_anchor;) {
            const void* hit = std::memchr(m_text.data() + at, anchor, lastStart + m_anchor + 1 - at);
            if (hit == nullptr)
                return kNone;
            const std::size_t start = static_cast<const char*>(hit) - m_text.data() - m_anchor;
            if (std::memcmp(m_text.data() + start, m_needle.data(), m_needle.size()) == 0)
                return start;
            at = start + m_anchor + 1;
        }
        return kNone;
    }

    std::string_view m_text;
    std::string_view m_needle;
    std::size_t m_anchor;
    std::size_t m_asked = kNone;
    std::size_t m_found = kNone;
    // With no occurrence found, none starts in [m_asked, m_clearUpTo).
    std::size_t m_clearUpTo = 0;
};

// The declarations the pattern
//   (<[^>]+ style="[^"]*) line-height:100%;([^"]*"[^>]*>)
// removes, one per match, in the order of the matches. A match reads: '<', one or more non-'>'
// (A), the style opening, non-quotes, the declaration, non-quotes, the closing quote (so the first
// quote after the opening), non-'>' and the first '>' after that quote. A ends before the first '>'
// after the '<', so the openings a tag can use lie before that '>'; when none of them serves, no
// '<' before that '>' starts a match either. The POSIX matcher takes the leftmost '<' with a
// match, the longest match from it (the last usable opening before the '>') and, trying longer
// repetitions first, the last declaration before the closing quote.
class FullLineHeightMatches
{
public:
    explicit FullLineHeightMatches(std::string_view text) : m_text(text), m_lastGreater(text.rfind('>')) {}

    // The position of the declaration the next match removes; the text's size when none is left.
    std::size_t next()
    {
        while (m_position < m_text.size()) {
            const std::size_t tag = m_tags.from(m_position);
            const std::size_t greater = tag == kNone ? kNone : m_greaters.from(tag + 1);
            if (greater == kNone)
                break;
            if (const auto match = lastUsableOpening(tag, greater)) {
                m_position = m_greaters.from(match->quote + 1) + 1;
                return match->declaration;
            }
            m_position = greater + 1;
        }
        m_position = m_text.size();
        return m_text.size();
    }

private:
    struct Match
    {
        std::size_t declaration;
        std::size_t quote;
    };

    std::optional<Match> lastUsableOpening(std::size_t tag, std::size_t greater)
    {
        std::optional<Match> usable;
        for (std::size_t a = m_openings.from(tag + 2, greater); a != kNone; a = m_openings.from(a + 1, greater)) {
            const std::size_t valueStart = a + kStyleOpening.size();
            const std::size_t quote = m_quotes.from(valueStart);
            // A later opening has a later closing quote, with no '>' after it either.
            if (quote == kNone || quote > m_lastGreater)
                break;
            if (const auto declaration = lastDeclaration(valueStart, quote))
                usable = Match{*declaration, quote};
        }
        return usable;
    }

    // The last declaration that starts at or after begin and ends at or before end.
    std::optional<std::size_t> lastDeclaration(std::size_t begin, std::size_t end)
    {
        std::optional<std::size_t> last;
        const std::size_t limit = end + 1 >= kFullLineHeight.size() ? end + 1 - kFullLineHeight.size() : 0;
        for (std::size_t at = m_declarations.from(begin, limit); at != kNone; at = m_declarations.from(at + 1, limit))
            last = at;
        return last;
    }

    std::string_view m_text;
    std::size_t m_lastGreater;
    std::size_t m_position = 0;
    ForwardFinder m_tags{m_text, "<"};
    ForwardFinder m_greaters{m_text, ">"};
    ForwardFinder m_quotes{m_text, "\""};
    ForwardFinder m_openings{m_text, kStyleOpening, kStyleOpening.find('=')};
    ForwardFinder m_declarations{m_text, kFullLineHeight, kFullLineHeight.find('%')};
};

// The text as the rewrite leaves it, read span by span without building it.
class KeptText
{
public:
    explicit KeptText(std::string_view text) : m_text(text), m_matches(text), m_removed(m_matches.next())
    {
        skipRemoved();
    }

    bool atEnd() const { return m_position == m_text.size(); }

    // The kept characters from the read position up to the next removed declaration.
    std::string_view span() const { return m_text.substr(m_position, m_removed - m_position); }

    void consume(std::size_t count)
    {
        m_position += count;
        skipRemoved();
    }

private:
    void skipRemoved()
    {
        while (m_position == m_removed && m_removed < m_text.size()) {
            m_position += kFullLineHeight.size();
            m_removed = m_matches.next();
        }
    }

    std::string_view m_text;
    FullLineHeightMatches m_matches;
    std::size_t m_removed;
    std::size_t m_position = 0;
};

// Whether two texts read the same once each has lost the declarations the rewrite removes.
bool equalWithoutFullLineHeight(std::string_view first, std::string_view second)
{
    KeptText a(first);
    KeptText b(second);
    while (!a.atEnd() && !b.atEnd()) {
        const std::size_t count = std::min(a.span().size(), b.span().size());
        if (a.span().substr(0, count) != b.span().substr(0, count))
            return false;
        a.consume(count);
        b.consume(count);
    }
    return a.atEnd() && b.atEnd();
}

} // namespace

std::string FormattedText::withoutFullLineHeight(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (KeptText kept(text); !kept.atEnd(); kept.consume(kept.span().size()))
        result += kept.span();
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
    // The text is compared in place and last: the property comparison would copy it first.
    for (const serialization::ISerializationProperty* property : serializationProperties()) {
        if (property == &m_textProperty)
            continue;
        const serialization::ISerializationProperty* counterpart = text->findProperty(property->name());
        if (!counterpart || !property->equals(counterpart))
            return false;
    }
    return m_text == text->m_text || equalWithoutFullLineHeight(m_text, text->m_text);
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
    if (m_text == text)
        return;
    m_text = text;
    if (m_textChangedSignal)
        m_textChangedSignal->emit();
    else if (m_textListener)
        m_textListener->formattedTextChanged();
}

Signals::Signal<>& FormattedText::textChangedSignal()
{
    if (!m_textChangedSignal) {
        m_textChangedSignal = std::make_shared<Signals::Signal<>>();
        m_textListenerConnection = m_textChangedSignal->connect([this] {
            if (m_textListener)
                m_textListener->formattedTextChanged();
        });
    }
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
        m_defaultFontChangedSignal.emit();
    }
}

Signals::Signal<>& FormattedText::defaultFontChangedSignal()
{
    return m_defaultFontChangedSignal.get();
}

VerticalAlignment FormattedText::verticalTextAlignment() const
{
    return m_alignment;
}

void FormattedText::setVerticalTextAlignment(VerticalAlignment alignment)
{
    setAndSignal(m_alignment, alignment, m_alignmentChangedSignal);
}

Signals::Signal<>& FormattedText::verticalTextAlignmentChangedSignal()
{
    return m_alignmentChangedSignal.get();
}

std::optional<float> FormattedText::lineSpacing() const
{
    return m_lineSpacing;
}

void FormattedText::setLineSpacing(std::optional<float> spacing)
{
    setAndSignal(m_lineSpacing, spacing, m_lineSpacingChangedSignal);
}

Signals::Signal<>& FormattedText::lineSpacingChangedSignal()
{
    return m_lineSpacingChangedSignal.get();
}

bool FormattedText::showSyllableBows() const
{
    return m_showSyllableBows;
}

void FormattedText::setShowSyllableBows(bool show)
{
    setAndSignal(m_showSyllableBows, show, m_bowsChangedSignal);
}

Signals::Signal<>& FormattedText::showSyllableBowsChangedSignal()
{
    return m_bowsChangedSignal.get();
}

bool FormattedText::showSyllableVowels() const
{
    return m_showSyllableVowels;
}

void FormattedText::setShowSyllableVowels(bool show)
{
    setAndSignal(m_showSyllableVowels, show, m_vowelsChangedSignal);
}

Signals::Signal<>& FormattedText::showSyllableVowelsChangedSignal()
{
    return m_vowelsChangedSignal.get();
}

} // namespace JXV::worksheet::model
