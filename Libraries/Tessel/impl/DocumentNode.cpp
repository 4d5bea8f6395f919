/*
 * Implements the document's root node with its output target, names, tags, digit colours and
 * optional assistance settings. Choosing a target also sets the double-sided flag and loads or
 * drops the assistance settings. The two nested objects forward their changes to the document, so
 * a listener on the document hears about them as well. Property lookup and equality are delegated
 * to the shared node property functions.
 */
#include <Tessel/impl/DocumentNode.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/DigitColors.h>
#include <Tessel/impl/InteractiveAssistanceSettings.h>
#include <Tessel/impl/NodeProperties.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Lexica/ToUniString.h>

#include <Core/Signals/SignalDelayer.h>

namespace JXV::worksheet::model {

namespace {

QString toQString(const UniString& text)
{
    return QString::fromStdString(text.toUtf8StdString());
}

} // namespace

// The factory is locked before each use and not kept alive by the document, so its owner must hold
// on to it.
DocumentNode::DocumentNode(OutputTarget target,
                           std::shared_ptr<IInteractiveAssistanceSettingsFactory> settingsFactory)
    : m_settingsFactory(settingsFactory),
      m_digitColors(std::make_shared<DigitColors>()),
      m_digitColorsProperty(
          this, "digitColors", [this] { return m_digitColors; },
          [this](const std::shared_ptr<IDigitColors>& colors) { setDigitColors(colors); }),
      m_settingsProperty(
          this, "interactiveAssistanceSettings", [this] { return m_settings; },
          [this](const std::shared_ptr<IInteractiveAssistanceSettings>& settings) {
              adoptInteractiveAssistanceSettings(settings);
          },
          0, 1)
{
    connectDigitColorsSignal();
    // When the target equals the field's initial value, this call returns at once and none of the
    // dependent values are touched.
    setOutputTarget(target);
}

DocumentNode::~DocumentNode() = default;

const QString& DocumentNode::type() const
{
    return IDocumentNode::NODE_TYPE_ID;
}

PropertyValue DocumentNode::findPropertyValue(const std::string& key) const
{
    return nodeProperties::scalar(*this, key);
}

PropertyValue DocumentNode::findPropertyValue(const ComponentAddress& address, const std::string& key) const
{
    return nodeProperties::addressed(*this, address, key);
}

bool DocumentNode::hasSubObject(const ComponentAddress& address) const
{
    return nodeProperties::hasSubObject(*this, address);
}

OutputTarget DocumentNode::outputTarget() const
{
    return m_outputTarget;
}

void DocumentNode::setOutputTarget(OutputTarget target)
{
    if (target == m_outputTarget)
        return;
    // Listeners see one change, however many values follow the target.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    m_outputTarget = target;
    // The flag follows the target, so a value set earlier by setDoubleSided is overwritten
    // whenever the target changes.
    setDoubleSided(target == OutputTarget::Dodidure);
    if (target == OutputTarget::Tablet) {
        // Without the factory the document keeps the settings it has.
        if (const auto factory = m_settingsFactory.lock()) {
            const std::shared_ptr<IInteractiveAssistanceSettings> settings = factory->create();
            settings->loadFromAppMem();
            // Settings with default values are not attached, so the document stays without an
            // object or keeps the one it already has.
            if (!settings->isDefault())
                setInteractiveAssistanceSettings(settings);
        }
    } else {
        resetInteractiveAssistanceSettings();
    }
    // The target was assigned directly, so it needs its own signal: the calls above may have found
    // nothing to change.
    changedSignal().emit();
}

bool DocumentNode::doubleSided() const
{
    return m_doubleSided;
}

void DocumentNode::setDoubleSided(bool value)
{
    setAndNotify(m_doubleSided, value, changedSignal());
}

QString DocumentNode::niceName() const
{
    return toQString(m_niceName);
}

void DocumentNode::setNiceName(const QString& name)
{
    // Compares as QString, the form callers see, before the text is converted for storage.
    if (niceName() == name)
        return;
    m_niceName = toUniString(name);
    changedSignal().emit();
}

QList<QString> DocumentNode::searchTags() const
{
    QList<QString> tags;
    tags.reserve(static_cast<int>(m_searchTags.size()));
    for (const UniString& tag : m_searchTags)
        tags.append(toQString(tag));
    return tags;
}

// Exact text equality decides whether this is a change; document equality compares the tags by
// collation instead.
void DocumentNode::setSearchTags(const QList<QString>& tags)
{
    if (searchTags() == tags)
        return;
    m_searchTags.clear();
    m_searchTags.reserve(static_cast<std::size_t>(tags.size()));
    for (const QString& tag : tags)
        m_searchTags.push_back(toUniString(tag));
    changedSignal().emit();
}

std::shared_ptr<IDigitColors> DocumentNode::digitColors() const
{
    return m_digitColors;
}

std::shared_ptr<IInteractiveAssistanceSettings> DocumentNode::interactiveAssistanceSettings() const
{
    return m_settings;
}

void DocumentNode::setInteractiveAssistanceSettings(std::shared_ptr<IInteractiveAssistanceSettings> settings)
{
    if (settings == m_settings)
        return;
    // Null means removal, which also has to end the signal forwarding.
    if (!settings) {
        resetInteractiveAssistanceSettings();
        return;
    }
    // An existing object keeps its identity and takes over the values, so other holders and the
    // forwarding connection stay valid. The change reaches the document through that object's own
    // signal.
    if (m_settings) {
        *m_settings = *settings;
        return;
    }
    // The first object is taken over, not copied: the caller and the document share it from here
    // on, and later edits by either are seen by both.
    m_settings = std::move(settings);
    m_settingsConnection = forwardChanges(m_settings->changedSignal(), *this);
    changedSignal().emit();
}

// Used when a document is loaded. In contrast to the plain setter, it does not keep the object it
// is given when the document has none yet, but puts the values into a new one.
void DocumentNode::adoptInteractiveAssistanceSettings(const std::shared_ptr<IInteractiveAssistanceSettings>& settings)
{
    // Null leads to a reset and an existing object only receives the values, so the plain setter
    // covers both cases.
    if (!settings || m_settings) {
        setInteractiveAssistanceSettings(settings);
        return;
    }
    // An own object bound to the user's application memory, holding the values as they are.
    const auto factory = m_settingsFactory.lock();
    const std::shared_ptr<IInteractiveAssistanceSettings> own =
        factory ? factory->create() : std::make_shared<InteractiveAssistanceSettings>(nullptr);
    own->assignFrom(settings.get());
    // m_settings is still null at this point, so the setter keeps this very object and connects
    // its signal.
    setInteractiveAssistanceSettings(own);
}

void DocumentNode::resetInteractiveAssistanceSettings()
{
    if (!m_settings)
        return;
    // Someone else may still hold the settings object. Without the disconnect, its later changes
    // would go on signalling a document that no longer uses it.
    m_settingsConnection.disconnect();
    m_settings.reset();
    changedSignal().emit();
}

void DocumentNode::setDigitColors(const std::shared_ptr<IDigitColors>& colors)
{
    // The document's own object is never exchanged, only its values, which keeps the connection
    // made in the constructor valid. Null is ignored, and so is the object itself.
    if (colors && colors != m_digitColors)
        *m_digitColors = *colors;
}

void DocumentNode::connectDigitColorsSignal()
{
    m_digitColorsConnection = forwardChanges(m_digitColors->changedSignal(), *this);
}

bool DocumentNode::equals(const DocumentNode& other) const
{
    return nodeProperties::equal(*this, other);
}

} // namespace JXV::worksheet::model
