/*
 * Runs one connection attempt against a print shop and turns it into a report and an exit code.
 * The address goes into the configuration first, then the factory makes the client, the client
 * connects, and its state is printed to out. The report appears for a failed connection too;
 * failure adds one line on err that names the address and a single cause.
 */
#include <Host/PrinteryJob.h>

#include <Dodidure/IPrinteryServerFactory.h>
#include <Host/HeldWarnings.h>

#include <Core/IApplicationConfiguration.h>
#include <Core/IObjectRegistry.h>
#include <Core/ApplicationConfiguration.h>
#include <Core/MessageLine.h>

namespace JXV::Host {

int runPrinteryJob(const std::shared_ptr<IObjectRegistry>& registry, const QString& url, std::ostream& out,
                   std::ostream& err)
{
    using namespace JXV::printery;
    // Both values are written before the client exists, so it finds them whether it reads them on
    // creation or on connecting. Without a configuration the job goes on, and url then serves just
    // the failure line.
    if (const auto configuration = registry->getObjectIfAvailable<ApplicationConfiguration>(IApplicationConfiguration::ID)) {
        configuration->setValue(QStringLiteral("PRINTERY_SERVER_ENVIRONMENT"), QStringLiteral("production"));
        configuration->setValue(QStringLiteral("PRINTERY_SERVER_URL_PRODUCTION"), url);
    }
    const auto client = registry->getObject<IPrinteryServerFactory>(IPrinteryServerFactory::ID)->create(-1);
    QString errors;
    // What the client warns of while it connects is the failure line's cause, not lines of its own.
    HeldWarnings held;
    const auto result = client->connect(errors);
    const std::string reasons = held.takeReasons();
    // Keeps the first reason: "timeout; no route" becomes "timeout". Without a separator find
    // returns npos, and substr then keeps the entire text.
    const std::string warned = reasons.substr(0, reasons.find("; "));
    out << "Print shop " << client->serverBaseUrl().toStdString() << ": "
        << (result == IPrinteryServer::Connected ? "connected" : result == IPrinteryServer::NotAvailable ? "not available" : "failed")
        << '\n';
    if (!errors.isEmpty())
        out << "Messages: " << escapeControlCharacters(errors.toStdString()) << '\n';
    for (const BindingFeatures& binding : client->supportedFeatures().bindings) {
        out << "Binding " << static_cast<int>(binding.binding) << " "
            << escapeControlCharacters(binding.name.toStdString()) << ": up to "
            << binding.maxSupportedPages << " pages in steps of " << binding.pageCountStep << ", "
            << escapeControlCharacters(binding.deliveryTimeInDays.toStdString()) << " days;";
        for (const PaperSizeAndFormat& format : binding.supportedPaperFormats)
            out << " [" << escapeControlCharacters(format.toTranslatedNiceNameString().toStdString()) << "]";
        out << '\n';
    }
    out << "Last error: " << escapeControlCharacters(client->lastErrorMessage().toStdString()) << '\n';
    if (result == IPrinteryServer::Connected)
        return 0;
    // The client keeps no address it refused.
    const QString address = client->serverBaseUrl().isEmpty() ? url : client->serverBaseUrl();
    // The cause is the first text available: the held warning, then the client's last error, then
    // the messages from connect.
    MessageLine(err) << "Failed: the print shop at '" << address.toStdString() << "' "
        << (result == IPrinteryServer::NotAvailable ? "is not available" : "could not be connected") << ": "
        << (!warned.empty()                        ? warned
            : client->lastErrorMessage().isEmpty() ? errors.toStdString()
                                                   : client->lastErrorMessage().toStdString());
    return 1;
}

} // namespace JXV::Host
