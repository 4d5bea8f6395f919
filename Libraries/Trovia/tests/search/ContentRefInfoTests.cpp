/*
 * Checks how MomentaryContentRefInfo sorts content references by origin, separates missing from
 * resolved ones and counts them. A stub reference supplies just a path and a fixed availability,
 * and the fixture registers the path variables that the reference texts use. Each test builds the
 * info from a list of such references, then reads it through its query methods; the first two also
 * compare the logged report and the contentInfo() map. The last test changes the info after
 * construction by adding and removing single references.
 */
#include "SearchTestSupport.h"

#include <Trovia/impl/MomentaryContentRefInfo.h>

#include <Core/LogCapture.h>

using namespace JXV;
using namespace JXV::content;
using namespace JXV::trovia::tools;

namespace {

class Ref : public IContentRef
{
public:
    Ref(std::shared_ptr<FileSystem::IPath> path, bool resolved) : m_path(std::move(path)), m_resolved(resolved) {}
    // Identity, not path, decides equality, so two stubs with the same path remain two references.
    // The counting test depends on this.
    bool isEqual(const std::shared_ptr<const IContentRef>& other) const override { return other.get() == this; }
    std::shared_ptr<IContent> content() const override { return nullptr; }
    std::shared_ptr<FileSystem::IPath> path() const override { return m_path; }
    bool isAvailable() const override { return m_resolved; }
    // Both connect methods return an empty connection and drop the callback: a stub never reports
    // a change, and its availability stays as constructed.
    nod::connection connectAvailabilityChanged(std::function<void(bool)>) const override { return {}; }
    nod::connection connectChanged(std::function<void(bool)>) const override { return {}; }

private:
    std::shared_ptr<FileSystem::IPath> m_path;
    bool m_resolved;
};

class ContentRefInfo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each variable points to a folder of its own name below /data, so
        // $(UserContent)/Data/own.png expands to /data/UserContent/Data/own.png. The log
        // expectations rely on these targets.
        for (const char* name : {"AssetPackages", "PremiumContent", "PremiumCliparts", "BasicCliparts", "UserContent",
                                 "OwnPictures"})
            provider->registerPath(QString::fromLatin1(name), QStringLiteral("/data/") + name, {});
    }
    std::shared_ptr<IContentRef> ref(const QString& text, bool resolved = true)
    {
        return std::make_shared<Ref>(paths->createPath(text), resolved);
    }
    // Runs the given call while capturing the log and returns its info lines without their prefix.
    // Each line is cut after its first "] ", so it must carry a prefix ending that way; the
    // indentation of the entries is kept.
    std::vector<std::string> infoLines(const std::function<void()>& log) const
    {
        LogCapture capture;
        log();
        std::vector<std::string> lines;
        for (const auto& line : capture.texts(LogStream::Level::Info))
            lines.push_back(line.substr(line.find("] ") + 2));
        return lines;
    }

    // Has to be declared before paths, whose initializer uses it: members are initialised in
    // declaration order.
    std::shared_ptr<FileSystem::PathProvider> provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::PathFactory> paths = std::make_shared<FileSystem::PathFactory>(provider);
};

TEST_F(ContentRefInfo, AnEmptyListReportsNothingMissing)
{
    const MomentaryContentRefInfo info({});
    // The resolved section is printed even when empty, the free section is left out, and a single
    // line replaces the unresolved one.
    EXPECT_EQ(infoLines([&] { info.logContentRefs(); }),
              (std::vector<std::string>{"=== Resolved content ===", "==========================", "No unresolved content"}));
    EXPECT_FALSE(info.hasUnresolvedRefs() || info.hasUnresolvedAssetPackages() || info.hasUnresolvedBasicCliparts() ||
                 info.hasUnresolvedPremiumContent());
    EXPECT_TRUE(info.unresolvedPackageIds().isEmpty());
    const auto map = info.contentInfo();
    EXPECT_EQ(map.value("PremiumContent"), QVariant(false));
    for (const char* key : {"Packages", "DorvaneReferences", "FreeReferences", "OwnReferences", "UnknownReferences"})
        EXPECT_TRUE(map.value(QString::fromLatin1(key)).toList().isEmpty()) << key;
}

TEST_F(ContentRefInfo, SortsAMixedListByOrigin)
{
    // Covers each origin, with resolved and missing entries mixed, one package whose name is not a
    // number, and one clipart listed twice.
    const MomentaryContentRefInfo info({
        ref("$(AssetPackages)/1234.jxap/pic.png"),
        ref("$(AssetPackages)/77.jxap/a.png", false),
        ref("$(AssetPackages)/abc.jxap/b.png", false),
        ref("$(PremiumCliparts)/Tiere/Zoo/Loewe.png"),
        ref("$(PremiumCliparts)/Loewe.png", false),
        ref("$(BasicCliparts)/Haus.png"),
        ref("$(BasicCliparts)/Haus.png"),
        ref("https://pixabay.com/get/x.jpg", false),
        ref("$(UserContent)/Data/own.png"),
        ref("$(OwnPictures)/gone.png", false),
        ref("/tmp/elsewhere.png"),
    });
    EXPECT_TRUE(info.hasUnresolvedRefs());
    EXPECT_TRUE(info.hasUnresolvedAssetPackages());
    EXPECT_TRUE(info.hasUnresolvedPremiumContent());
    EXPECT_FALSE(info.hasUnresolvedBasicCliparts());
    // The ID is the number in the package file name, and abc.jxap, which has none, counts as 0.
    // Package 1234 is resolved and so not listed.
    EXPECT_EQ(info.unresolvedPackageIds(), (QList<int>{0, 77}));
    // Packages are logged by ID, basic cliparts by bare file name, premium content with its
    // variable and user content with the expanded path. The clipart given twice appears once. The
    // online picture is unavailable, yet it is listed as free content and not as unresolved.
    EXPECT_EQ(infoLines([&] { info.logContentRefs(); }),
              (std::vector<std::string>{"=== Resolved content ===", "    + Package #1234",
                                        "    + Premium content '$(PremiumCliparts)/Tiere/Zoo/Loewe.png'",
                                        "    + Basic clipart 'Haus.png'", "    + User content '/data/UserContent/Data/own.png'",
                                        "    + File from unknown source '/tmp/elsewhere.png'", "==========================",
                                        "=== Free content ===", "    + Free online content 'https://pixabay.com/get/x.jpg'",
                                        "==========================", "=== Unresolved content ===", "    + Package #0",
                                        "    + Package #77", "    + Premium content '$(PremiumCliparts)/Loewe.png'",
                                        "    + User content '/data/OwnPictures/gone.png'", "=========================="}));
    const auto map = info.contentInfo();
    EXPECT_EQ(map.value("PremiumContent"), QVariant(true));
    // Unlike unresolvedPackageIds(), this holds resolved and missing packages together, in numeric
    // order.
    EXPECT_EQ(map.value("Packages").toList(), (QVariantList{0, 77, 1234}));
    // Package, basic and premium references share one list without duplicates, sorted as text:
    // 1234.jxap comes before 77.jxap, the reverse of their order as numbers. The variables stay
    // unexpanded.
    EXPECT_EQ(map.value("DorvaneReferences").toList(),
              (QVariantList{"$(AssetPackages)/1234.jxap/pic.png", "$(AssetPackages)/77.jxap/a.png",
                            "$(AssetPackages)/abc.jxap/b.png", "$(BasicCliparts)/Haus.png",
                            "$(PremiumCliparts)/Loewe.png", "$(PremiumCliparts)/Tiere/Zoo/Loewe.png"}));
    EXPECT_EQ(map.value("FreeReferences").toList(), (QVariantList{"https://pixabay.com/get/x.jpg"}));
    // Both user folders end up here, missing or not, and keep their variables, whereas the log
    // shows the expanded paths.
    EXPECT_EQ(map.value("OwnReferences").toList(), (QVariantList{"$(OwnPictures)/gone.png", "$(UserContent)/Data/own.png"}));
    EXPECT_EQ(map.value("UnknownReferences").toList(), (QVariantList{"/tmp/elsewhere.png"}));
}

TEST_F(ContentRefInfo, CountsAddsAndRemoves)
{
    // Two separate references to one file, both missing. Each adds to the count, so removing the
    // first leaves one and the flag stays set until the second is removed too.
    const auto first = ref("$(BasicCliparts)/Haus.png", false);
    const auto second = ref("$(BasicCliparts)/Haus.png", false);
    MomentaryContentRefInfo info({first, second});
    info.updateContentRefInfo(first, false);
    EXPECT_TRUE(info.hasUnresolvedBasicCliparts());
    info.updateContentRefInfo(second, false);
    EXPECT_FALSE(info.hasUnresolvedBasicCliparts());
    // Removing a reference once more, or passing null, is accepted and leaves nothing reported as
    // missing.
    info.updateContentRefInfo(second, false);
    info.updateContentRefInfo(nullptr, true);
    EXPECT_FALSE(info.hasUnresolvedRefs());

    // Free content never counts as missing; premium cliparts are premium, not basic cliparts.
    info.updateContentRefInfo(ref("https://openclipart.org/a.svg", false), true);
    EXPECT_FALSE(info.hasUnresolvedRefs());
    const auto premium = ref("$(PremiumCliparts)/x.png", false);
    EXPECT_TRUE(info.isPremiumContent(premium));
    EXPECT_FALSE(info.isBasicClipart(premium));
    // A null reference is allowed in this query and belongs to no package.
    EXPECT_FALSE(info.isAssetPackageContent(nullptr));
}

} // namespace
