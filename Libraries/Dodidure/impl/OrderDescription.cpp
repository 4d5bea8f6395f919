/*
 * Turns an order into the JSON object that createOrder sends beside the PDF. The fields are copied
 * as they stand, without checks, except for the paper size, which the print manager translates
 * into the service's name.
 */
#include <Dodidure/OrderDescription.h>

namespace JXV::printery {

namespace {

// QString converts to UTF-8, the encoding the JSON library expects.
std::string text(const QString& value) { return value.toStdString(); }

} // namespace

nlohmann::ordered_json OrderDescription::toJson() const
{
    const auto printManager = m_printManager.lock();
    // Without the host's print manager the service's paper name is unknown: it goes out empty.
    const QString paperName = printManager ? printManager->serverNameOfPaperSize(paperSize) : QString();

    // The ordered variant keeps the keys in the order they are assigned below.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["title"] = text(title);
    json["numCopies"] = numCopies;
    json["numPages"] = numPages;
    json["bindingType"] = static_cast<std::int32_t>(bindingType);
    json["paperSize"] = text(paperName);
    // Anything other than Portrait goes out as "Landscape".
    json["pageOrientation"] = pageOrientation == worksheet::model::PageFormat::Portrait ? "Portrait" : "Landscape";
    // Sent as a number, not as a JSON boolean.
    json["colored"] = colored ? 1 : 0;
    json["jxvVersion"] = text(jxvVersion);
    json["retailPriceInCentWithVAT"] = retailPriceInCentWithVAT;
    json["pdfContentChecksum"] = text(pdfContentChecksum);
    json["salutationId"] = salutationId;
    json["schoolName"] = text(schoolName);
    json["firstName"] = text(firstName);
    json["lastName"] = text(lastName);
    json["street"] = text(street);
    json["houseNumber"] = text(houseNumber);
    json["zipCode"] = text(zipCode);
    json["city"] = text(city);
    json["countryName"] = text(countryName);
    json["countryId"] = countryId;
    json["mailAddress"] = text(mailAddress);
    json["phoneNumber"] = text(phoneNumber);
    return json;
}

} // namespace JXV::printery
