/*
 * Sorts content references into counting tables by the placeholder their path begins with, then
 * logs them or hands them out as a map of variants. The constructor passes its whole list through
 * updateContentRefInfo, which picks the table and lets count raise or lower the entry. The log
 * methods, the hasUnresolvedRefs query and contentInfo read the same tables and change nothing. An
 * entry goes away when its count runs out, so an empty table means that nothing of that kind is
 * counted, and the queries rest on that.
 */
#include <Trovia/impl/MomentaryContentRefInfo.h>

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <QStringList>

#include <algorithm>

namespace JXV::trovia::tools {

namespace {

const QString kAssetPackages = QStringLiteral("$(AssetPackages)");
const QString kPremiumContent = QStringLiteral("$(PremiumContent)");
const QString kPremiumCliparts = QStringLiteral("$(PremiumCliparts)");
const QString kBasicCliparts = QStringLiteral("$(BasicCliparts)");
const QString kUserContent = QStringLiteral("$(UserContent)");
const QString kOwnPictures = QStringLiteral("$(OwnPictures)");

// The placeholder form of the path, which tells the origin.
QString placeholderText(const std::shared_ptr<FileSystem::IPath>& path)
{
    // A null path gives an empty text, which begins with none of the placeholders, so the origin
    // tests answer false for it.
    if (!path)
        return {};
    const QString unresolved = path->unresolvedPath();
    return unresolved.isEmpty() ? path->toString() : unresolved;
}

// The package's file name without its suffix: the first folder below the package folder.
QString packageNameOf(const QString& text)
{
    // Expects a text that begins with the asset package placeholder, as its length is cut off
    // unchecked. "$(AssetPackages)/1204.pkg/img/a.png" leaves "/1204.pkg/img/a.png"; skipping the
    // empty part before the slash gives "1204.pkg", and the cut at the first dot gives "1204".
    const QString file = text.mid(kAssetPackages.size()).section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
    return file.section(QLatin1Char('.'), 0, 0);
}

bool isFree(const QString& text)
{
    return text.startsWith(QLatin1String(PIXABAY_CONTENT_PREFIX)) ||
           text.startsWith(QLatin1String(OPENCLIPART_CONTENT_PREFIX));
}

// Keeps each stored count at one or more: adding starts a new key at 1, and removing the last one
// erases the key. Removing a key that isn't there does nothing, so a count can't go negative.
template <class Key>
void count(std::map<Key, int>& table, const Key& key, bool add)
{
    if (add) {
        ++table[key];
        return;
    }
    const auto found = table.find(key);
    if (found == table.end())
        return;
    if (found->second <= 1)
        table.erase(found);
    else
        --found->second;
}

// The line is a parameter because __LINE__ written in here would give this place for every
// message.
void info(const char* function, int line, const QString& text)
{
    Logger::info() << throwSitePrefix(__FILE__, std::to_string(line), function) << text;
}

// Takes out the placeholder together with its slash, so "$(BasicCliparts)/a/b.png" becomes
// "a/b.png". A text without that placeholder comes back unchanged.
QString stripped(QString text, const QString& placeholder)
{
    return text.remove(placeholder + QLatin1Char('/'));
}

// Lists each key once, whatever its count. Path keys are turned into their placeholder form, so
// the list holds texts for both kinds of table.
template <class Key>
void appendPathTexts(QVariantList& list, const std::map<Key, int>& table)
{
    for (const auto& [key, n] : table) {
        if constexpr (std::is_same_v<Key, QString>)
            list << key;
        else
            list << placeholderText(key);
    }
}

// Gives an order that depends on the texts alone; tables keyed by path pointers are iterated in
// pointer order, which can differ from run to run.
QVariantList sortedTexts(QVariantList list)
{
    std::sort(list.begin(), list.end(), [](const QVariant& a, const QVariant& b) { return a.toString() < b.toString(); });
    return list;
}

} // namespace

MomentaryContentRefInfo::MomentaryContentRefInfo(const RefList& references)
{
    for (const auto& reference : references)
        updateContentRefInfo(reference, true);
}

bool MomentaryContentRefInfo::isAssetPackageContent(const std::shared_ptr<content::IContentRef>& reference) const
{
    return reference && placeholderText(reference->path()).startsWith(kAssetPackages);
}

bool MomentaryContentRefInfo::isPremiumContent(const std::shared_ptr<content::IContentRef>& reference) const
{
    if (!reference)
        return false;
    const QString text = placeholderText(reference->path());
    return text.startsWith(kPremiumContent) || text.startsWith(kPremiumCliparts);
}

bool MomentaryContentRefInfo::isBasicClipart(const std::shared_ptr<content::IContentRef>& reference) const
{
    return reference && placeholderText(reference->path()).startsWith(kBasicCliparts);
}

// Files the reference under the first origin that matches and adds or removes one count. A null
// reference or a reference without a path is ignored, so the tables never hold a null path, and
// logSection can dereference its keys. Availability is asked at the time of the call and picks the
// resolved or unresolved table for a removal as well as for an addition.
void MomentaryContentRefInfo::updateContentRefInfo(const std::shared_ptr<content::IContentRef>& reference, bool add)
{
    if (!reference)
        return;
    const auto path = reference->path();
    if (!path)
        return;
    const QString text = placeholderText(path);
    const bool resolved = reference->isAvailable();
    if (isAssetPackageContent(reference)) {
        bool ok = false;
        // A package whose name isn't a decimal number is counted under 0, so several such packages
        // share that one entry.
        const int number = packageNameOf(text).toInt(&ok, 10);
        count(resolved ? m_resolvedPackages : m_unresolvedPackages, ok ? number : 0, add);
        count(resolved ? m_resolvedPackageContents : m_unresolvedPackageContents, path, add);
    } else if (isPremiumContent(reference)) {
        const QStringList parts = text.split(QLatin1Char('/'));
        // The category is the two folders below the placeholder:
        // "$(PremiumContent)/Animals/Dogs/a.png" splits into four parts and gives "Animals/Dogs".
        // With fewer than three parts, as in "$(PremiumContent)/a.png", it is "Undefined".
        const QString category = parts.size() > 2 ? parts[1] + QLatin1Char('/') + parts[2] : QStringLiteral("Undefined");
        count(resolved ? m_resolvedPremiumCategories : m_unresolvedPremiumCategories, category, add);
        count(resolved ? m_resolvedPremiumPaths : m_unresolvedPremiumPaths, text, add);
    } else if (isBasicClipart(reference)) {
        count(resolved ? m_resolvedBasicCliparts : m_unresolvedBasicCliparts, text, add);
    } else if (isFree(text)) {
        // Free content has one table only; its availability isn't kept, and it doesn't count as
        // unresolved.
        count(m_freeContent, text, add);
    } else if (text.startsWith(kUserContent) || text.startsWith(kOwnPictures)) {
        count(resolved ? m_resolvedOwnContent : m_unresolvedOwnContent, path, add);
    } else {
        count(resolved ? m_resolvedUnknownFiles : m_unresolvedUnknownFiles, path, add);
    }
}

void MomentaryContentRefInfo::logContentRefs() const
{
    logResolvedContentRefs();
    logFreeContentRefs();
    logUnresolvedContentRefs();
}

// Prints one side of the tables, resolved or unresolved, one line per key without its count. The
// function name comes from the caller, so the messages carry the name of the method that asked for
// the section.
void MomentaryContentRefInfo::logSection(const char* function, const Counts<int>& packages, const Counts<QString>& premium,
                                         const Counts<QString>& cliparts, const Counts<PathKey>& own,
                                         const Counts<PathKey>& unknown) const
{
    for (const auto& [number, n] : packages)
        info(function, __LINE__, QStringLiteral("    + Package #") + QString::number(number));
    for (const auto& [text, n] : premium)
        info(function, __LINE__, QStringLiteral("    + Premium content '") + stripped(text, kPremiumContent) + QLatin1Char('\''));
    for (const auto& [text, n] : cliparts)
        info(function, __LINE__, QStringLiteral("    + Basic clipart '") + stripped(text, kBasicCliparts) + QLatin1Char('\''));
    for (const auto& [path, n] : own)
        info(function, __LINE__, QStringLiteral("    + User content '") + path->absolutePath() + QLatin1Char('\''));
    for (const auto& [path, n] : unknown)
        info(function, __LINE__, QStringLiteral("    + File from unknown source '") + path->absolutePath() + QLatin1Char('\''));
}

void MomentaryContentRefInfo::logResolvedContentRefs() const
{
    info(__func__, __LINE__, QStringLiteral("=== Resolved content ==="));
    logSection(__func__, m_resolvedPackages, m_resolvedPremiumPaths, m_resolvedBasicCliparts, m_resolvedOwnContent,
               m_resolvedUnknownFiles);
    info(__func__, __LINE__, QStringLiteral("=========================="));
}

void MomentaryContentRefInfo::logFreeContentRefs() const
{
    // Without free content not even the heading is printed, unlike the resolved section, which
    // prints its frame even when empty.
    if (m_freeContent.empty())
        return;
    info(__func__, __LINE__, QStringLiteral("=== Free content ==="));
    for (const auto& [text, n] : m_freeContent)
        info(__func__, __LINE__, QStringLiteral("    + Free online content '") + text + QLatin1Char('\''));
    info(__func__, __LINE__, QStringLiteral("=========================="));
}

void MomentaryContentRefInfo::logUnresolvedContentRefs() const
{
    if (!hasUnresolvedRefs()) {
        info(__func__, __LINE__, QStringLiteral("No unresolved content"));
        return;
    }
    info(__func__, __LINE__, QStringLiteral("=== Unresolved content ==="));
    logSection(__func__, m_unresolvedPackages, m_unresolvedPremiumPaths, m_unresolvedBasicCliparts, m_unresolvedOwnContent,
               m_unresolvedUnknownFiles);
    info(__func__, __LINE__, QStringLiteral("=========================="));
}

bool MomentaryContentRefInfo::hasUnresolvedRefs() const
{
    // The premium path and package content tables needn't be asked: updateContentRefInfo changes
    // them together with the category and package tables.
    return !m_unresolvedPackages.empty() || !m_unresolvedPremiumCategories.empty() ||
           !m_unresolvedBasicCliparts.empty() || !m_unresolvedOwnContent.empty() || !m_unresolvedUnknownFiles.empty();
}

// The numbers come out ascending and without repeats, as they are map keys. A 0 stands for
// packages whose names aren't numbers.
QList<int> MomentaryContentRefInfo::unresolvedPackageIds() const
{
    QList<int> ids;
    for (const auto& [number, n] : m_unresolvedPackages)
        ids << number;
    return ids;
}

QMap<QString, QVariant> MomentaryContentRefInfo::contentInfo() const
{
    QList<int> numbers;
    for (const auto* table : {&m_resolvedPackages, &m_unresolvedPackages})
        for (const auto& [number, n] : *table)
            numbers << number;
    // Each table is ascending, but one follows the other: resolved 3 and 9 with unresolved 5 gives
    // 3, 9, 5 before sorting. A number that is in both tables is listed twice.
    std::sort(numbers.begin(), numbers.end());
    QVariantList packages;
    for (int number : numbers)
        packages << number;

    // Gathers package, premium and basic clipart references, resolved and unresolved together; the
    // split by availability isn't passed on.
    QVariantList dorvane;
    appendPathTexts(dorvane, m_resolvedPackageContents);
    appendPathTexts(dorvane, m_unresolvedPackageContents);
    for (const auto* table : {&m_resolvedPremiumPaths, &m_unresolvedPremiumPaths, &m_resolvedBasicCliparts,
                              &m_unresolvedBasicCliparts})
        appendPathTexts(dorvane, *table);
    QVariantList free;
    appendPathTexts(free, m_freeContent);
    QVariantList own;
    appendPathTexts(own, m_resolvedOwnContent);
    appendPathTexts(own, m_unresolvedOwnContent);
    QVariantList unknown;
    appendPathTexts(unknown, m_resolvedUnknownFiles);
    appendPathTexts(unknown, m_unresolvedUnknownFiles);

    // "PremiumContent" is a yes or no value, "Packages" a list of numbers, and the other entries
    // are sorted lists of texts.
    return {{QStringLiteral("PremiumContent"),
             !m_resolvedPremiumCategories.empty() || !m_unresolvedPremiumCategories.empty()},
            {QStringLiteral("Packages"), packages},
            {QStringLiteral("DorvaneReferences"), sortedTexts(dorvane)},
            {QStringLiteral("FreeReferences"), sortedTexts(free)},
            {QStringLiteral("OwnReferences"), sortedTexts(own)},
            {QStringLiteral("UnknownReferences"), sortedTexts(unknown)}};
}

} // namespace JXV::trovia::tools
