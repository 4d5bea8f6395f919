// PaperSizeAndFormat, one printable paper set-up: a page size with an orientation.
#pragma once

#include <Dodidure/DodidureExport.h>
#include <Dodidure/IPrintManager.h>

#include <Tessel/IDocumentPage.h>

#include <QPageSize>
#include <QString>

#include <memory>

namespace JXV::printery {

// One printable paper set-up: a page size with an orientation. The print manager only serves the texts;
// it plays no part in equality.
class JXV_DODIDURE_EXPORT PaperSizeAndFormat
{
public:
    PaperSizeAndFormat() = default;
    PaperSizeAndFormat(QPageSize::PageSizeId pageSizeId, worksheet::model::PageFormat orientation,
                       const std::shared_ptr<IPrintManager>& printManager);

    // Reads "<service paper name> Portrait|Landscape" (runs of spaces count as one, the orientation in any
    // letter case). On failure the target is left unchanged.
    static bool fromServerFormatString(const QString& text, PaperSizeAndFormat& target,
                                       const std::shared_ptr<IPrintManager>& printManager);

    // The display name of the page size and the translated orientation; empty without a print manager.
    QString toTranslatedNiceNameString() const;

    QPageSize::PageSizeId pageSizeId() const { return m_pageSizeId; }
    worksheet::model::PageFormat orientation() const { return m_orientation; }

    friend bool operator==(const PaperSizeAndFormat& a, const PaperSizeAndFormat& b)
    {
        return a.m_pageSizeId == b.m_pageSizeId && a.m_orientation == b.m_orientation;
    }

private:
    QPageSize::PageSizeId m_pageSizeId = static_cast<QPageSize::PageSizeId>(0);
    worksheet::model::PageFormat m_orientation = worksheet::model::PageFormat::Portrait;
    std::weak_ptr<IPrintManager> m_printManager;
};

} // namespace JXV::printery
