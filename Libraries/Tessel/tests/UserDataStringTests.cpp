/*
 * Tests a buffer of UTF-16 units that carries a list of metadata records and a size, together with
 * the record class itself. The string passes on the changes of the records it currently holds as
 * its own signal, so replacing the list also changes which records it hears. Most setters emit
 * just on a change, while setData and assignment of a whole string emit every time. The JSON tests
 * cover records shared between entries, entries that are no usable record, text that UTF-8 cannot
 * hold, and refused values.
 */
#include <Tessel/impl/UserDataString.h>
#include <Tessel/impl/UserDataStringMetaData.h>

#include <Serialization/testing/ValueTestSupport.h>

#include <limits>

namespace JXV::worksheet::model::test {
namespace {

using MetaDataList = IUserDataString::MetaDataList;

// Gives one element per UTF-16 unit, so a surrogate pair becomes two. The copy runs over the whole
// range and does not stop at a null character.
std::vector<QChar> units(const QString& text)
{
    return std::vector<QChar>(text.cbegin(), text.cend());
}

// The default background is the record's own default, transparent black, so a record made with one
// argument differs from a new one in its byte alone.
std::shared_ptr<UserDataStringMetaData> record(unsigned char userData, const QColor& background = QColor(0, 0, 0, 0))
{
    auto metaData = std::make_shared<UserDataStringMetaData>();
    metaData->setUserData(userData);
    metaData->setBackgroundColor(background);
    return metaData;
}

// Each of the four values differs from its default, so a read or an assignment that leaves one out
// is noticed.
void fillOtherValues(IUserDataStringMetaData& metaData)
{
    metaData.setUserData(255);
    metaData.setBackgroundColor(QColor(10, 20, 30, 40));
    metaData.setIsSolution(true);
    metaData.setThickBorders(Qt::LeftEdge | Qt::BottomEdge);
}

TEST(UserDataStringTests, MatchTheGoldenFilesAndReadBack)
{
    const UserDataStringMetaData defaultRecord;
    // Transparent black and opaque black share their red, green and blue; the alpha of 0 is what
    // sets them apart.
    EXPECT_FALSE(defaultRecord.backgroundColor() == QColor(Qt::black));
    EXPECT_EQ(defaultRecord.backgroundColor().alpha(), 0);
    UserDataStringMetaData freshRecord;
    fillOtherValues(freshRecord);
    expectGoldenFile<IUserDataStringMetaData>("UserDataStringMetaData.json", defaultRecord, freshRecord);

    // The string's records are read through setData, which emits once.
    const UserDataString defaults;
    const Json golden = readGolden("UserDataString.json");
    EXPECT_EQ(writeJson(defaults).dump(), golden.dump());
    UserDataString fresh;
    fresh.setTextBuffer(units(QStringLiteral("AB")));
    fresh.setData({record(1), record(2)});
    fresh.setSize(QSize(2, 1));
    // The counter is attached after the setters have run, so it counts the signals of the read
    // alone.
    SignalCounter counter(fresh.changedSignal());
    readJsonShared(fresh, golden);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(sameValues(fresh, defaults));

    const auto created = readThroughFactory<IUserDataString>(golden);
    ASSERT_TRUE(created);
    const IUserDataString& object = *created;
    EXPECT_EQ(typeid(object), typeid(UserDataString));
    EXPECT_TRUE(sameValues(object, defaults));
}

TEST(UserDataStringTests, WritesAndReadsAGridWithSharedRecords)
{
    UserDataString grid;
    const auto shared = record(7, Qt::yellow);
    fillOtherValues(*shared);
    grid.setTextBuffer(units(QStringLiteral("ab")));
    // The same record stands at index 0 and index 2. It is written in full the first time, and the
    // second entry becomes a reference to /data/0.
    grid.setData({shared, record(3), shared});
    grid.setSize(QSize(3, 1));

    const Json json = writeJsonShared(grid);
    EXPECT_EQ(json["data"][0]["$(type)"], "UserDataStringMetaData");
    EXPECT_EQ(json["data"][2].dump(), R"J({"$(ref)":"/data/0"})J");
    EXPECT_EQ(json["size"].dump(), "[3,1]");

    UserDataString read;
    readJsonShared(read, json);
    EXPECT_TRUE(sameValues(read, grid));
    ASSERT_EQ(read.data().size(), 3u);
    // These compare pointers, not values: after reading, entries 0 and 2 must again be one object,
    // and entry 1 another.
    EXPECT_EQ(read.data()[0], read.data()[2]);
    EXPECT_NE(read.data()[0], read.data()[1]);
    EXPECT_EQ(read.data()[0]->thickBorders(), Qt::LeftEdge | Qt::BottomEdge);

    // Records need an object manager to be written.
    LogCapture capture;
    EXPECT_NE(thrownMessage<BaseException>([&] { writeJson(grid); }).find("toJson requires an object manager"),
              std::string::npos);
}

TEST(UserDataStringTests, SettersEmitOnlyOnAChangeAndSetDataAlways)
{
    UserDataString grid;
    grid.setTextBuffer(units(QStringLiteral("xy")));
    const auto first = record(1);
    const auto second = record(2);
    const MetaDataList records = {first, second};
    // The steps run in order on one grid. After "xyz" the valid indexes are 0 to 2, so index 3 is
    // ignored, and the largest 64-bit index would catch a bounds check that adds 1 and wraps to 0.
    // A record's change counts once even after three calls of setData with it, so earlier
    // connections must not pile up. Once the list is just the second record, changes of the first
    // are no longer heard.
    expectEmissions(grid.changedSignal(), {
        {"same buffer", [&] { grid.setTextBuffer(units(QStringLiteral("xy"))); }, 0},
        {"new buffer", [&] { grid.setTextBuffer(units(QStringLiteral("xyz"))); }, 1},
        {"char at the length", [&] { grid.setCharAt(3, 'q'); }, 0},
        {"char far beyond", [&] { grid.setCharAt(std::numeric_limits<std::uint64_t>::max(), 'q'); }, 0},
        {"same char", [&] { grid.setCharAt(1, 'y'); }, 0},
        {"new char", [&] { grid.setCharAt(1, 'Y'); }, 1},
        {"same size", [&] { grid.setSize(QSize(-1, -1)); }, 0},
        {"new height", [&] { grid.setSize(QSize(-1, 3)); }, 1},
        {"records", [&] { grid.setData(records); }, 1},
        {"the same records", [&] { grid.setData(records); }, 1},
        {"its own list", [&] { grid.setData(grid.data()); }, 1},
        {"a record changes", [&] { second->setIsSolution(true); }, 1},
        {"a record is unchanged", [&] { second->setIsSolution(true); }, 0},
        {"records replaced", [&] { grid.setData({second}); }, 1},
        {"a dropped record changes", [&] { first->setUserData(9); }, 0},
        {"a kept record changes", [&] { second->setUserData(9); }, 1},
    });
    expectEmissions(grid.changedSignal(),
                    holdSteps(grid.changedSignal(), [&] { grid.setCharAt(0, 'a'); }, [&] { grid.setCharAt(0, 'b'); }));

    // The buffer never grows, and the records stay as they are when it changes.
    EXPECT_EQ(grid.textBuffer(), units(QStringLiteral("aYz")));
    // Reading at the length gives a null character instead of failing.
    EXPECT_EQ(grid.charAt(3), QChar(0));
    EXPECT_EQ(grid.data().size(), 1u);
}

TEST(UserDataStringTests, RecordSettersEmitOnlyOnAChange)
{
    UserDataStringMetaData metaData;
    expectEmissions(metaData.changedSignal(), {
        {"same byte", [&] { metaData.setUserData(0); }, 0},
        {"new byte", [&] { metaData.setUserData(200); }, 1},
        {"same transparent black", [&] { metaData.setBackgroundColor(QColor(0, 0, 0, 0)); }, 0},
        {"opaque black", [&] { metaData.setBackgroundColor(QColor(0, 0, 0)); }, 1},
        {"same flag", [&] { metaData.setIsSolution(false); }, 0},
        {"same edges", [&] { metaData.setThickBorders({}); }, 0},
        {"top and bottom", [&] { metaData.setThickBorders(Qt::TopEdge | Qt::BottomEdge); }, 1},
    });
    // Qt's edge flags add up as bits: top is 1 and bottom is 8, so 9 is written, and reading 9
    // below gives the same two edges.
    EXPECT_EQ(writeJson(metaData)["thickBorders"], 9);
    expectEmissions(metaData.changedSignal(), holdSteps(metaData.changedSignal(), [&] { metaData.setIsSolution(true); },
                                                        [&] { metaData.setIsSolution(false); }));

    UserDataStringMetaData other;
    fillOtherValues(other);
    expectEmissions(metaData.changedSignal(), {
        {"assign all four", [&] { metaData = other; }, 1},
        {"assign equal", [&] { metaData = other; }, 0},
    });

    UserDataStringMetaData read;
    readJson(read, Json::parse(R"({"thickBorders": 9})"));
    EXPECT_EQ(read.thickBorders(), Qt::TopEdge | Qt::BottomEdge);
}

TEST(UserDataStringTests, CopiesAreDeepAndAlwaysEmitOnce)
{
    UserDataString source;
    source.setTextBuffer(units(QStringLiteral("Tor")));
    // The null entry becomes a default record, so the loop below can compare three real records.
    source.setData({record(1), nullptr, record(3)});
    source.setSize(QSize(3, 1));

    UserDataString copy;
    SignalCounter counter(copy.changedSignal());
    copy = source;
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(sameValues(copy, source));
    // Equal values are not enough here: each pointer must differ, or the copy would share records
    // with its source.
    for (std::size_t i = 0; i < source.data().size(); ++i)
        EXPECT_NE(copy.data()[i], source.data()[i]);

    // A record stays silent when it is assigned equal values; the string does not, because it
    // takes new records each time.
    copy = source;
    EXPECT_EQ(counter.count(), 2) << "a copy of an equal string emits once too";

    // The copy's records are its own: a change of the source's does not reach it.
    source.data()[0]->setUserData(77);
    EXPECT_EQ(counter.count(), 2);
    EXPECT_EQ(copy.data()[0]->userData(), 1);

    // A stored colour outside the byte range is an invalid QColor and copies as four zeros.
    auto outOfRange = std::make_shared<UserDataStringMetaData>();
    // 300 is too large for a colour byte, but reading accepts it and leaves an invalid colour
    // instead of throwing.
    readJson(*outOfRange, Json::parse(R"({"backgroundColor": [300, 0, 0, 255]})"));
    EXPECT_FALSE(outOfRange->backgroundColor().isValid());
    UserDataStringMetaData recordCopy;
    // Starting from red shows that the zeros come from the assignment and not from the default
    // colour.
    recordCopy.setBackgroundColor(Qt::red);
    recordCopy = *outOfRange;
    EXPECT_EQ(writeJson(recordCopy)["backgroundColor"].dump(), "[0,0,0,0]");
}

TEST(UserDataStringTests, NullRecordsBecomeDefaultRecords)
{
    UserDataString grid;
    grid.setData({nullptr, record(4)});
    ASSERT_EQ(grid.data().size(), 2u);
    ASSERT_TRUE(grid.data()[0]);
    EXPECT_TRUE(sameValues(*grid.data()[0], UserDataStringMetaData()));

    UserDataString read;
    // A null, an unknown type, a number and an object of another class each become a default
    // record in their own place. The valid record therefore stays at index 4, and positions in the
    // list keep their meaning.
    readJsonShared(read, Json::parse(R"J({"data": [null, {"$(type)": "Unknown"}, 5, {"$(type)": "SnappingAnchor"}, )J"
                                     R"J({"$(type)": "UserDataStringMetaData", "userData": 6}]})J"));
    ASSERT_EQ(read.data().size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(read.data()[i]);
        EXPECT_EQ(read.data()[i]->userData(), 0);
    }
    EXPECT_EQ(read.data()[4]->userData(), 6);
    EXPECT_NO_THROW(writeJsonShared(read));

    // For the list, null means empty and replaces the five records, whereas a null text buffer is
    // refused.
    readJsonShared(read, Json::parse(R"({"data": null})"));
    EXPECT_TRUE(read.data().empty());
}

TEST(UserDataStringTests, TheBufferKeepsEveryCodeUnitItCanWrite)
{
    // A surrogate without its partner has no UTF-8 form, so it is written as U+FFFD, the bytes ef
    // bf bd, and comes back as that character. The swapped pair counts as two lone units and gives
    // two of them. A complete pair and null characters survive the round trip.
    const struct
    {
        const char* name;
        QString buffer;
        const char* json;
        QString readBack;
    } cases[] = {
        {"surrogate pair", QString::fromUtf8("a\xf0\x9f\x98\x80"), "\"a\xf0\x9f\x98\x80\"",
         QString::fromUtf8("a\xf0\x9f\x98\x80")},
        {"null character", QString(QChar(0)) + "b" + QChar(0), "\"\\u0000b\\u0000\"", QString(QChar(0)) + "b" + QChar(0)},
        {"lone high surrogate", QString(QChar(0xD800)) + "x", "\"\xef\xbf\xbdx\"", QString::fromUtf8("\xef\xbf\xbdx")},
        {"lone low surrogate at the end", QString("x") + QChar(0xDC00), "\"x\xef\xbf\xbd\"",
         QString::fromUtf8("x\xef\xbf\xbd")},
        {"swapped pair", QString(QChar(0xDE00)) + QChar(0xD83D), "\"\xef\xbf\xbd\xef\xbf\xbd\"",
         QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserDataString grid;
        grid.setTextBuffer(units(c.buffer));
        const Json json = writeJsonShared(grid);
        EXPECT_EQ(json["textBuffer"].dump(), c.json);
        UserDataString read;
        // Dumping and parsing again sends the buffer through real JSON text, so escapes and UTF-8
        // bytes are tested too.
        readJsonShared(read, Json::parse(json.dump()));
        EXPECT_EQ(read.textBuffer(), units(c.readBack));
    }

    UserDataString pair;
    pair.setTextBuffer(units(QString::fromUtf8("\xf0\x9f\x98\x80")));
    // One character beyond the 16-bit range takes two units, so size and index count units, not
    // characters.
    EXPECT_EQ(pair.textBuffer().size(), 2u);
    EXPECT_TRUE(pair.charAt(0).isHighSurrogate());
}

TEST(UserDataStringTests, KeepsValuesForMissingKeysAndRefusesBadOnes)
{
    UserDataString filled;
    filled.setTextBuffer(units(QStringLiteral("ab")));
    filled.setData({record(1), record(2)});
    filled.setSize(QSize(2, 1));
    expectMissingKeysKeepValues(filled);
    UserDataStringMetaData filledRecord;
    fillOtherValues(filledRecord);
    expectMissingKeysKeepValues(filledRecord);

    // A size needs two numbers, so one entry fails at index 1. Infinity and 1e300 are numbers to
    // the type check and fail on their range.
    expectBadValuesRefused<UserDataString>({
        {"textBuffer", 5, "type must be string, but is number"},
        {"textBuffer", nullptr, "type must be string, but is null"},
        {"size", Json::array({3}), "array index 1 is out of range"},
        {"size", Json::array({"3", 1}), "type must be number, but is string"},
        {"size", Json::array({1e300, 1}), "out of range"},
        {"size", Json::array({std::numeric_limits<double>::infinity(), 1}), "out of range"},
    });
    // The byte must lie in 0 to 255, so 300 and -1 are both refused rather than wrapped. A colour
    // of three parts lacks its alpha at index 3.
    expectBadValuesRefused<UserDataStringMetaData>({
        {"userData", 300, "out of range"},
        {"userData", -1, "out of range"},
        {"userData", "1", "type must be number, but is string"},
        {"backgroundColor", Json::array({0, 0, 0}), "array index 3 is out of range"},
        {"isSolution", 1, "type must be boolean, but is number"},
        {"thickBorders", 1e300, "out of range"},
        {"thickBorders", -std::numeric_limits<double>::infinity(), "out of range"},
    });

    // A bad record names its way and leaves the string's records as they were.
    LogCapture capture;
    UserDataString grid;
    // This record must outlive the failed read below, so the new list has to be read completely
    // before it replaces the old one.
    grid.setData({record(1)});
    const std::string message = thrownMessage<BaseException>([&] {
        readJsonShared(grid, Json::parse(R"J({"data": [{"$(type)": "UserDataStringMetaData", "userData": 300}]})J"));
    });
    EXPECT_NE(message.find("property 'data' of 'UserDataString'"), std::string::npos) << message;
    // The inner part of the message gives the path of the bad record, so a faulty entry can be
    // found in a long list.
    EXPECT_NE(message.find("property 'userData' of 'UserDataStringMetaData' at /data/0"), std::string::npos) << message;
    ASSERT_EQ(grid.data().size(), 1u);
    EXPECT_EQ(grid.data()[0]->userData(), 1);
}

} // namespace
} // namespace JXV::worksheet::model::test
