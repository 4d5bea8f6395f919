// OrderDescription, everything the print shop needs to know about one order besides the PDF.
#pragma once

#include <Dodidure/DodidureExport.h>
#include <Dodidure/IPrintManager.h>
#include <Dodidure/PrinteryTypes.h>

#include <Tessel/IDocumentPage.h>

#include <nlohmann/json.hpp>

#include <QPageSize>
#include <QString>

#include <cstdint>
#include <memory>

namespace JXV::printery {

// Everything the print shop needs to know about one order besides the PDF. The host fills the members,
// which are named like their JSON keys.
class JXV_DODIDURE_EXPORT OrderDescription
{
public:
    explicit OrderDescription(const std::shared_ptr<IPrintManager>& printManager) : m_printManager(printManager) {}

    // One object with the twenty-two keys in their fixed order; the paper size under the service's name.
    nlohmann::ordered_json toJson() const;

    QString title;
    std::int32_t numCopies = 0;
    std::int32_t numPages = 0;
    BindingType bindingType = BindingType::None;
    QPageSize::PageSizeId paperSize = QPageSize::A4;
    worksheet::model::PageFormat pageOrientation = worksheet::model::PageFormat::Portrait;
    bool colored = false;
    QString jxvVersion;
    std::int32_t retailPriceInCentWithVAT = 0;
    QString pdfContentChecksum;
    std::int32_t salutationId = 0;
    QString schoolName;
    QString firstName;
    QString lastName;
    QString street;
    QString houseNumber;
    QString zipCode;
    QString city;
    QString countryName;
    std::int32_t countryId = 0;
    QString mailAddress;
    QString phoneNumber;

private:
    std::weak_ptr<IPrintManager> m_printManager;
};

} // namespace JXV::printery
