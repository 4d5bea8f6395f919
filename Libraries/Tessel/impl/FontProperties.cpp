/*
 * Keeps one font record in m_values and offers it through the IFontProperties getters and setters,
 * with the face name held as UTF-8 and converted to and from QString at that boundary. Changes
 * take two routes. The setters go through setAndNotify and changedSignal, and whole-record
 * assignment runs them all under a signal delayer. Reading from JSON instead writes the fields
 * directly through the bound properties, which are silent, so readInPlace compares the old and new
 * values and emits by itself.
 */
#include <Tessel/impl/FontProperties.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

#include <QVariant>

#include <algorithm>
#include <typeinfo>

namespace JXV::worksheet::model {

namespace {

std::string toUtf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A text that QString gives back unchanged.
bool isAscii(const std::string& text)
{
    // The cast matters where char is signed: a byte such as 0xC3 would then be negative and never
    // reach 0x80. An empty text counts as ASCII.
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

const std::string FontProperties::s_objectTypeID = "FontProperties";

static const serialization::SerializationFactoryRegistrator<FontProperties>
    FontPropertiesSerializationFactoryRegistrator;

FontProperties::FontProperties() = default;

// Fills the values before anyone can connect, so no setter and no signal is involved.
FontProperties::FontProperties(std::shared_ptr<IApplicationMemory> memory) : m_values(rememberedValues(memory)) {}

FontProperties::Values FontProperties::rememberedValues(const std::shared_ptr<IApplicationMemory>& memory)
{
    // Starts from the defaults, so without a memory the result is height 14 and "Arial".
    Values values;
    if (!memory)
        return values;
    // The 3 is the memory's hint, not a default: nothing stored gives an invalid value, hence 0.
    const int recentSize = memory->readValue(QStringLiteral("App.TextFormat.RecentlyUsedFontSizes"), 3).toInt();
    // Zero or a negative size keeps the default: a remembered 20 gives height 20, a 0 leaves 14.
    if (recentSize > 0)
        values.height = recentSize;
    // Unlike the size, the name is taken without a check, so an empty stored name replaces the
    // default.
    values.faceName = toUtf8(memory->readString(QStringLiteral("App.TextFormat.FontName"), QStringLiteral("Arial")));
    return values;
}

// The shortcut needs the exact type, since a derived class could override the setters and they
// would be skipped. It also needs an ASCII name: another one may change on its way through
// QString, so equal values do not prove that the setters would change nothing. When it applies, no
// signal is emitted.
void FontProperties::assign(IFontProperties& font, const Values& values)
{
    // Every item made is given the remembered values, which are mostly the ones it holds.
    if (typeid(font) == typeid(FontProperties) && isAscii(values.faceName) &&
        dynamic_cast<const FontProperties&>(font).m_values == values)
        return;
    // Must be a named local that lives past the last setter; a temporary would be gone before the
    // first one runs.
    const auto delayer = Signals::SignalDelayer::create(font.changedSignal());
    font.setHeight(values.height);
    font.setWidth(values.width);
    font.setEscapement(values.escapement);
    font.setOrientation(values.orientation);
    font.setWeight(values.weight);
    font.setItalic(values.italic);
    font.setUnderline(values.underline);
    font.setStrikeOut(values.strikeOut);
    font.setCharSet(values.charSet);
    font.setOutPrecision(values.outPrecision);
    font.setClipPrecision(values.clipPrecision);
    font.setQuality(values.quality);
    font.setPitchAndFamily(values.pitchAndFamily);
    font.setFaceName(QString::fromUtf8(values.faceName.data(), static_cast<int>(values.faceName.size())));
    font.setColor(values.color);
}

FontProperties::~FontProperties() = default;

std::shared_ptr<IFontProperties> FontProperties::defaultFont(const QString& faceName)
{
    // The setters run on a record nobody else has seen yet, so no listener is called. The height
    // stays at 14.
    auto font = std::make_shared<FontProperties>();
    font->setWeight(400);
    font->setQuality(2);
    font->setPitchAndFamily(18);
    font->setFaceName(faceName);
    return font;
}

const std::string& FontProperties::objectTypeID() const
{
    return s_objectTypeID;
}

// Reads other only through the interface, so any implementation can be the source. A new field in
// Values needs a line here and in assign, or it is silently left out of copies.
FontProperties& FontProperties::operator=(const IFontProperties& other)
{
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setHeight(other.height());
    setWidth(other.width());
    setEscapement(other.escapement());
    setOrientation(other.orientation());
    setWeight(other.weight());
    setItalic(other.italic());
    setUnderline(other.underline());
    setStrikeOut(other.strikeOut());
    setCharSet(other.charSet());
    setOutPrecision(other.outPrecision());
    setClipPrecision(other.clipPrecision());
    setQuality(other.quality());
    setPitchAndFamily(other.pitchAndFamily());
    setFaceName(other.faceName());
    setColor(other.color());
    return *this;
}

void FontProperties::readInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                 serialization::DeSerializer* reader)
{
    // The old values serve both as the backup for a failure and as the base for the comparison
    // below. The reset is needed because a moved-from name is unspecified and keys missing from
    // the JSON must end up with defaults. The properties refer to the fields of m_values, so the
    // struct is refilled in place.
    Values before = std::move(m_values);
    m_values = Values();
    try {
        fromJson(path, json, reader);
    } catch (...) {
        // No signal has been emitted at this point, so listeners never learn of the failed
        // attempt.
        m_values = std::move(before);
        throw;
    }
    // Assigning passes the face name through QString, which drops a leading byte order mark.
    const std::string& name = m_values.faceName;
    // Has to come before the comparison: a name that differs from the old one only by a leading
    // byte order mark then counts as unchanged.
    if (!isAscii(name))
        m_values.faceName = toUtf8(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    if (!(m_values == before))
        emitChanged();
}

std::shared_ptr<IFontProperties> FontProperties::copy() const
{
    // The new record has its own signal, so listeners of this one are not told about changes to
    // the copy.
    auto copied = std::make_shared<FontProperties>();
    *copied = *this;
    return copied;
}

void FontProperties::applyProperties(std::shared_ptr<const IFontProperties> other)
{
    // A null source or the record itself leaves everything as it is.
    if (!other || other.get() == this)
        return;
    *this = *other;
}

int FontProperties::height() const
{
    return m_values.height;
}

void FontProperties::setHeight(int height)
{
    setAndNotify(m_values.height, height, changedSignal());
}

int FontProperties::width() const
{
    return m_values.width;
}

void FontProperties::setWidth(int width)
{
    setAndNotify(m_values.width, width, changedSignal());
}

int FontProperties::escapement() const
{
    return m_values.escapement;
}

void FontProperties::setEscapement(int escapement)
{
    setAndNotify(m_values.escapement, escapement, changedSignal());
}

int FontProperties::orientation() const
{
    return m_values.orientation;
}

void FontProperties::setOrientation(int orientation)
{
    setAndNotify(m_values.orientation, orientation, changedSignal());
}

int FontProperties::weight() const
{
    return m_values.weight;
}

void FontProperties::setWeight(int weight)
{
    setAndNotify(m_values.weight, weight, changedSignal());
}

unsigned char FontProperties::italic() const
{
    return m_values.italic;
}

// The byte is passed on as given, not reduced to 0 or 1; readers such as the Font constructor test
// it against zero.
void FontProperties::setItalic(unsigned char italic)
{
    setAndNotify(m_values.italic, italic, changedSignal());
}

unsigned char FontProperties::underline() const
{
    return m_values.underline;
}

void FontProperties::setUnderline(unsigned char underline)
{
    setAndNotify(m_values.underline, underline, changedSignal());
}

unsigned char FontProperties::strikeOut() const
{
    return m_values.strikeOut;
}

void FontProperties::setStrikeOut(unsigned char strikeOut)
{
    setAndNotify(m_values.strikeOut, strikeOut, changedSignal());
}

unsigned char FontProperties::charSet() const
{
    return m_values.charSet;
}

void FontProperties::setCharSet(unsigned char charSet)
{
    setAndNotify(m_values.charSet, charSet, changedSignal());
}

unsigned char FontProperties::outPrecision() const
{
    return m_values.outPrecision;
}

void FontProperties::setOutPrecision(unsigned char outPrecision)
{
    setAndNotify(m_values.outPrecision, outPrecision, changedSignal());
}

unsigned char FontProperties::clipPrecision() const
{
    return m_values.clipPrecision;
}

void FontProperties::setClipPrecision(unsigned char clipPrecision)
{
    setAndNotify(m_values.clipPrecision, clipPrecision, changedSignal());
}

unsigned char FontProperties::quality() const
{
    return m_values.quality;
}

void FontProperties::setQuality(unsigned char quality)
{
    setAndNotify(m_values.quality, quality, changedSignal());
}

unsigned char FontProperties::pitchAndFamily() const
{
    return m_values.pitchAndFamily;
}

void FontProperties::setPitchAndFamily(unsigned char pitchAndFamily)
{
    setAndNotify(m_values.pitchAndFamily, pitchAndFamily, changedSignal());
}

// Builds a new QString on each call, so a caller that needs the name repeatedly should keep the
// result.
QString FontProperties::faceName() const
{
    return QString::fromUtf8(m_values.faceName.data(), static_cast<int>(m_values.faceName.size()));
}

// The name is converted first, so that setAndNotify works on the stored UTF-8 form.
void FontProperties::setFaceName(const QString& faceName)
{
    setAndNotify(m_values.faceName, toUtf8(faceName), changedSignal());
}

unsigned int FontProperties::color() const
{
    return m_values.color;
}

void FontProperties::setColor(unsigned int color)
{
    setAndNotify(m_values.color, static_cast<std::uint32_t>(color), changedSignal());
}

} // namespace JXV::worksheet::model
