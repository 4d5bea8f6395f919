/*
 * Runs searches that renew their result list whenever a filter, a source or the chosen group
 * changes. Each such change ends in invalidate, which evaluates at once or, while an update is
 * open, leaves a mark for endUpdate. evaluate asks the concrete search for its candidates, drops
 * types that are not wanted, keeps what passes the filters and then signals the new results. The
 * factory at the end builds either kind of search from a description map and looks up sources and
 * filters in the object registry.
 */
#include <Content/AbstractContents.h>
#include <Content/ContentSearches.h>

#include <Core/BaseException.h>
#include <Core/IObjectRegistry.h>
#include <Core/Logger.h>

#include <algorithm>

namespace JXV::content {

namespace {

// The fixed keys come before the meta data, so a meta data entry called "Name" or "Type" is not
// reached. For a content that is no AbstractBasicContent, "Tags" and "Visibility" are looked up in
// the meta data instead. Visibility is given as the decimal number of its enum value, and accepted
// values have to be written the same way.
QStringList propertyTexts(const IContent& content, const QString& key)
{
    if (key == QLatin1String("Name"))
        return {content.getName()};
    if (key == QLatin1String("Type"))
        return {QString::fromStdString(content.getType())};
    if (const auto* basic = dynamic_cast<const AbstractBasicContent*>(&content)) {
        if (key == QLatin1String("Tags"))
            return basic->tags();
        if (key == QLatin1String("Visibility"))
            return {QString::number(static_cast<int>(basic->visibility()))};
    }
    // An absent key gives no texts, so no accepted value matches it, not even an empty one. A key
    // that is present with an empty text gives one empty text, which an empty value does match.
    if (!content.hasMetaData(key))
        return {};
    const QVariant value = content.getMetaDataValue(key);
    // Qt can also convert a plain string to a list, so strings are kept out here and take the
    // single-value way below.
    if (value.canConvert<QStringList>() && value.type() != QVariant::String)
        return value.toStringList();
    return {value.toString()};
}

// Keywords match as part of the name or of a tag, without regard to case, whereas other keys need
// the whole text in the same case. An empty keyword is part of every name and so matches each
// content.
bool keywordMatches(const IContent& content, const QString& keyword)
{
    if (content.getName().contains(keyword, Qt::CaseInsensitive))
        return true;
    if (const auto* basic = dynamic_cast<const AbstractBasicContent*>(&content))
        for (const QString& tag : basic->tags())
            if (tag.contains(keyword, Qt::CaseInsensitive))
                return true;
    return false;
}

} // namespace

void ContentSearchFilterCompare::setAcceptedValues(const QStringList& values)
{
    // Leaving early for an equal list spares the searches that follow this filter a new
    // evaluation.
    if (values == m_values)
        return;
    m_values = values;
    notifyChanged();
}

void ContentSearchFilterCompare::setMatchAll(bool all)
{
    if (all == m_matchAll)
        return;
    m_matchAll = all;
    notifyChanged();
}

// Counts the accepted values that match, not the matching texts of the content. With the values
// red and blue and the tags red and green the result is 1: enough when one match will do, too few
// when all must match, as 1 is not 2.
int ContentSearchFilterCompare::matchedValues(const IContent& content) const
{
    if (m_key == QLatin1String("Keywords"))
        return static_cast<int>(std::count_if(m_values.begin(), m_values.end(),
                                              [&content](const QString& value) { return keywordMatches(content, value); }));
    const QStringList own = propertyTexts(content, m_key);
    return static_cast<int>(
        std::count_if(m_values.begin(), m_values.end(), [&own](const QString& value) { return own.contains(value); }));
}

bool ContentSearchFilterCompare::check(const std::shared_ptr<IContent>& content) const
{
    if (!content)
        return false;
    // No accepted values means no restriction, so the content passes.
    if (m_values.isEmpty())
        return true;
    const int matched = matchedValues(*content);
    return m_matchAll ? matched == m_values.size() : matched > 0;
}

bool ContentSearchFilterCompare::check(const std::shared_ptr<IContent>& content, HitCounts& hits) const
{
    if (!content)
        return false;
    if (m_values.isEmpty())
        return true;
    const int matched = matchedValues(*content);
    const bool kept = m_matchAll ? matched == m_values.size() : matched > 0;
    // Counts add up when several filters share the map: 2 from one and 1 from the next give 3. A
    // content that is refused adds nothing. The key is a bare pointer, so the counts mean
    // something only while the contents live.
    if (kept)
        hits[content.get()] += matched;
    return kept;
}

// Only the outermost end evaluates, and only if something changed: from depth 2 the first call
// goes to 1 and does nothing more, the second reaches 0 and evaluates once for all changes. A call
// without an open update is ignored, so the depth cannot fall below zero.
void AbstractContentSearch::endUpdate()
{
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0 && m_dirty)
        evaluate();
}

void AbstractContentSearch::invalidate()
{
    m_dirty = true;
    if (m_updateDepth == 0)
        evaluate();
}

void AbstractContentSearch::follow(const std::shared_ptr<IContentSearchFilter>& filter)
{
    if (filter)
        m_connections.emplace_back(filter->connectChanged([this] { invalidate(); }));
}

void AbstractContentSearch::addFilter(const std::shared_ptr<IContentSearchFilter>& filter)
{
    if (!filter)
        return;
    m_filters.push_back(filter);
    follow(filter);
    invalidate();
}

// An empty set lifts the restriction and lets contents of all types through.
void AbstractContentSearch::restrictTypes(std::set<std::string> types)
{
    m_types = std::move(types);
    invalidate();
}

void AbstractContentSearch::evaluate()
{
    // Cleared before the candidates are gathered, so a change reported during the work is not
    // wiped out at the end.
    m_dirty = false;
    ContentList kept;
    for (auto& content : candidates()) {
        if (!content || (!m_types.empty() && m_types.count(content->getType()) == 0))
            continue;
        // Without filters all_of is true and each content of an accepted type stays. The candidate
        // list belongs to this call alone, so contents can be moved out of it.
        if (std::all_of(m_filters.begin(), m_filters.end(), [&content](const auto& filter) { return filter->check(content); }))
            kept.push_back(std::move(content));
    }
    // Replaced before the signal, so slots read the new results. The signal is sent even if the
    // list came out the same.
    m_results = std::move(kept);
    m_resultsChanged.emit();
}

FilterBasedContentSearch::FilterBasedContentSearch(std::vector<std::shared_ptr<AbstractContentSource>> sources,
                                                   std::shared_ptr<IContentSearchFilter> filter)
    : m_filter(std::move(filter))
{
    if (!m_filter)
        JXV_THROW(BaseException, "A filter-based search needs a filter");
    for (const auto& source : sources) {
        if (!source)
            continue;
        // The search holds its sources weakly, as the lock in candidates shows. A source that has
        // gone adds no contents and does not stop the search.
        m_sources.push_back(source);
        m_sourceConnections.emplace_back(source->contentsChangedSignal()->connect([this] { invalidate(); }));
    }
    // Has to come last: addFilter evaluates at once, and candidates needs the sources to be in
    // place by then.
    addFilter(m_filter);
}

ContentList FilterBasedContentSearch::candidates() const
{
    ContentList all;
    for (const auto& weak : m_sources)
        if (const auto source = weak.lock())
            all.insert(all.end(), source->contents().begin(), source->contents().end());
    return all;
}

GroupBasedContentSearch::GroupBasedContentSearch() { invalidate(); }

void GroupBasedContentSearch::setGroup(const std::shared_ptr<IContentGroup>& group)
{
    m_group = group;
    m_groupConnection = group ? group->connectChanged([this] { invalidate(); }) : nod::connection();
    invalidate();
}

void GroupBasedContentSearch::clearGroup() { setGroup(nullptr); }

ContentList GroupBasedContentSearch::candidates() const
{
    ContentList contents;
    if (!m_group)
        return contents;
    // References that are unavailable or have no content stay in the group and are only passed
    // over for this result. The order of the group is kept.
    for (const auto& ref : m_group->contentRefs())
        if (ref && ref->isAvailable())
            if (auto content = ref->content())
                contents.push_back(std::move(content));
    return contents;
}

namespace {

// Qt turns a lone string into a list of one, so a description can name a single id without
// wrapping it in a list.
QStringList textList(const QVariant& value)
{
    return value.isValid() ? value.toStringList() : QStringList{};
}

} // namespace

std::shared_ptr<IRegisteredObject> ContentSearchFactory::createObject(const QMap<QString, QVariant>& description)
{
    const auto held = m_registry.lock();
    if (!held)
        JXV_THROW(BaseException, "The object registry of the search factory is gone");
    IObjectRegistry& registry = *held;
    const QString type = description.value(QStringLiteral("Type")).toString();
    std::shared_ptr<AbstractContentSearch> search;
    if (type == QLatin1String("FilterBased")) {
        std::vector<std::shared_ptr<AbstractContentSource>> sources;
        // A source the host does not serve leaves the search without its contents, not without the search.
        for (const QString& id : textList(description.value(QStringLiteral("Sources")))) {
            if (auto source = registry.getObjectIfAvailable<AbstractContentSource>(id.toStdString()))
                sources.push_back(std::move(source));
            else
                Logger::warning() << "Content/impl/ContentSearches.cpp [createRegisteredObject] No content source '" << id
                                  << "' for a search";
        }
        // The new filter has no accepted values yet and lets everything pass until some are set.
        const QString key = description.value(QStringLiteral("Key"), QStringLiteral("Keywords")).toString();
        search = std::make_shared<FilterBasedContentSearch>(std::move(sources),
                                                            std::make_shared<ContentSearchFilterCompare>(key));
    } else if (type == QLatin1String("GroupBased")) {
        search = std::make_shared<GroupBasedContentSearch>();
    } else {
        JXV_THROW(BaseException, "Unknown search type '" + type.toStdString() + "'");
    }
    // This call and each addFilter below evaluate the search again; nobody is connected to it yet,
    // so only the last result counts.
    search->restrictTypes(m_types);
    for (const QString& id : textList(description.value(QStringLiteral("Filters"))))
        search->addFilter(registry.getObject<IContentSearchFilter>(id.toStdString()));
    return search;
}

} // namespace JXV::content
