// Connecting: the service's features read and checked, and the check of a document against a binding.
#include <Dodidure/impl/CPrinteryServer.h>
#include <Dodidure/impl/ReplyValues.h>

#include <Core/BaseException.h>

#include <QCoreApplication>
#include <QJsonObject>

namespace JXV::printery {

namespace {

// Looks texts up in the context "CPrinteryServer"; n fills %n and picks the plural form, and the
// default of -1 leaves both alone.
QString translated(const char* text, int n = -1) { return QCoreApplication::translate("CPrinteryServer", text, nullptr, n); }

// The bindings every connection needs, in the order they are checked and named.
constexpr BindingType kRequiredBindings[] = {BindingType::Stapling, BindingType::SpiralCoil, BindingType::SpiralWireO};

// Entries listed in full below this many; from it on the first ten, "..." and the last five.
constexpr std::int64_t kFullListBelow = 16;
constexpr std::int64_t kHeadEntries = 10;
// From 16 entries on the tail starts at entry 12 or later (16 - 5 + 1), so it cannot overlap a
// head that ends at entry 10.
constexpr std::int64_t kTailEntries = 5;

} // namespace

// Builds the features in a local object and stores it only after the required bindings are found,
// so a failed reconnect keeps the earlier features. NotAvailable means that the service answered
// but did not report itself available; Failed covers the exchange and an incomplete features
// reply.
IPrinteryServer::ConnectResult CPrinteryServer::connect(QString& errorText)
{
    // The failure text below quotes m_lastError, which must not still hold the message of an
    // earlier action.
    m_lastError.clear();
    QJsonDocument document;
    if (queryServer({{QStringLiteral("action"), network::HttpPart::Content(std::in_place_index<network::HttpPart::TextIndex>,
                                                                          QStringLiteral("fetchSupportedFeatures"))}},
                    document, m_defaultTimeoutSeconds, QString()) != 1) {
        const QString message =
            QStringLiteral("Failed to connect to server and to query the supported features. Details: ") + m_lastError;
        appendError(errorText, message);
        JXV_WARN(message.toStdString());
        return Failed;
    }

    const QJsonObject reply = document.object();
    ServerFeatures features;
    const QJsonValue available = reply.value(QStringLiteral("isAvailable"));
    // Only a JSON true counts: a missing value, the number 1 or the text "true" leaves the service
    // unavailable.
    features.available = available.isBool() && available.toBool();
    if (!features.available) {
        appendError(errorText, reply::textValue(reply.value(QStringLiteral("outOfOrderReason"))));
        JXV_WARN("Aborting since the server says that the service is currently not available. Reason: " +
                 errorText.toStdString());
        return NotAvailable;
    }

    // An entry that is no 32-bit whole number is stored as 0, and a value that is no array gives
    // an empty list.
    for (const QJsonValue& country : reply.value(QStringLiteral("supportedCountries")).toArray())
        features.supportedCountries.push_back(reply::int32Value(country).value_or(0));
    readBindingSpecificFeatures(features, reply.value(QStringLiteral("supportedBindingTypes")).toArray(), errorText);

    // Records dropped while reading show up here. The missing names are collected first, so one
    // message lists them together; a dropped binding outside the required ones does not stop the
    // connection.
    QStringList missing;
    for (const BindingType binding : kRequiredBindings)
        if (!hasBindingFeature(features, binding))
            missing << bindingName(binding);
    if (!missing.isEmpty()) {
        const QString message = QStringLiteral("The following binding types features could not be parsed correctly from server: ") +
                                missing.join(QStringLiteral(", "));
        appendError(errorText, message);
        JXV_WARN(message.toStdString());
        return Failed;
    }

    features.tutorialVideoLink = reply::textValue(reply.value(QStringLiteral("tutorialVideoLink")));
    m_features = std::move(features);
    // Reports about single formats or optional bindings may have gathered here. They are already
    // in the log and must not look like a failure to the caller.
    errorText.clear();
    return Connected;
}

// Turns each array element into one record and appends only complete ones, so later code can rely
// on a positive page step, a maximum of at least 1, a name, a delivery time and at least one paper
// format. Two records with the same id are both kept, and lookups find the first.
void CPrinteryServer::readBindingSpecificFeatures(ServerFeatures& features, const QJsonArray& bindings,
                                                  QString& errorText) const
{
    // Locked once for the whole loop. If the print manager is gone, no format can be parsed, so
    // each record ends without paper formats and is dropped.
    const auto printManager = m_printManager.lock();
    const auto report = [&errorText](const QString& message) {
        appendError(errorText, message);
        JXV_WARN(message.toStdString());
    };

    for (const QJsonValue& element : bindings) {
        const QJsonObject object = element.toObject();
        BindingFeatures record;
        const auto id = reply::int32Value(object.value(QStringLiteral("id")));
        // The id is not matched against the known bindings, so a record for an additional one is
        // stored too.
        record.binding = static_cast<BindingType>(id.value_or(0));
        record.name = reply::textValue(object.value(QStringLiteral("name")));
        // Faults are gathered in this flag instead of leaving at once, so the format and delivery
        // checks below still report theirs.
        bool valid = id.has_value() && !record.name.isEmpty();

        const auto maxPages = reply::int32Value(object.value(QStringLiteral("maxSupportedPages")));
        const auto step = reply::int32Value(object.value(QStringLiteral("pageCountStep")));
        record.maxSupportedPages = maxPages.value_or(0);
        record.pageCountStep = step.value_or(0);
        // A step of 0 or less makes the page rule meaningless, a maximum below 1 admits no document.
        valid = valid && maxPages && step && record.pageCountStep > 0 && record.maxSupportedPages >= 1;

        for (const QJsonValue& format : object.value(QStringLiteral("supportedPaperFormats")).toArray()) {
            // A value that is no string is turned into text for the report: the number 12 becomes
            // "12", which is then refused for lacking an orientation.
            const QString text = format.isString() ? format.toString() : format.toVariant().toString();
            PaperSizeAndFormat parsed;
            if (PaperSizeAndFormat::fromServerFormatString(text, parsed, printManager))
                record.supportedPaperFormats.push_back(parsed);
            else
                report(QStringLiteral("The server returned an invalid paper size or orientation when fetching the "
                                      "supported features for binding %1: %2")
                           .arg(record.name, text));
        }
        if (record.supportedPaperFormats.empty()) {
            report(QStringLiteral("Failed parsing binding feature %1 (id %2) since the server did not report any "
                                  "supported paper format.")
                       .arg(record.name)
                       .arg(id.value_or(0)));
            valid = false;
        }

        // Only a JSON string is accepted, so "3-5" is kept as it stands while the number 5 reads
        // as empty and drops the record.
        record.deliveryTimeInDays = reply::textValue(object.value(QStringLiteral("deliveryTimeInDays")));
        if (record.deliveryTimeInDays.isEmpty()) {
            report(QStringLiteral("Failed parsing binding feature %1 (id %2) since the server did not report a valid "
                                  "expected delivery time.")
                       .arg(record.name)
                       .arg(id.value_or(0)));
            continue;
        }
        if (valid)
            features.bindings.push_back(std::move(record));
    }
}

// Takes the features as a parameter because connect asks about a candidate that is not yet in
// m_features.
bool CPrinteryServer::hasBindingFeature(const ServerFeatures& features, BindingType binding) const
{
    for (const BindingFeatures& record : features.bindings)
        if (record.binding == binding)
            return true;
    return false;
}

// The reference points into m_features, which the next successful connect replaces, so do not hold
// it across that call. A binding without a record throws.
const BindingFeatures& CPrinteryServer::bindingFeatures(BindingType binding) const
{
    for (const BindingFeatures& record : m_features.bindings)
        if (record.binding == binding)
            return record;
    JXV_THROW(BaseException, "The selected binding type could not be found in the server features. " +
                                 std::to_string(static_cast<std::int32_t>(binding)));
}

QString CPrinteryServer::joinWithConjunction(const QStringList& entries, const QString& separator, const QString& lastWord)
{
    QString joined;
    // With three entries, index 0 is followed by the separator (0 + 2 < 3), index 1 by the last
    // word (1 + 2 == 3) and index 2 by nothing. A single entry stands alone, and an empty list
    // gives an empty text.
    for (qsizetype index = 0; index < entries.size(); ++index) {
        joined += entries[index];
        if (index + 2 < entries.size())
            joined += separator + QLatin1Char(' ');
        else if (index + 2 == entries.size())
            joined += QLatin1Char(' ') + lastWord + QLatin1Char(' ');
    }
    return joined;
}

QStringList CPrinteryServer::acceptablePageCounts(std::int32_t maximum, std::int32_t step)
{
    QStringList counts;
    // Keeps the division below from a zero step; a maximum smaller than one step has no acceptable
    // count.
    if (step <= 0 || maximum < step)
        return counts;
    // In 64 bits and without the middle entries: a step of 1 up to 2^31 stays fifteen entries.
    const std::int64_t total = static_cast<std::int64_t>(maximum) / step;
    const auto count = [step](std::int64_t index) { return QString::number(static_cast<std::int64_t>(step) * index); };
    // The division rounds down: a maximum of 30 with step 4 gives 7 entries, ending at 28.
    if (total < kFullListBelow) {
        for (std::int64_t index = 1; index <= total; ++index)
            counts << count(index);
        return counts;
    }
    for (std::int64_t index = 1; index <= kHeadEntries; ++index)
        counts << count(index);
    counts << QStringLiteral("...");
    // For a maximum of 100 and step 4 the total is 25: the head runs from 4 to 40, and the tail
    // from entry 21 to 25, which is 84 to 100.
    for (std::int64_t index = total - kTailEntries + 1; index <= total; ++index)
        counts << count(index);
    return counts;
}

// Checks pages and paper independently, so the user sees both problems at once. The list may be
// null when only the verdict matters; otherwise it is emptied first and stays empty for a suitable
// document.
bool CPrinteryServer::isDocumentSetupOkForBinding(std::int32_t numPages, QPageSize::PageSizeId paperSize,
                                                  worksheet::model::PageFormat orientation, BindingType binding,
                                                  QStringList* problems) const
{
    if (problems)
        problems->clear();
    // Answered before the lookup, which throws for a binding without a record.
    if (binding == BindingType::None) {
        if (problems)
            *problems << translated("Please select a binding.");
        return false;
    }
    const BindingFeatures& record = bindingFeatures(binding);

    // Stored records have a positive step.
    const bool pagesOk = numPages <= record.maxSupportedPages && numPages % record.pageCountStep == 0;
    // With a maximum of 100 and step 4, 42 pages fail on the remainder and 104 on the maximum. The
    // page count fills %n during translation, and the list of counts fills %1 afterwards.
    if (!pagesOk && problems)
        *problems << translated("Your document currently has %n page(s). Only documents with %1 pages can be printed "
                                "with the selected binding.",
                                numPages)
                         .arg(joinWithConjunction(acceptablePageCounts(record.maxSupportedPages, record.pageCountStep),
                                                  QStringLiteral(","), translated("or")));

    // Built as the same type as the supported formats so that they can be compared directly; one
    // match is enough.
    const PaperSizeAndFormat setup(paperSize, orientation, m_printManager.lock());
    bool paperOk = false;
    for (const PaperSizeAndFormat& format : record.supportedPaperFormats)
        paperOk = paperOk || format == setup;
    if (!paperOk && problems) {
        QStringList names;
        for (const PaperSizeAndFormat& format : record.supportedPaperFormats)
            names << format.toTranslatedNiceNameString();
        *problems << translated("Your document uses a paper size or orientation which is not printable with the "
                                "selected binding. Only the following ones are supported: %1.")
                         .arg(joinWithConjunction(names, QStringLiteral(","), translated("and")));
    }
    return pagesOk && paperOk;
}

} // namespace JXV::printery
