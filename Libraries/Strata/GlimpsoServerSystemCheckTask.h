// GlimpsoServerSystemCheckTask, whether the preview server starts here and is reached over IPv4 and IPv6.
#pragma once

#include <Strata/ISystemCheckTask.h>
#include <Strata/StrataExport.h>

#include <Core/ITimerFactory.h>

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

namespace JXV {

// Whether the companion preview server starts here and is reached by name, over IPv4 and over IPv6.
class STRATA_EXPORT GlimpsoServerSystemCheckTask : public ISystemCheckTask
{
public:
    struct Scenario
    {
        QString name;
        QString label;
        QByteArray host;
    };

    // How long a scenario waits for the server to see the client's call.
    static constexpr int SERVER_WAIT_MILLISECONDS = 2000;

    explicit GlimpsoServerSystemCheckTask(const std::shared_ptr<ITimerFactory>& timerFactory);

    QString name() const override;
    void run(QStringList& report, QStringList& errors) override;

    const std::array<Scenario, 3>& scenarios() const { return m_scenarios; }

private:
    std::array<Scenario, 3> m_scenarios;
    std::weak_ptr<ITimerFactory> m_timerFactory;
};

} // namespace JXV
