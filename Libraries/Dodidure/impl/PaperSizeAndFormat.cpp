/*
 * Pairs a paper size with an orientation and converts the pair from the service's text, such as
 * "A4 Portrait", and into a translated name for the user. Both directions need the print manager,
 * which is held weakly when naming.
 */
#include <Dodidure/PaperSizeAndFormat.h>

#include <QCoreApplication>
#include <QStringList>

namespace JXV::printery {

using worksheet::model::PageFormat;

PaperSizeAndFormat::PaperSizeAndFormat(QPageSize::PageSizeId pageSizeId, PageFormat orientation,
                                       const std::shared_ptr<IPrintManager>& printManager)
    : m_pageSizeId(pageSizeId), m_orientation(orientation), m_printManager(printManager)
{
}

bool PaperSizeAndFormat::fromServerFormatString(const QString& text, PaperSizeAndFormat& target,
                                                const std::shared_ptr<IPrintManager>& printManager)
{
    // Skipping empty parts tolerates extra spaces; one or three words are refused.
    const QStringList pieces = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.size() != 2 || !printManager)
        return false;
    // Asked first, so that the lookup below runs only for known names.
    if (!printManager->isKnownServerPaperSizeName(pieces[0]))
        return false;
    const QPageSize::PageSizeId pageSizeId = printManager->paperSizeByServerName(pieces[0]).id;

    PageFormat orientation;
    if (pieces[1].compare(QLatin1String("Portrait"), Qt::CaseInsensitive) == 0)
        orientation = PageFormat::Portrait;
    else if (pieces[1].compare(QLatin1String("Landscape"), Qt::CaseInsensitive) == 0)
        orientation = PageFormat::Landscape;
    else
        return false;

    // Assigned last: on each failure the target stays untouched.
    target = PaperSizeAndFormat(pageSizeId, orientation, printManager);
    return true;
}

// Gives an empty text once the print manager is gone.
QString PaperSizeAndFormat::toTranslatedNiceNameString() const
{
    const auto printManager = m_printManager.lock();
    if (!printManager)
        return {};
    const char* orientation = m_orientation == PageFormat::Portrait ? "Portrait" : "Landscape";
    return printManager->paperSizeById(m_pageSizeId).displayName + QLatin1Char(' ') +
           QCoreApplication::translate("CPrinteryServer", orientation);
}

} // namespace JXV::printery
