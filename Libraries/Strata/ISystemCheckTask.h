// ISystemCheckTask, one diagnostic of the host's system check.
#pragma once

#include <QString>
#include <QStringList>

namespace JXV {

// One diagnostic of the host's system check: it appends readable report lines and error lines.
class ISystemCheckTask
{
public:
    virtual ~ISystemCheckTask() = default;

    virtual QString name() const = 0;
    virtual void run(QStringList& report, QStringList& errors) = 0;
};

} // namespace JXV
