/*
 * Holds the application's settings in three stores: typed parameters, free key/value pairs and
 * granted rights. The constructor fills in the defaults; after that values and rights change
 * through setValue and setRight, under the same mutex their readers take. The typed parameters
 * need no lock, because this code fills them in the constructor alone.
 */
#include <Core/ApplicationConfiguration.h>

#include <Core/AbstractAppStateParam.h>

#include <QtGlobal>

namespace JXV {

ApplicationConfiguration::ApplicationConfiguration()
{
    m_params[PEN_THICKNESS_LP] = std::make_shared<Hostwork::AbstractAppStateParam<int>>(DEFAULT_PEN_THICKNESS_LP);
    m_rights.insert(QString::fromLatin1(CONTENT_MANAGEMENT));
    // The print shop: production, at the maker's addresses, until the host says otherwise.
    m_values.insert(QStringLiteral("PRINTERY_SERVER_ENVIRONMENT"), QStringLiteral("production"));
    m_values.insert(QStringLiteral("PRINTERY_SERVER_URL_PRODUCTION"), QStringLiteral("https://printery.velmora.example"));
    m_values.insert(QStringLiteral("PRINTERY_SERVER_URL_SANDBOX"),
                    QStringLiteral("https://dev.velmora.example/devPrinteryServer"));
    // The host names the content server (or none, with an empty value) in VELMORA_CONTENT_SERVER_URL
    // before the libraries load.
    if (qEnvironmentVariableIsSet("VELMORA_CONTENT_SERVER_URL"))
        m_values.insert(QStringLiteral("ASSET_PACKAGE_LIBRARY_URL"), qEnvironmentVariable("VELMORA_CONTENT_SERVER_URL"));
}

ApplicationConfiguration::~ApplicationConfiguration() = default;

std::shared_ptr<Hostwork::IGenericAppStateParam> ApplicationConfiguration::appStateParam(const std::string& name) const
{
    // An unknown name gives null, so callers must test the result.
    const auto found = m_params.find(name);
    return found == m_params.end() ? nullptr : found->second;
}

Version ApplicationConfiguration::versionValue(const QString& name) const
{
    // The leading '&' is optional in the name, and the constant is compared without its first
    // character to match. Any other name gives an empty version, which sorts below every other.
    const QString bare = name.startsWith(QLatin1Char('&')) ? name.mid(1) : name;
    if (bare == QLatin1String(APPLICATION_VERSION).mid(1))
        return Version(QString::fromLatin1(VERSION));
    return Version();
}

bool ApplicationConfiguration::hasValue(const QString& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values.contains(key);
}

QVariant ApplicationConfiguration::value(const QString& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values.value(key);
}

bool ApplicationConfiguration::hasRight(const QString& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rights.contains(name);
}

void ApplicationConfiguration::setValue(const QString& key, const QVariant& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An invalid QVariant removes the key, so hasValue() turns false. An empty string is a valid
    // value and stays stored.
    if (value.isValid())
        m_values.insert(key, value);
    else
        m_values.remove(key);
}

void ApplicationConfiguration::setRight(const QString& name, bool granted)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (granted)
        m_rights.insert(name);
    else
        m_rights.remove(name);
}

} // namespace JXV
