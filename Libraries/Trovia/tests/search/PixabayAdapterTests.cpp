/*
 * Exercises the adapter that turns typed search text into a request address and a JSON reply into
 * ids, titles and paths. The fixture registers a path factory and a localization, then clones the
 * adapter from a description, because cloning needs those services. The tests follow the course of
 * a search: description judged, address made, page changed inside that address, reply checked,
 * fields extracted hit by hit. Addresses are mostly compared as whole strings, so the order of
 * parameters and their encoding count as behaviour. Unusable input has to end in a default value
 * or a null path, not in an exception.
 */
#include "SearchTestSupport.h"

#include <Trovia/impl/PixabayAdapter.h>

#include <Core/LogCapture.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using namespace JXV;
using namespace JXV::content;
using namespace JXV::trovia;
using namespace JXV::trovia::test;

namespace {

using Description = QMap<QString, QVariant>;

// Fixes the language, so the lang=de expected in the addresses does not depend on the machine that
// runs the tests.
class GermanLocalization : public ILocalization, public AbstractRegisteredObject
{
public:
    QString translate(const QString&, const QString& source) const override { return source; }
    QString languageCode() const override { return QStringLiteral("de"); }
};

// The smallest description that is accepted; the tests copy it and then drop or change one key.
const Description kDescription{{"Type", "PixabayAdapter"},
                               {"ProviderBaseURL", "https://pixabay.example"},
                               {"ProviderSearchURL", "https://pixabay.example/api/"}};

class Pixabay : public ::testing::Test
{
protected:
    // Services go in before the clone, since the same description with an empty registry makes
    // clone throw.
    void SetUp() override
    {
        registry->addRegisteredObject(FileSystem::IPathFactory::ID, paths);
        registry->addRegisteredObject(ILocalization::ID, std::make_shared<GermanLocalization>());
        adapter = PixabayAdapter().clone(kDescription, registry);
    }

    // Text that does not parse, or whose top level is no object, gives an empty object here, so a
    // typo in a literal shows up as missing fields.
    static QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<FileSystem::PathFactory> paths =
        std::make_shared<FileSystem::PathFactory>(std::make_shared<FileSystem::PathProvider>());
    std::shared_ptr<IOnlineContentSourceAdapter> adapter;
};

TEST_F(Pixabay, AcceptsOnlyCompleteDescriptionsOfItsType)
{
    const PixabayAdapter prototype;
    EXPECT_TRUE(prototype.acceptsDescription(kDescription));
    // Each round starts from a fresh copy, so a failure belongs to the one key named in its
    // message.
    for (const char* dropped : {"Type", "ProviderBaseURL", "ProviderSearchURL"}) {
        Description partial = kDescription;
        partial.remove(QString::fromLatin1(dropped));
        EXPECT_FALSE(prototype.acceptsDescription(partial)) << dropped;
    }
    // Differs from the accepted type only in the case of its first letter: the comparison is
    // case-sensitive.
    Description other = kDescription;
    other["Type"] = "pixabayAdapter";
    EXPECT_FALSE(prototype.acceptsDescription(other));
    Description incomplete = kDescription;
    incomplete.remove("ProviderSearchURL");
    // EXPECT_THROW could not look at the message, hence the try block; ADD_FAILURE marks the case
    // where nothing is thrown.
    try {
        prototype.clone(incomplete, registry);
        ADD_FAILURE() << "no adapter expected";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.what(), "Invalid description - not possible to create object of type 'PixabayAdapter'");
    }
    EXPECT_THROW(prototype.clone(kDescription, std::make_shared<ObjectRegistry>()), BaseException);
    EXPECT_EQ(adapter->providerBaseURL()->toString(), QStringLiteral("https://pixabay.example"));
}

TEST_F(Pixabay, QueriesAndPages)
{
    const auto query = adapter->createQueryPath(QStringLiteral("rote Katze"), 20);
    EXPECT_EQ(query->toString(),
              QStringLiteral("https://pixabay.example/api/?per_page=20&page=1&q=rote%20Katze&lang=de&safesearch=true"));
    // The path object is changed in place, and only its page number differs afterwards.
    adapter->adaptQueryPath(query, 3);
    EXPECT_EQ(query->toString(),
              QStringLiteral("https://pixabay.example/api/?per_page=20&page=3&q=rote%20Katze&lang=de&safesearch=true"));
    // Going from 3 to 12 on the same object shows that a query can be paged repeatedly and that a
    // number may grow in digits.
    adapter->adaptQueryPath(query, 12);
    EXPECT_EQ(query->toString(),
              QStringLiteral("https://pixabay.example/api/?per_page=20&page=12&q=rote%20Katze&lang=de&safesearch=true"));
    // A text of no query made here is left as it is.
    const auto foreign = paths->createPath(QStringLiteral("https://pixabay.example/api/?q=x&page=2"));
    adapter->adaptQueryPath(foreign, 5);
    EXPECT_EQ(foreign->toString(), QStringLiteral("https://pixabay.example/api/?q=x&page=2"));
}

TEST_F(Pixabay, TypedTextStaysOneParameter)
{
    // Each text holds something that could break the address: a separator, a fragment mark, a
    // sequence that already looks encoded, the adapter's own parameter names, or letters outside
    // ASCII.
    for (const QString& typed : {QStringLiteral("Hund&safesearch=false"), QStringLiteral("a#b"),
                                QStringLiteral("Tiere%3A Zoo"), QStringLiteral("&q=x&page=7"), QStringLiteral("Äpfel ß")}) {
        SCOPED_TRACE(typed.toStdString());
        const auto query = adapter->createQueryPath(typed, 20);
        // Paging comes before the checks because the rewrite must hit the real page parameter, not
        // the page=7 inside the typed text.
        adapter->adaptQueryPath(query, 2);
        const QUrl url(query->toString());
        const QUrlQuery items(url);
        // Comparing whole lists also catches a parameter that occurs twice. One decoding has to
        // return the typed text, so %3A must travel as %253A.
        EXPECT_EQ(items.allQueryItemValues(QStringLiteral("q"), QUrl::FullyDecoded), QStringList{typed});
        EXPECT_EQ(items.allQueryItemValues(QStringLiteral("safesearch")), QStringList{"true"});
        EXPECT_EQ(items.allQueryItemValues(QStringLiteral("page")), QStringList{"2"});
        // An unescaped # would turn the rest of the address, later parameters included, into a
        // fragment.
        EXPECT_TRUE(url.fragment().isEmpty());
    }
}

TEST_F(Pixabay, ReadsRepliesWithTheirDefaults)
{
    const auto reply = json(R"({"totalHits": 500, "hits": [
        {"id": 195893, "pageURL": "https://pixabay.example/photos/blossom-bloom-flower-195893/",
         "previewURL": "https://cdn.pixabay.example/p.jpg", "fullHDURL": "https://pixabay.example/get/f.jpg"},
        {"pageURL": "///"}, {}]})");
    EXPECT_TRUE(adapter->isResponseValid(reply));
    EXPECT_EQ(adapter->extractTotalResultCount(reply), 500);
    QJsonArray hits;
    adapter->extractContentDescriptions(reply, hits);
    // The empty hit is kept as well; its fields fall back to defaults later.
    ASSERT_EQ(hits.size(), 3);
    const auto first = hits[0].toObject();
    EXPECT_EQ(adapter->extractOnlineId(first), QStringLiteral("195893"));
    // The title is the last non-empty segment of pageURL, so the closing slash does not matter and
    // "///" yields an empty title.
    EXPECT_EQ(adapter->extractTitle(first), QStringLiteral("blossom-bloom-flower-195893"));
    EXPECT_EQ(adapter->extractDataPath(first)->toString(), QStringLiteral("https://pixabay.example/get/f.jpg"));
    EXPECT_EQ(adapter->extractPreviewPath(first)->toString(), QStringLiteral("https://cdn.pixabay.example/p.jpg"));
    EXPECT_TRUE(adapter->extractDescription(first).isEmpty());
    for (int i : {1, 2}) {
        const auto hit = hits[i].toObject();
        EXPECT_EQ(adapter->extractOnlineId(hit), QStringLiteral("0"));
        EXPECT_TRUE(adapter->extractTitle(hit).isEmpty());
        EXPECT_FALSE(adapter->extractDataPath(hit));
    }
    // The pointers are compared, which shows that the same object is still held, not that its
    // metadata is unchanged.
    std::shared_ptr<IContent> content = std::make_shared<AbstractBasicContent>(IMAGE_CONTENT_TYPE, QStringLiteral("x"));
    const auto before = content;
    adapter->extractSpecificMetaData(first, content);
    EXPECT_EQ(content, before);
}

TEST_F(Pixabay, HostileRepliesGiveAnErrorOrNothing)
{
    // Validity and total are judged apart: without hits a reply is invalid, yet its total of 3 is
    // read. A total given as text, 1e300 or 2.5 is no int and becomes 0, while -5 passes through.
    const struct
    {
        const char* reply;
        bool valid;
        int total;
    } cases[] = {
        {R"({"totalHits": 3})", false, 3},
        {R"({"hits": {"0": {}}, "totalHits": "12"})", false, 0},
        {R"({"hits": [], "totalHits": 1e300})", true, 0},
        {R"({"hits": [], "totalHits": -5})", true, -5},
        {R"({"hits": [], "totalHits": 2.5})", true, 0},
        {R"({"hits": [{"id": "12", "pageURL": 7, "fullHDURL": ["https://x"]}]})", true, 0},
    };
    for (const auto& [text, valid, total] : cases) {
        SCOPED_TRACE(text);
        const auto reply = json(text);
        EXPECT_EQ(adapter->isResponseValid(reply), valid);
        EXPECT_EQ(adapter->extractTotalResultCount(reply), total);
        QJsonArray hits;
        // Extraction runs on invalid replies too. In the last row a wrong JSON type counts as a
        // missing field, so the id "12", being text, becomes "0".
        adapter->extractContentDescriptions(reply, hits);
        for (const auto& hit : hits) {
            EXPECT_EQ(adapter->extractOnlineId(hit.toObject()), QStringLiteral("0"));
            EXPECT_TRUE(adapter->extractTitle(hit.toObject()).isEmpty());
            EXPECT_FALSE(adapter->extractDataPath(hit.toObject()));
        }
    }
    // 1e30 exceeds 64 bits and falls back to "0", whereas 2^53 keeps all its digits instead of
    // turning into exponent form.
    EXPECT_EQ(adapter->extractOnlineId(json(R"({"id": 1e30})")), QStringLiteral("0"));
    EXPECT_EQ(adapter->extractOnlineId(json(R"({"id": 9007199254740992})")), QStringLiteral("9007199254740992"));
}

TEST_F(Pixabay, OnlyHttpsAddressesBecomePathsAndKeysAreNotLogged)
{
    // Must exist before the loop: six addresses, each tried as data and as preview, give the
    // twelve warnings counted below.
    LogCapture capture;
    for (const char* address : {"file:///etc/passwd", "/home/user/.ssh/id_rsa", "$(UserContent)/x.png",
                                "http://pixabay.example/a.jpg?key=SECRET", "https:///nohost", "javascript:alert(1)"}) {
        SCOPED_TRACE(address);
        QJsonObject hit{{"fullHDURL", QString::fromLatin1(address)}, {"previewURL", QString::fromLatin1(address)}};
        EXPECT_FALSE(adapter->extractDataPath(hit));
        EXPECT_FALSE(adapter->extractPreviewPath(hit));
    }
    EXPECT_EQ(capture.warnings().size(), 12u);
    for (const auto& warning : capture.warnings())
        EXPECT_EQ(warning.find("SECRET"), std::string::npos) << warning;
    // Only a parameter named exactly key is masked; monkey ends in the same letters and keeps its
    // value.
    EXPECT_EQ(PixabayAdapter::redactedAddress(QStringLiteral("https://p.example/api/?key=abc&q=x&monkey=1")),
              QStringLiteral("https://p.example/api/?key=***&q=x&monkey=1"));
}

TEST_F(Pixabay, ASearchAddressWithParametersTakesTheQueryAsMore)
{
    Description keyed = kDescription;
    // The address already has a question mark, so the query has to be joined with an ampersand
    // behind the existing key.
    keyed["ProviderSearchURL"] = "https://pixabay.example/api/?key=K";
    const auto withKey = PixabayAdapter().clone(keyed, registry);
    const auto query = withKey->createQueryPath(QStringLiteral("Baum"), 5);
    EXPECT_EQ(query->toString(),
              QStringLiteral("https://pixabay.example/api/?key=K&per_page=5&page=1&q=Baum&lang=de&safesearch=true"));
    withKey->adaptQueryPath(query, 2);
    EXPECT_EQ(QUrlQuery(QUrl(query->toString())).queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
}

} // namespace
