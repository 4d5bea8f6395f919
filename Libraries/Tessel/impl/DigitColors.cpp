/*
 * Keeps the colours for digits by position and for solutions, with two flags that say whether they
 * apply. Colours are held as the serializable Color type and converted to QColor at the interface.
 * Changes run through setters that share one change signal, and operations that touch several
 * values hold that signal back with a delayer. The settings can also be written to and read from a
 * comma-separated text.
 */
#include <Tessel/impl/DigitColors.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

#include <QStringList>

namespace JXV::worksheet::model {

namespace {

// Number of positions in the default list and the count the text form must supply. The stored list
// itself may have another length.
constexpr int kDigitPositions = 7;

const Color kGreen{0, 188, 0, 255};
const Color kBlue{0, 0, 188, 255};
const Color kRed{188, 0, 0, 255};

std::vector<Color> defaultDigitColors()
{
    return {kGreen, kBlue, kRed, kGreen, kBlue, kRed, kGreen};
}

std::vector<Color> toColors(const QList<QColor>& colors)
{
    std::vector<Color> result;
    result.reserve(static_cast<std::size_t>(colors.size()));
    for (const QColor& color : colors)
        result.emplace_back(color);
    return result;
}

QColor colorFromText(const QString& text)
{
    QColor color;
    // A text Qt cannot read as a colour leaves an invalid QColor rather than raising an error.
    color.setNamedColor(text);
    return color;
}

} // namespace

const std::string DigitColors::s_objectTypeID = "DigitColors";

static const serialization::SerializationFactoryRegistrator<DigitColors> DigitColorsSerializationFactoryRegistrator;

DigitColors::DigitColors()
{
    // Assigned directly, without a signal, because nobody can be connected during construction.
    m_solutionColor = kGreen;
    resetDigitColors();
}

DigitColors::~DigitColors() = default;

const std::string& DigitColors::objectTypeID() const
{
    return s_objectTypeID;
}

DigitColors& DigitColors::operator=(const IDigitColors& other)
{
    // The four setters below would otherwise signal one by one, and a listener could read a
    // mixture of old and new settings.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setApplyColorToDigits(other.applyColorToDigits());
    setOverrideColorForSolutions(other.overrideColorForSolutions());
    setDigitColors(other.digitColors());
    setSolutionColor(other.solutionColor());
    return *this;
}

bool DigitColors::applyColorToDigits() const
{
    return m_applyColorToDigits;
}

void DigitColors::setApplyColorToDigits(bool apply)
{
    setAndNotify(m_applyColorToDigits, apply, changedSignal());
}

bool DigitColors::overrideColorForSolutions() const
{
    return m_overrideColorForSolutions;
}

void DigitColors::setOverrideColorForSolutions(bool overrideColor)
{
    setAndNotify(m_overrideColorForSolutions, overrideColor, changedSignal());
}

QList<QColor> DigitColors::digitColors() const
{
    QList<QColor> result;
    result.reserve(static_cast<int>(m_digitColors.size()));
    for (const Color& color : m_digitColors)
        result.append(color.toQColor());
    return result;
}

void DigitColors::setDigitColors(const QList<QColor>& colors)
{
    // Accepts a list of any length; positions it does not cover are answered with black by
    // digitColor.
    setAndNotify(m_digitColors, toColors(colors), changedSignal());
}

QColor DigitColors::solutionColor() const
{
    return m_solutionColor.toQColor();
}

void DigitColors::setSolutionColor(const QColor color)
{
    setAndNotify(m_solutionColor, Color(color), changedSignal());
}

QColor DigitColors::digitColor(ValueDigitName name) const
{
    // A list read from a document may be shorter than the seven positions.
    const int index = static_cast<int>(name);
    // The cast to size_t comes after the test for a negative index, which would otherwise turn
    // into a huge number.
    if (index < 0 || index >= kDigitPositions || static_cast<std::size_t>(index) >= m_digitColors.size())
        return QColor(Qt::black);
    return m_digitColors[static_cast<std::size_t>(index)].toQColor();
}

bool DigitColors::hasSameDigitColors(const IDigitColors* other) const
{
    // Order and length count as well as the colours. The pointer is dereferenced without a test,
    // so other must not be null.
    return digitColors() == other->digitColors();
}

bool DigitColors::hasSameSolutionColor(const IDigitColors* other) const
{
    return solutionColor() == other->solutionColor();
}

void DigitColors::resetDigitColors()
{
    // Restores the digit colours alone; the solution colour and both flags stay as they are.
    setAndNotify(m_digitColors, defaultDigitColors(), changedSignal());
}

void DigitColors::resetSolutionColor()
{
    setAndNotify(m_solutionColor, kGreen, changedSignal());
}

QColor DigitColors::defaultSolutionColor() const
{
    return kGreen.toQColor();
}

QString DigitColors::toString() const
{
    // A new object gives "inactive,active,#00bc00" followed by its seven digit colours, ten fields
    // in all. QColor::name() writes #rrggbb, so alpha is not part of the text.
    QStringList fields;
    fields.reserve(3 + static_cast<int>(m_digitColors.size()));
    fields.append(m_applyColorToDigits ? QStringLiteral("active") : QStringLiteral("inactive"));
    fields.append(m_overrideColorForSolutions ? QStringLiteral("active") : QStringLiteral("inactive"));
    fields.append(solutionColor().name());
    for (const QColor& color : digitColors())
        fields.append(color.name());
    return fields.join(QLatin1Char(','));
}

void DigitColors::applySettingsFromString(const QString& text)
{
    // Empty parts are dropped before counting, so "active,,#ff0000" has two fields and changes
    // nothing.
    const QStringList fields = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (fields.size() < 3)
        return;
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    // Any word other than "active", including one in different case, switches the flag off.
    setApplyColorToDigits(fields[0] == QLatin1String("active"));
    setOverrideColorForSolutions(fields[1] == QLatin1String("active"));
    setSolutionColor(colorFromText(fields[2]));
    QList<QColor> colors;
    for (int i = 3; i < fields.size(); ++i)
        colors.append(colorFromText(fields[i]));
    // The digit colours are taken as a complete set or not at all. A text of eight fields carries
    // five of them, so the flags and the solution colour change while the present digit colours
    // stay.
    if (colors.size() == kDigitPositions)
        setDigitColors(colors);
}

void DigitColors::applySettings(const IDigitColors* other)
{
    *this = *other;
}

} // namespace JXV::worksheet::model
