// TablePrintManager, the print manager the host registers, over a fixed table.
#pragma once

#include <Dodidure/IPrintManager.h>

#include <Core/IRegisteredObject.h>

#include <QPageSize>
#include <QString>

#include <utility>

namespace JXV::printery {

// The print manager the host registers, over a fixed table: the print shop's names "A4", "A5" and
// "Letter", Qt's display names.
class TablePrintManager : public IPrintManager, public AbstractRegisteredObject
{
public:
    PaperSize paperSizeById(QPageSize::PageSizeId id) const override { return {id, QPageSize::name(id)}; }
    QString serverNameOfPaperSize(QPageSize::PageSizeId id) const override
    {
        for (const auto& [name, known] : kTable)
            if (known == id)
                return QString::fromLatin1(name);
        return {};
    }
    PaperSize paperSizeByServerName(const QString& serverName) const override
    {
        for (const auto& [name, known] : kTable)
            if (serverName == QLatin1String(name))
                return paperSizeById(known);
        return {};
    }
    bool isKnownServerPaperSizeName(const QString& serverName) const override
    {
        for (const auto& [name, known] : kTable)
            if (serverName == QLatin1String(name))
                return true;
        return false;
    }

private:
    static constexpr std::pair<const char*, QPageSize::PageSizeId> kTable[] = {
        {"A4", QPageSize::A4}, {"A5", QPageSize::A5}, {"Letter", QPageSize::Letter}};
};

} // namespace JXV::printery
