// IPrintManager ("PRINT_MANAGER_ID"), page-size ids and the print shop's paper-size names.
#pragma once

#include <Core/IRegisteredObject.h>

#include <QPageSize>
#include <QString>

namespace JXV::printery {

// The host's print manager ("PRINT_MANAGER_ID"): translates page-size ids to and from the print shop's
// paper-size names and gives their display names.
class IPrintManager : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "PRINT_MANAGER_ID";

    struct PaperSize
    {
        QPageSize::PageSizeId id = QPageSize::A4;
        QString displayName;
    };

    ~IPrintManager() override = default;

    virtual PaperSize paperSizeById(QPageSize::PageSizeId id) const = 0;
    virtual QString serverNameOfPaperSize(QPageSize::PageSizeId id) const = 0;
    virtual PaperSize paperSizeByServerName(const QString& serverName) const = 0;
    virtual bool isKnownServerPaperSizeName(const QString& serverName) const = 0;
};

} // namespace JXV::printery
