/*
 * Writes legacy content records field by field into a QDataStream, reads them back through
 * restoreContent and compares what the wrapper was told. Intact records carry an end mark behind
 * the last field, which shows whether the reader took exactly the bytes of its record. Damaged
 * records have no mark; they must leave the stream in an error state, end quickly and still make
 * the calls that set the reference and the name.
 */
#include "LegacyContentTestSupport.h"

#include <Core/testing/CpuTime.h>

#include <QDataStream>

#include <gtest/gtest.h>

#include <functional>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// If the reader takes a field too many or too few, the next four bytes are not this value.
constexpr qint32 endMark = 0x5EED;

// The fields are written by the caller's function in stream order. Damaged records pass false, so
// that the mark cannot be mistaken for missing data.
QByteArray record(const std::function<void(QDataStream&)>& fields, bool withEndMark = true)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    fields(out);
    if (withEndMark)
        out << endMark;
    return bytes;
}

using Variants = std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>;

// The wrapper after one record was read from the stream.
std::shared_ptr<RecordingWrapper> restored(QDataStream& in, int flags, bool withoutVersion)
{
    // The store lives just for this call. The wrapper is shared and outlives it, and the stream
    // stays where the record ended.
    ContentStore store;
    auto wrapper = std::make_shared<RecordingWrapper>();
    store.legacy.restoreContent(in, flags, wrapper, withoutVersion);
    return wrapper;
}

} // namespace

TEST(LegacyContentRecord, FieldsAreReadByVersionFlagsAndTheLastArgument)
{
    const QString ref = QStringLiteral("$(Library)/tree.png");
    struct Case
    {
        const char* what;
        QByteArray bytes;
        int flags;
        bool withoutVersion;
        QString expectedRef;
        Variants expectedVariants;
        std::string expectedName;
    };
    // Two pairs arrive as one call with parallel lists: "lang" belongs to "de" and "style" to
    // "bold".
    const Variants two = {{{"lang", "style"}, {"de", "bold"}}};
    // With a version, the order is version, reference, pair count, pairs, name; version 0 stops
    // after the reference. One bool follows in version 1 if the name is not empty and flag 0x04 is
    // not set. Without a version the reference comes first, and the name follows only with 0x04. A
    // count of 0 or -3 reads no pairs and sets no variant data.
    const Case cases[] = {
        {"version 0 ends after the reference", record([&](QDataStream& s) { s << qint32(0) << ref; }), 0, false, ref, {}, ""},
        {"without version, with 0x04",
         record([&](QDataStream& s) { s << ref << QString("abc.png"); }), 0x04, true, ref, {}, "abc.png"},
        {"without version or 0x04", record([&](QDataStream& s) { s << ref; }), 0x40, true, ref, {}, ""},
        {"version 1 named drops a bool",
         record([&](QDataStream& s) {
             s << qint32(1) << ref << qint32(2) << QString("lang") << QString("de") << QString("style")
               << QString("bold") << QString("abc.png") << true;
         }),
         0, false, ref, two, "abc.png"},
        {"version 1 unnamed has no bool",
         record([&](QDataStream& s) { s << qint32(1) << ref << qint32(0) << QString(); }), 0, false, ref, {}, ""},
        {"version 1 with 0x04 has no bool",
         record([&](QDataStream& s) { s << qint32(1) << ref << qint32(0) << QString("abc.png"); }), 0x04, false, ref,
         {}, "abc.png"},
        {"version 2 has no bool",
         record([&](QDataStream& s) { s << qint32(2) << ref << qint32(-3) << QString("abc.png"); }), 0, false, ref,
         {}, "abc.png"},
        {"empty reference", record([&](QDataStream& s) { s << qint32(0) << QString(); }), 0, false, "<none>", {}, ""},
    };
    for (const auto& [what, bytes, flags, withoutVersion, expectedRef, expectedVariants, expectedName] : cases) {
        SCOPED_TRACE(what);
        QDataStream in(bytes);
        const auto wrapper = restored(in, flags, withoutVersion);
        qint32 next = 0;
        in >> next;
        EXPECT_EQ(next, endMark);
        EXPECT_EQ(wrapper->originalRefs, std::vector<QString>{expectedRef});
        EXPECT_EQ(wrapper->variantData, expectedVariants);
        // The name is set exactly once per record, as an empty text if the record has none.
        EXPECT_EQ(wrapper->fallbackNames, std::vector<std::string>{expectedName});
    }
}

TEST(LegacyContentRecord, DamagedRecordsEndAtOnceAndStillReachTheWrapper)
{
    const QString ref = QStringLiteral("lib/a.png");
    struct Case
    {
        const char* what;
        QByteArray bytes;
        Variants expectedVariants;
    };
    // The 9 bytes kept of the truncated reference are the version (4), the text length (4) and one
    // byte of text. In the next case 5 pairs would need at least 40 bytes for their lengths, but
    // 12 bytes follow, and not even the complete first pair is delivered.
    const Case cases[] = {
        {"empty stream", QByteArray(), {}},
        {"truncated reference", record([&](QDataStream& s) { s << qint32(1) << ref; }, false).left(9), {}},
        {"count beyond the data",
         record([&](QDataStream& s) { s << qint32(1) << ref << qint32(5) << QString("a") << QString("b"); }, false), {}},
        {"largest count", record([&](QDataStream& s) { s << qint32(1) << ref << qint32(0x7fffffff); }, false), {}},
        {"huge text length",
         record([&](QDataStream& s) {
             // The length counts bytes of two-byte characters, so it is even; an odd one would be
             // refused for that reason alone. Just 8 bytes follow it.
             s << qint32(1) << ref << qint32(1) << quint32(0x7ffffffe);
             s.writeRawData("12345678", 8);
         }, false),
         {}},
        {"second pair cut",
         record([&](QDataStream& s) {
             // Cutting one byte splits the last character. The count of 2 is plausible for the
             // data present, so the first pair is read and kept while the broken second one is
             // dropped.
             s << qint32(2) << ref << qint32(2) << QString("lang") << QString("de") << QString("style") << QString("b");
         }, false).chopped(1),
         {{{"lang"}, {"de"}}}},
    };
    for (const auto& [what, bytes, expectedVariants] : cases) {
        SCOPED_TRACE(what);
        QDataStream in(bytes);
        const double before = threadCpuMilliseconds();
        const auto wrapper = restored(in, 0, false);
        // Bounds the work as well: looping over the largest count or reserving room for it would
        // take far longer.
        EXPECT_LT(threadCpuMilliseconds() - before, 500.0);
        EXPECT_NE(in.status(), QDataStream::Ok);
        EXPECT_EQ(wrapper->originalRefs.size(), 1u);
        EXPECT_EQ(wrapper->variantData, expectedVariants);
        EXPECT_EQ(wrapper->fallbackNames, std::vector<std::string>{""});
    }
}
