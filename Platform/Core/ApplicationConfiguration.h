// The configuration the library handler registers: the application's parameters, versions and rights.
#pragma once

#include <Core/CoreExport.h>
#include <Core/IApplicationConfiguration.h>

#include <QMap>
#include <QSet>

#include <map>
#include <mutex>
#include <memory>
#include <string>

namespace JXV {

// The configuration the library handler registers: "PenThicknessLP" as an int of 10 (1 LM), the
// application version, the print shop's environment ("production") and addresses, no other values until
// the host sets them, and the right "CONTENT_MANAGEMENT" until the host withdraws it.
class JXV_CORE_EXPORT ApplicationConfiguration : public IApplicationConfiguration, public AbstractRegisteredObject
{
public:
    static constexpr int DEFAULT_PEN_THICKNESS_LP = 10;

    ApplicationConfiguration();
    ~ApplicationConfiguration() override;

    static constexpr const char* VERSION = "1.0.0";

    std::shared_ptr<Hostwork::IGenericAppStateParam> appStateParam(const std::string& name) const override;

    Version versionValue(const QString& name) const override;
    bool hasValue(const QString& key) const override;
    QVariant value(const QString& key) const override;
    bool hasRight(const QString& name) const override;

    // For the host: an invalid value removes the key.
    void setValue(const QString& key, const QVariant& value);
    void setRight(const QString& name, bool granted);

private:
    std::map<std::string, std::shared_ptr<Hostwork::IGenericAppStateParam>> m_params;
    mutable std::mutex m_mutex;
    QMap<QString, QVariant> m_values;
    QSet<QString> m_rights;
};

} // namespace JXV
