/*
 * Turns the events of the HTTP access service's history into rows of one rich-text line each, with
 * an icon, a time stamp and layout hints. Events come in through a GuiEventRelay, first those the
 * history already holds, then later ones in batches on the model's thread, and are appended oldest
 * first; reversing the order is left to a proxy. Rows hold their events weakly, so a row outlives
 * its event and then answers with empty data. The text is built on request from the event's type,
 * with addresses and ids from outside shortened and escaped on the way.
 */
#include <Vistrel/Network/impl/OnlineEventModel.h>

#include <Vistrel/Network/UrlUIString.h>
#include <Vistrel/Network/impl/GuiEventRelay.h>
#include <Vistrel/StartScreenSettings.h>

#include <Wirely/Authentication/RequestAuthenticatorEventDescs.h>
#include <Content/IHttpAccess.h>
#include <Wirely/NetworkEventDescs.h>

#include <Core/BaseException.h>

#include <QApplication>
#include <QFont>
#include <QSize>

namespace JXV::uibase {

namespace {

const QString connectedIconPath = QStringLiteral(":/Network/online_status_indicator_connected.png");
const QString disconnectedIconPath = QStringLiteral(":/Network/online_status_indicator_disconnected.png");

// Outside text as the rich-text line may hold it: cut to a readable length, then escaped.
QString outsideText(const QString& text)
{
    // The limit counts UTF-16 units before escaping. Cutting the escaped text instead could split
    // an entity such as "&lt;" in the middle.
    if (text.size() <= OnlineEventModel::MaxOutsideTextLength)
        return text.toHtmlEscaped();
    int cut = OnlineEventModel::MaxOutsideTextLength;
    // Never leave half a surrogate pair at the end: with a limit of 10 and an emoji in units 9 and
    // 10, the cut moves back to 9 and drops the emoji whole.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return (text.left(cut) + QChar(0x2026)).toHtmlEscaped();
}

// UTF-8 from an event, read no further than a line can show.
QString outsideUtf8(const std::string& text)
{
    // A UTF-8 character has at most four bytes, so this many bytes still decode to more units than
    // the limit, and outsideText() sees that the text was too long and adds its ellipsis. With a
    // limit of 100 it reads 404 bytes. A character split at the end lies beyond the part that is
    // kept.
    constexpr std::size_t enough = 4 * (OnlineEventModel::MaxOutsideTextLength + 1);
    return QString::fromUtf8(text.data(), static_cast<int>(std::min(text.size(), enough)));
}

QString addressText(const network::AbstractNetworkEventDesc& event)
{
    // Escaping comes last, as urlUIString() has to work on the raw URL. Path and query are dropped
    // here, so they reach neither the row nor a clipboard copy of the log.
    return outsideText(network::ui::utils::urlUIString(outsideUtf8(event.address), true));
}

QString idText(const network::AbstractRequestAuthenticatorEventDesc& event)
{
    return outsideText(outsideUtf8(event.authenticatorId));
}

QString supportAddress() { return QString::fromLatin1(StartScreenSettings::supportEmailAddress); }

// Compares the type first, which spares most failed casts, and matches it exactly: an event
// deriving from Event but reporting another type gives null.
template <class Event>
const Event* as(const IEventDesc& event)
{
    return event.type() == Event::s_type ? dynamic_cast<const Event*>(&event) : nullptr;
}

} // namespace

OnlineEventModel::OnlineEventModel(std::shared_ptr<network::IHttpAccess> access, QObject* parent)
    : QAbstractListModel(parent)
{
    m_connectedIcon.addFile(connectedIconPath, QSize(), QIcon::Normal, QIcon::Off);
    m_disconnectedIcon.addFile(disconnectedIconPath, QSize(), QIcon::Normal, QIcon::Off);
    // The callback may hold a bare this because the relay is a member: its destructor stops
    // deliveries before the model is gone. Without an access service the history is null and the
    // model starts empty.
    m_relay = std::make_unique<GuiEventRelay>(this, access ? access->eventHistory() : nullptr,
                                              [this](GuiEventRelay::Batch&& batch) { appendEvents(std::move(batch)); });
    // Deliveries are queued calls, so none can run before the constructor returns, and the initial
    // events always get the first rows.
    const auto held = m_relay->takeInitialEvents();
    appendEvents({held.begin(), held.end()});
}

// Defined here, where GuiEventRelay is a complete type, as the unique_ptr needs to delete it.
OnlineEventModel::~OnlineEventModel() = default;

// Bypasses the relay, so it must be called on the model's thread. Only a weak reference is stored:
// the caller or a history has to keep the event alive for the row to show anything.
void OnlineEventModel::addEvent(std::shared_ptr<const IEventDesc> event)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_events.push_back(event);
    endInsertRows();
}

void OnlineEventModel::appendEvents(std::vector<std::weak_ptr<const IEventDesc>>&& events)
{
    // An empty batch would give a last row below the first, which beginInsertRows() does not
    // allow.
    if (events.empty())
        return;
    const int first = rowCount();
    // The last row is inclusive: three events added to five rows announce rows 5 to 7.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(events.size()) - 1);
    if (m_events.empty())
        m_events = std::move(events);
    else
        m_events.insert(m_events.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
    endInsertRows();
}

std::shared_ptr<const IEventDesc> OnlineEventModel::event(int row) const
{
    // Null means either a row out of range or an event that has been dropped. The returned pointer
    // keeps the event alive while the caller reads it.
    return row >= 0 && row < rowCount() ? m_events[static_cast<std::size_t>(row)].lock() : nullptr;
}

int OnlineEventModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_events.size());
}

int OnlineEventModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant OnlineEventModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

QVariant OnlineEventModel::data(const QModelIndex& index, int role) const
{
    if (index.column() < 0 || index.model() == nullptr)
        return {};
    // Once the event is gone every role is empty, the sort key too, which is why the log's proxy
    // compares row numbers instead of keys.
    const auto event = this->event(index.row());
    if (!event)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return logMessage(event);
    case Qt::DecorationRole:
        // Any category other than Success gets the disconnected icon, not just failures.
        return event->category() == IEventDesc::Success ? m_connectedIcon : m_disconnectedIcon;
    case Qt::ToolTipRole:
        return tr("Click the event log to copy it to the clipboard, e.g. for pasting the information in a text "
                  "file.") +
               QStringLiteral("<br/>") + tr("Click outside to close the event log.");
    case Qt::FontRole:
        return QApplication::font();
    case Qt::SizeHintRole:
        // The width sets where the log's delegate wraps: 20 for the icon plus 8 on the left and 5
        // off the right edge leave 468 pixels of text. The height is only an upper bound for the
        // text rectangle; the delegate measures the real row height itself.
        return QSize(500, 1000);
    case IconSizeRole:
        return QSize(20, 20);
    case SortKeyRole:
        // With ten rows the newest, row 9, has key 0 and row 0 has key 9. Each append shifts the
        // keys of all older rows but not their order among themselves.
        return rowCount() - 1 - index.row();
    case TimeStampRole:
        return timeStampText(*event);
    default:
        return {};
    }
}

QString OnlineEventModel::timeStampText(const IEventDesc& event)
{
    return event.timeStamp().toString(Qt::ISODateWithMs);
}

QString OnlineEventModel::logMessage(std::shared_ptr<const IEventDesc> event) const
{
    if (!event)
        return {};
    // The log shows this line as HTML, so whatever classText() adds from an event must already be
    // escaped.
    return timeStampText(*event) + QLatin1Char(' ') + classText(*event);
}

QString OnlineEventModel::classText(const IEventDesc& event) const
{
    using namespace network;
    const QString success = tr("Success");
    const QString fail = tr("Fail");
    const QString httpStatus = tr("HTTP status");
    const QString authentication = tr("Authentication");
    const auto failure = [&](const QString& sentence, const AbstractRequestAuthenticatorEventDesc& authEvent) {
        // The four-argument arg() replaces all markers in one pass, so a "%1" inside an id stays
        // as text. Chained single calls would expand it.
        return QStringLiteral("%1: %2: %3 (%4)").arg(fail, authentication, sentence, idText(authEvent));
    };
    // Appended only for the timeout and the unexpected error, whose events also carry the reply's
    // status and error.
    const auto replyDetails = [&](const ResponseFailureInfo& info) {
        return QStringLiteral(" (%1: %2) (%3)").arg(httpStatus, statusString(info.status), errorString(info.error));
    };

    if (const auto* e = as<RequestSuccessEventDesc>(event))
        return QStringLiteral("%1: %2 (%3: %4)").arg(success, addressText(*e), httpStatus, statusString(e->status));
    if (const auto* e = as<RequestFailureEventDesc>(event))
        return QStringLiteral("%1: %2 (%3: %4) (%5)")
            .arg(fail, addressText(*e), httpStatus, statusString(e->status), errorString(e->error));
    if (const auto* e = as<RequestWrongChecksumEventDesc>(event))
        return QStringLiteral("%1: %2 (%3)").arg(fail, addressText(*e), tr("Wrong checksum"));
    if (const auto* e = as<AuthenticatorEnabledStateChangedEventDesc>(event))
        return QStringLiteral("%1: %2 (%3)")
            .arg(authentication,
                 e->enabled ? tr("The authentication renewal was activated.")
                            : tr("The authentication renewal was paused."),
                 idText(*e));
    if (const auto* e = as<AuthenticatorTokenFetchSuccessfulEventDesc>(event))
        return QStringLiteral("%1: %2 (%3)").arg(success, tr("The authentication token was renewed."), idText(*e));
    if (const auto* e = as<AuthenticatorInvalidCredentialsEventDesc>(event))
        return failure(tr("The credentials sent to the authorization service were rejected. If your account is "
                          "valid, please contact us at %1.")
                           .arg(supportAddress()),
                       *e);
    if (const auto* e = as<AuthenticatorRefreshTokenExpiredEventDesc>(event))
        return failure(
            tr("The authentication token expired. If this keeps happening please contact us at %1.").arg(supportAddress()),
            *e);
    if (const auto* e = as<AuthenticatorTimeoutEventDesc>(event))
        return failure(tr("The token request timed out. Please check your internet connection."), *e) +
               replyDetails(*e);
    if (const auto* e = as<AuthenticatorServerErrorEventDesc>(event))
        return failure(tr("A server error occurred. Please contact us at %1.").arg(supportAddress()), *e);
    if (const auto* e = as<AuthenticatorTooManyRequestsEventDesc>(event))
        return failure(tr("The server is overloaded. Please try again later."), *e);
    if (const auto* e = as<AuthenticatorJsonErrorEventDesc>(event))
        return failure(tr("The server response could not be parsed. Please contact us at %1.").arg(supportAddress()),
                       *e);
    if (const auto* e = as<AuthenticatorUnexpectedErrorEventDesc>(event))
        return failure(tr("An unexpected error occurred. Please contact us at %1.").arg(supportAddress()), *e) +
               replyDetails(*e);

    // Reached by a type without a branch above. The row then shows the bare type name, escaped
    // like other outside text, while the warning gets it unescaped. A new event type needs its own
    // branch to get a readable sentence.
    const QString type = outsideUtf8(event.type());
    warnAt(__FILE__, std::to_string(__LINE__), "logMessage",
           "Unexpected network event " + type.left(MaxOutsideTextLength).toStdString());
    return outsideText(type);
}

} // namespace JXV::uibase
