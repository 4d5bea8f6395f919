/*
 * Keeps named groups of content references in memory and turns a whole group source into compact
 * JSON and back. A source holds its groups in a vector, which gives their order, and a map from id
 * to vector index, and the two have to change together. Reading checks the bytes step by step,
 * throws at the first fault it meets, and only at the end fills a fresh source through addGroups.
 * Writing walks the groups, takes the path text of each reference and hands the bytes to the
 * path's checked write.
 */
#include <Content/ContentGroups.h>

#include <Core/BaseException.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <set>

namespace JXV::content {

// An equal name is ignored, so a slot that writes the same name back does not start an endless
// round of signals. The name is stored before either signal goes out, so slots that read the group
// see the new one.
void ContentGroup::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    m_nameChanged.emit(m_name);
    m_changed.emit();
}

// Unlike setName this compares nothing: setting an equal list also tells the listeners of a
// change.
void ContentGroup::setContentRefs(ContentRefList refs)
{
    m_refs = std::move(refs);
    m_changed.emit();
}

std::shared_ptr<IContentGroup> ContentGroupSource::groupByID(const std::string& id) const
{
    const auto found = m_positions.find(id);
    return found == m_positions.end() ? nullptr : m_groups[found->second];
}

// Built anew rather than patched, because erasing a group shifts those behind it. With A, B, C at
// 0, 1, 2, removing A leaves B at 0 and C at 1, and the old entries would point at the wrong group
// or past the end.
void ContentGroupSource::reindex()
{
    m_positions.clear();
    for (std::size_t index = 0; index < m_groups.size(); ++index)
        m_positions[m_groups[index]->id()] = index;
}

// Names, unlike ids, may repeat. The walk follows the order of the vector, so the first group with
// the name wins.
std::shared_ptr<IContentGroup> ContentGroupSource::groupByName(const QString& name) const
{
    for (const auto& group : m_groups)
        if (group->name() == name)
            return group;
    return nullptr;
}

void ContentGroupSource::addGroups(const ContentGroupList& groups)
{
    bool changed = false;
    for (const auto& group : groups) {
        if (!group)
            continue;
        // emplace leaves a known id alone. A new id is mapped to the index its group is about to
        // be pushed to, so with two groups held it gets 2. A known id yields its old position,
        // where the new group takes the place of the old one and the order stays.
        const auto [position, added] = m_positions.emplace(group->id(), m_groups.size());
        if (added)
            m_groups.push_back(group);
        else
            m_groups[position->second] = group;
        changed = true;
    }
    // One signal covers the whole batch; an empty list or one of nulls sends none.
    if (changed)
        m_groupsChanged.emit();
}

void ContentGroupSource::removeGroups(const ContentGroupList& groups)
{
    const auto before = m_groups.size();
    m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(),
                                  [&groups](const auto& own) {
                                      // Compares pointers, not ids: another group object that
                                      // carries the same id does not remove the one held here.
                                      return std::find(groups.begin(), groups.end(), own) != groups.end();
                                  }),
                   m_groups.end());
    // An unchanged size means nothing was erased, so the index map still fits and no signal is
    // due.
    if (m_groups.size() == before)
        return;
    reindex();
    m_groupsChanged.emit();
}

std::shared_ptr<IContentGroup> ContentGroupFactory::createGroup(const std::optional<std::string>& id) const
{
    // A missing id and an empty one are treated alike and get a fresh UUID, since fromBytes
    // refuses a group with an empty id.
    if (id && !id->empty())
        return std::make_shared<ContentGroup>(*id);
    return std::make_shared<ContentGroup>(QUuid::createUuid().toString(QUuid::WithBraces).toStdString());
}

ContentGroupSourceSerializer::ContentGroupSourceSerializer(std::weak_ptr<IContentRefFactory> refFactory)
    : m_refFactory(std::move(refFactory))
{
}

QByteArray ContentGroupSourceSerializer::toBytes(const IContentGroupSource& source) const
{
    QJsonArray groups;
    for (const auto& group : source.groups()) {
        QJsonArray contents;
        // A reference without a path has no text to store and is left out, so a group read back
        // can be shorter than the one written.
        for (const auto& ref : group->contentRefs())
            if (ref && ref->path())
                contents.append(ref->path()->unresolvedPath());
        groups.append(QJsonObject{{QStringLiteral("id"), QString::fromStdString(group->id())},
                                  {QStringLiteral("name"), group->name()},
                                  {QStringLiteral("contents"), contents}});
    }
    // The version has to stay in step with fromBytes, which accepts 1 and nothing else.
    const QJsonObject root{{QStringLiteral("formatVersion"), 1}, {QStringLiteral("groups"), groups}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool ContentGroupSourceSerializer::serialize(const IContentGroupSource& source,
                                             const std::shared_ptr<FileSystem::IPath>& file) const
{
    // The path's write replaces the file by a rename, so a reader sees the old file or the new one.
    if (!file || file->isEmpty()) {
        m_lastWriteProblem = QStringLiteral("No group file to write");
        return false;
    }
    const auto written = file->writeChecked(toBytes(source));
    // Kept from the last call alone: the next serialize overwrites it, so lastWriteProblem belongs
    // right after the call it is asked about.
    m_lastWriteProblem = written.message();
    return written.ok();
}

QString ContentGroupSourceSerializer::lastWriteProblem() const { return m_lastWriteProblem; }

namespace {

// Marked as not returning, so the checks that call it need no else branch and the code after them
// can rely on the checked value.
[[noreturn]] void fail(const QString& origin, const std::string& what)
{
    JXV_THROW(BaseException, "Group file '" + origin.toStdString() + "' unusable: " + what);
}

// Tells a missing key from one of the wrong type; toString alone would give an empty text for
// both. An empty text passes, so a caller that cannot use one, as with the id, has to check for
// it.
QString textAt(const QJsonObject& object, const char* key, const QString& origin, const std::string& where)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        fail(origin, where + " lacks \"" + key + "\"");
    if (!value.isString())
        fail(origin, where + " has a \"" + key + "\" that is not a text");
    return value.toString();
}

} // namespace

std::shared_ptr<IContentGroupSource> ContentGroupSourceSerializer::fromBytes(const QByteArray& bytes,
                                                                             const QString& origin) const
{
    // Checked here as well as in deserialize, because bytes can also be handed in without a file.
    if (bytes.size() > maxFileSize)
        fail(origin, "larger than 64 MiB");
    // Qt's reader refuses documents nested too deep and numbers it cannot hold.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        fail(origin, "not JSON (" + error.errorString().toStdString() + " at offset " + std::to_string(error.offset) + ")");
    if (!document.isObject())
        fail(origin, "not a JSON object");
    const QJsonObject root = document.object();
    const QJsonValue version = root.value(QStringLiteral("formatVersion"));
    // JSON knows one kind of number, so 1 and 1.0 both pass, while 2 or the text "1" fails.
    if (!version.isDouble() || version.toDouble() != 1.0)
        fail(origin, "\"formatVersion\" is not 1");
    const QJsonValue groupsValue = root.value(QStringLiteral("groups"));
    if (!groupsValue.isArray())
        fail(origin, "\"groups\" is not an array");
    const QJsonArray groups = groupsValue.toArray();
    if (groups.size() > maxGroups)
        fail(origin, "more than " + std::to_string(maxGroups) + " groups");
    // Held for the whole loop, so the factory cannot vanish between two groups.
    const auto refFactory = m_refFactory.lock();
    if (!refFactory)
        fail(origin, "no content reference factory");

    // Everything is read into a new source: a file that fails anywhere changes nothing.
    ContentGroupList read;
    read.reserve(static_cast<std::size_t>(groups.size()));
    std::set<std::string> ids;
    for (int index = 0; index < groups.size(); ++index) {
        const std::string where = "group " + std::to_string(index);
        if (!groups.at(index).isObject())
            fail(origin, where + " is not an object");
        const QJsonObject object = groups.at(index).toObject();
        const QString id = textAt(object, "id", origin, where);
        // Without the check for repeats, addGroups would let the later group silently replace the
        // earlier one with the same id.
        if (id.isEmpty() || !ids.insert(id.toStdString()).second)
            fail(origin, where + " has an empty or repeated \"id\"");
        auto group = std::make_shared<ContentGroup>(id.toStdString(), textAt(object, "name", origin, where));
        const QJsonValue contentsValue = object.value(QStringLiteral("contents"));
        if (!contentsValue.isArray())
            fail(origin, where + " has no array \"contents\"");
        const QJsonArray contents = contentsValue.toArray();
        if (contents.size() > maxContentsPerGroup)
            fail(origin, where + " holds too many contents");
        // The group's texts up to the first entry that is none become references together; the
        // first entry that fails, in the file's order, names the fault.
        std::vector<QString> texts;
        texts.reserve(static_cast<std::size_t>(contents.size()));
        bool allTexts = true;
        for (const QJsonValue& entry : contents) {
            QString text = entry.toString();
            if (!entry.isString() || text.isEmpty()) {
                allTexts = false;
                break;
            }
            texts.push_back(std::move(text));
        }
        ContentRefList refs = refFactory->createContentRefs(std::move(texts), nullptr);
        // The loop above stops at the first entry that is no text and skips none, so reference n
        // belongs to entry n and the message can quote it. With a good path, a bad path and the
        // number 7, the bad path is reported, not the 7.
        for (std::size_t entry = 0; entry < refs.size(); ++entry)
            if (!refs[entry])
                fail(origin, where + " has a content that names no place: '"
                                 + contents.at(static_cast<int>(entry)).toString().toStdString() + "'");
        if (!allTexts)
            fail(origin, where + " has a content that is not a path text");
        group->setContentRefs(std::move(refs));
        read.push_back(std::move(group));
    }
    auto source = std::make_shared<ContentGroupSource>();
    source->addGroups(read);
    return source;
}

std::shared_ptr<IContentGroupSource> ContentGroupSourceSerializer::deserialize(
    const std::shared_ptr<FileSystem::IPath>& file) const
{
    if (!file || !file->isFile())
        fail(file ? file->toString() : QString(), "no such file");
    if (file->size() > maxFileSize)
        fail(file->toString(), "larger than 64 MiB");
    // The limit is one byte above maxFileSize, so bytes that come back too long, as from a file
    // that grew after the size check, still fail the check in fromBytes.
    const auto bytes = file->readAll(maxFileSize + 1);
    if (!bytes)
        fail(file->toString(), "unreadable");
    return fromBytes(*bytes, file->toString());
}

} // namespace JXV::content
