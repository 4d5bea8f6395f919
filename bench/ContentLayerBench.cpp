// The content layer: a group file of 10,000 entries (100 groups of 100 contents) saved and loaded
// through the group-source serializer, beside a plain QJsonDocument dump and parse of the same
// data; and a keyword search over 20,000 contents through a filter-based search, beside a plain
// loop applying the same test to the same list.

#include "BenchSupport.h"

#include <Content/AbstractContents.h>
#include <Content/ContentGroups.h>
#include <Content/ContentSearches.h>
#include <Content/ISimpleContentSource.h>
#include <Content/ContentServices.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace JXV;
using namespace JXV::content;
using namespace bench;

namespace {

// Two function-local static fixtures, one of content groups and one of searchable contents, are
// built on first use and shared by the benchmarks below. The benchmarks come in pairs: one times a
// content-layer operation, the other does comparable work by hand with plain Qt types. The main
// function pairs them by registered name to report the ratio of their medians.
constexpr int kGroups = 100;
constexpr int kContentsPerGroup = 100;
constexpr int kSearchedContents = 20000;

// The references the host reads a group file into: the content layer's own factory over a path
// factory that knows the user content folder, so every entry is resolved as it is when a document
// loads.
std::shared_ptr<ContentRefFactory> realRefFactory()
{
    // Static, because the directory is deleted when this object dies, and the provider keeps its
    // path registered for later calls. It is declared before the provider, so at exit it is
    // destroyed after it.
    static QTemporaryDir folder;
    // The path factory holds its provider weakly.
    static const auto provider = [] {
        auto made = std::make_shared<FileSystem::PathProvider>();
        made->registerPath(QStringLiteral("UserContent"), folder.path(), {});
        return made;
    }();
    return std::make_shared<ContentRefFactory>(std::make_shared<FileSystem::PathFactory>(provider), nullptr);
}

// The variable in front must be the name registered in realRefFactory. For example, group 3 and
// index 7 give $(UserContent)/Data/3-7.png; no such file is created.
QString contentPath(int group, int index)
{
    return QStringLiteral("$(UserContent)/Data/%1-%2.png").arg(group).arg(index);
}

struct GroupFixture
{
    GroupFixture()
    {
        ContentGroupList groups;
        for (int group = 0; group < kGroups; ++group) {
            auto made = std::make_shared<ContentGroup>(QStringLiteral("{group-%1}").arg(group).toStdString(),
                                                       QStringLiteral("Group %1").arg(group));
            ContentRefList list;
            for (int index = 0; index < kContentsPerGroup; ++index)
                list.push_back(refs->createContentRef(contentPath(group, index), nullptr));
            made->setContentRefs(std::move(list));
            groups.push_back(std::move(made));
        }
        source.addGroups(groups);
        // Must follow addGroups: the load benchmark reads these bytes, and taken earlier they
        // would hold no groups.
        bytes = serializer.toBytes(source);
    }

    // The same data as plain JSON values, for the baseline.
    QJsonObject plainDocument() const
    {
        // The ids, names and paths must be formatted exactly as in the constructor, or the
        // baseline would handle different data.
        QJsonArray groups;
        for (int group = 0; group < kGroups; ++group) {
            QJsonArray contents;
            for (int index = 0; index < kContentsPerGroup; ++index)
                contents.append(contentPath(group, index));
            groups.append(QJsonObject{{"id", QStringLiteral("{group-%1}").arg(group)},
                                      {"name", QStringLiteral("Group %1").arg(group)},
                                      {"contents", contents}});
        }
        return QJsonObject{{"formatVersion", 1}, {"groups", groups}};
    }

    // Members are initialized in declaration order, so refs has to stay above the serializer that
    // is constructed from it.
    std::shared_ptr<ContentRefFactory> refs = realRefFactory();
    ContentGroupSourceSerializer serializer{refs};
    ContentGroupSource source;
    QByteArray bytes;
};

// The first caller pays for creating 10,000 references and serializing them once; later calls only
// return the fixture.
GroupFixture& groups()
{
    static GroupFixture fixture;
    return fixture;
}

void GroupFileSave(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(groups().serializer.toBytes(groups().source));
}

// The baseline builds the same JSON values from the same in-memory texts and dumps them.
void PlainJsonDump(benchmark::State& state)
{
    // The paths are formatted before timing starts, since the fixture's references also exist
    // before its save is timed. Only the 100 ids and 100 names are formatted within each pass.
    std::vector<QStringList> paths(kGroups);
    for (int group = 0; group < kGroups; ++group)
        for (int index = 0; index < kContentsPerGroup; ++index)
            paths[group] << contentPath(group, index);
    for (auto _ : state) {
        QJsonArray array;
        for (int group = 0; group < kGroups; ++group)
            array.append(QJsonObject{{"id", QStringLiteral("{group-%1}").arg(group)},
                                     {"name", QStringLiteral("Group %1").arg(group)},
                                     {"contents", QJsonArray::fromStringList(paths[group])}});
        benchmark::DoNotOptimize(
            QJsonDocument(QJsonObject{{"formatVersion", 1}, {"groups", array}}).toJson(QJsonDocument::Compact));
    }
}

void GroupFileLoad(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(groups().serializer.fromBytes(groups().bytes, "bench"));
}

// The baseline parses the same bytes and takes every text out of them.
void PlainJsonParse(benchmark::State& state)
{
    // The input comes from plainDocument rather than from the serializer's output, so a change to
    // the group file format has to be carried over there to keep the two loads comparable.
    const QByteArray bytes = QJsonDocument(groups().plainDocument()).toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        const QJsonObject root = QJsonDocument::fromJson(bytes).object();
        std::vector<QString> texts;
        // Room for 100 * (100 + 2) = 10,200 texts: the contents of each group plus its id and
        // name, so the vector does not grow while being timed.
        texts.reserve(kGroups * (kContentsPerGroup + 2));
        for (const QJsonValue& group : root.value("groups").toArray()) {
            const QJsonObject object = group.toObject();
            texts.push_back(object.value("id").toString());
            texts.push_back(object.value("name").toString());
            for (const QJsonValue& content : object.value("contents").toArray())
                texts.push_back(content.toString());
        }
        benchmark::DoNotOptimize(texts);
    }
}

// Names cycle through the words by index, and the first tag changes every eight entries, so a word
// can match by name, by tag or by both. Entry 42 is named "house 42" (42 % 8 = 2) and tagged
// "stone" (42 / 8 = 5) and "tag42".
struct SearchFixture
{
    SearchFixture()
    {
        static const char* words[] = {"apple", "tiger", "house", "river", "cloud", "stone", "garden", "pencil"};
        ContentList contents;
        for (int index = 0; index < kSearchedContents; ++index) {
            auto content = std::make_shared<AbstractBasicContent>(
                IMAGE_CONTENT_TYPE, QStringLiteral("%1 %2").arg(words[index % 8]).arg(index));
            content->setTags({words[(index / 8) % 8], QStringLiteral("tag%1").arg(index % 97)});
            contents.push_back(content);
        }
        source->addContent(contents);
    }
    std::shared_ptr<SimpleContentSource> source = std::make_shared<SimpleContentSource>("Bench");
};

SearchFixture& searchData()
{
    static SearchFixture fixture;
    return fixture;
}

// The sets differ in how much they keep. In the plain loop "apple" keeps 4,691 entries: 2,500 by
// name plus 2,504 by tag, less 313 matching both; "tag42" keeps 206. "Tiger" needs the
// case-insensitive test, and the last set matches on either of two word fragments. Both search
// loops step through the sets with % 4, which must follow the number of sets.
const QStringList kKeywordSets[] = {{"apple"}, {"Tiger"}, {"tag42"}, {"riv", "clo"}};

void FilterSearch(benchmark::State& state)
{
    auto filter = std::make_shared<ContentSearchFilterCompare>("Keywords");
    FilterBasedContentSearch search({searchData().source}, filter);
    std::size_t round = 0;
    for (auto _ : state) {
        // The search was given this same filter object, so new values are set through it, and no
        // two successive passes ask for the same keywords.
        filter->setAcceptedValues(kKeywordSets[round++ % 4]);
        benchmark::DoNotOptimize(search.results().size());
    }
}

// The baseline: the same keywords tested by hand against the same list.
void PlainLoop(benchmark::State& state)
{
    const ContentList& contents = searchData().source->contents();
    std::vector<const AbstractBasicContent*> basics;
    // The casts are done once, outside the timing. The result runs parallel to contents by index,
    // and the loop dereferences it unchecked, relying on the fixture adding only
    // AbstractBasicContent objects.
    for (const auto& content : contents)
        basics.push_back(dynamic_cast<const AbstractBasicContent*>(content.get()));
    std::size_t round = 0;
    for (auto _ : state) {
        const QStringList& keywords = kKeywordSets[round++ % 4];
        // Matches are collected as shared pointers rather than merely counted, so the baseline
        // also pays for building a result list.
        ContentList kept;
        for (std::size_t index = 0; index < contents.size(); ++index) {
            const auto& content = contents[index];
            const auto* basic = basics[index];
            bool match = false;
            for (const QString& keyword : keywords) {
                if (basic->getName().contains(keyword, Qt::CaseInsensitive))
                    match = true;
                // Once something has matched, the short circuit skips the remaining tag
                // comparisons, though the loops themselves run on.
                for (const QString& tag : basic->tags())
                    match = match || tag.contains(keyword, Qt::CaseInsensitive);
            }
            if (match)
                kept.push_back(content);
        }
        benchmark::DoNotOptimize(kept.size());
    }
}

} // namespace

// Each benchmark is registered under its function's name, and main looks the medians up by those
// strings, so a rename has to be made in both places.
BENCHMARK(GroupFileSave)->Apply(measure)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainJsonDump)->Apply(measure)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupFileLoad)->Apply(measure)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainJsonParse)->Apply(measure)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterSearch)->Apply(measure)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoop)->Apply(measure)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runOnWarmHeap(
        argc, argv,
        [] {
            // Reading the byte count here also builds the group fixture if nothing has used it
            // yet. The cast matches %lld whatever integer type size() returns.
            std::printf("Group file of %d entries (%lld bytes): save and load beside QJsonDocument (target within "
                        "2x); keyword search over %d contents beside a plain loop (target within 3x)\n",
                        kGroups * kContentsPerGroup, static_cast<long long>(groups().bytes.size()),
                        kSearchedContents);
        },
        [](const RatioReporter& reporter) {
            // In each pair the content-layer benchmark comes first and its baseline second.
            reporter.printMedianRatios("Median CPU time ratios:", {{"GroupFileSave", "PlainJsonDump"},
                                                                   {"GroupFileLoad", "PlainJsonParse"},
                                                                   {"FilterSearch", "PlainLoop"}});
        });
}
