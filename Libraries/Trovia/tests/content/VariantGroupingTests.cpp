// Drawing styles of one picture joined into one variant content: the edge cases one by one, and a
// seeded loop over generated package folders checking what the grouping must keep.

#include "ContentTestSupport.h"

#include <Trovia/impl/TroviaPostProcessor.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace JXV::trovia::test {

namespace {

// Root of the made-up paths in the single-case tests; the folder right below it, such as colored
// in /package/colored/Dog.png, is what becomes a variant ID. The seeded test works in a
// ScratchFolder instead.
const QString kRoot = QStringLiteral("/package");

std::shared_ptr<content::IContent> image(const QString& file) { return picture(kRoot + QLatin1Char('/') + file); }
std::shared_ptr<content::IContent> sound(const QString& file)
{
    return contentOfType(content::AUDIO_CONTENT_TYPE, kRoot + QLatin1Char('/') + file);
}

// Runs the grouping step alone, with expired factories and a null last argument, so only the list
// passed in decides the result. The list is taken by value: the step rewrites this copy in place,
// and a test can still compare with its own contents.
content::ContentList grouped(content::ContentList contents)
{
    TroviaPostProcessor(std::weak_ptr<content::IContentFactory>(), std::weak_ptr<content::IContentFactory>(), nullptr)
        .createDrawingStyleVariants(contents);
    return contents;
}

// Gives null for a content that is not a variant, so the tests use it both as a type check and to
// reach the variant's members.
std::shared_ptr<DrawingStyleVariantContent> variantOf(const std::shared_ptr<content::IContent>& item)
{
    return std::dynamic_pointer_cast<DrawingStyleVariantContent>(item);
}

// Turns the literals into std::string so that a comparison with variantIDs() is by text and in
// order.
std::vector<std::string> ids(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

} // namespace

TEST(DrawingStyleVariants, ThreeStylesBecomeOneVariantAtTheEnd)
{
    const auto coloured = image(QStringLiteral("colored/Dog.png"));
    const auto black = image(QStringLiteral("blackwhite/Dog.png"));
    // Only the black picture gets its own name and visibility. It is neither first in the list nor
    // the default style, so finding both values on the variant below shows that they come from the
    // member whose ID sorts first.
    basic(black).setName(QStringLiteral("Black"));
    basic(black).setVisibility(content::ContentVisibility::LimitedlyVisible);
    const auto outline = image(QStringLiteral("contour/Dog.png"));
    const auto bell = sound(QStringLiteral("Bell.mp3"));
    const auto contents = grouped({coloured, black, bell, outline});
    ASSERT_EQ(contents.size(), 2u);
    // The sound stood third of four. The pictures around it are taken out of the list, so it moves
    // to the front and the variant is appended behind it.
    EXPECT_EQ(contents[0], bell);
    const auto variant = variantOf(contents[1]);
    ASSERT_TRUE(variant);
    EXPECT_EQ(variant->switchID(), "DRAWING_STYLE_SWITCH");
    // IDs come back in alphabetical order, although the pictures were passed as colored,
    // blackwhite, contour.
    EXPECT_EQ(variant->variantIDs(), ids({"blackwhite", "colored", "contour"}));
    EXPECT_EQ(variant->variantContent("colored"), coloured);
    EXPECT_EQ(variant->variantContent("contour"), outline);
    // The default is colored whenever that style is present, even though blackwhite sorts before
    // it; the table in the next test covers groups without colored.
    EXPECT_EQ(variant->defaultVariantID(), "colored");
    EXPECT_EQ(variant->getName(), QStringLiteral("Black"));
    EXPECT_EQ(variant->getType(), content::IMAGE_CONTENT_TYPE);
    EXPECT_EQ(variant->visibility(), content::ContentVisibility::LimitedlyVisible);
}

TEST(DrawingStyleVariants, LoneStylesAndDefaults)
{
    // One row per group. A lone coloured picture stays plain, while a lone picture from another
    // folder becomes a variant with one entry, even from animals, which is no drawing style. The
    // last row shows that names match without regard to case, extension included, and that without
    // colored the default is the first ID, here blackwhite.
    const struct
    {
        std::vector<const char*> files;
        std::vector<std::string> variantIds; // empty: the picture stays as it is
        std::string defaultId;
    } cases[] = {
        {{"colored/Dog.png"}, {}, {}},
        {{"blackwhite/Dog.png"}, {"blackwhite"}, "blackwhite"},
        {{"animals/Dog.png"}, {"animals"}, "animals"},
        {{"blackwhite/Dog.png", "contour/dog.PNG"}, {"blackwhite", "contour"}, "blackwhite"},
    };
    for (const auto& row : cases) {
        content::ContentList contents;
        for (const char* file : row.files)
            contents.push_back(image(QLatin1String(file)));
        const auto result = grouped(contents);
        // Must be an ASSERT, since front() on an empty list is undefined. A failure here leaves
        // the whole test, so later rows are not run.
        ASSERT_EQ(result.size(), 1u) << row.files.front();
        const auto variant = variantOf(result.front());
        if (row.variantIds.empty()) {
            // Compares pointers: the very same content object has to come back, not an equal copy.
            EXPECT_EQ(result.front(), contents.front());
            continue;
        }
        ASSERT_TRUE(variant) << row.files.front();
        EXPECT_EQ(variant->variantIDs(), row.variantIds);
        EXPECT_EQ(variant->defaultVariantID(), row.defaultId);
    }
}

// Both paths give the same name without case and the same style, so they compete for one entry.
// The later picture takes the entry, but a group holding just colored makes no variant, so the
// list keeps the first picture and the second drops out. The warning names the second file.
TEST(DrawingStyleVariants, ASecondCaseOfTheSameFolderReplacesTheFirstInTheMapOnly)
{
    const auto first = image(QStringLiteral("colored/Dog.png"));
    const auto second = image(QStringLiteral("colored/dog.png"));
    LogCapture log;
    const auto contents = grouped({first, second});
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0], first) << "no variant: the earlier content stays";
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("[createDrawingStyleVariants] Potential naming problem found with file /package/colored/dog.png"),
              std::string::npos);
}

// Seven contents go in and six come out: song, font, bird and bell keep their order, followed by
// the dog variant and the cat variant. The lone coloured bird stays plain, while the lone black
// cat is wrapped. Variants follow the first appearance of their picture, not the alphabet: the dog
// is at index 1, the cat at index 3.
TEST(DrawingStyleVariants, OtherKindsKeepTheirPlacesAndVariantsComeLast)
{
    const auto song = sound(QStringLiteral("colored/Dog.png"));
    const auto colouredDog = image(QStringLiteral("colored/Dog.png"));
    const auto font = contentOfType(content::FONT_CONTENT_TYPE, kRoot + QStringLiteral("/School.ttf"));
    const auto blackCat = image(QStringLiteral("blackwhite/Cat.png"));
    const auto blackDog = image(QStringLiteral("blackwhite/Dog.png"));
    const auto bird = image(QStringLiteral("colored/Bird.png"));
    const auto bell = sound(QStringLiteral("Bell.mp3"));
    const auto contents = grouped({song, colouredDog, font, blackCat, blackDog, bird, bell});
    ASSERT_EQ(contents.size(), 6u);
    EXPECT_EQ(contents[0], song) << "a sound of the same name is not grouped";
    EXPECT_EQ(contents[1], font);
    EXPECT_EQ(contents[2], bird);
    EXPECT_EQ(contents[3], bell);
    ASSERT_TRUE(variantOf(contents[4]));
    ASSERT_TRUE(variantOf(contents[5]));
    EXPECT_EQ(variantOf(contents[4])->variantIDs(), ids({"blackwhite", "colored"})) << "made first: the dog";
    EXPECT_EQ(variantOf(contents[5])->variantContent("blackwhite"), blackCat);
}

// Generated folders of pictures in style folders, with sounds and fonts of the same names between them
// and names differing in case between folders: after processing, every content is there exactly once, alone or in one
// variant; the other kinds keep their order; every variant's keys name its pictures' folders.
TEST(DrawingStyleVariants, SeededPackagesKeepEveryContentOnce)
{
    const QStringList folders = {QStringLiteral("colored"), QStringLiteral("blackwhite"), QStringLiteral("contour"),
                                 QStringLiteral("animals")};
    // Dog and dog count as one picture, so there are four distinct names in four folders and a
    // package holds at most 16 contents.
    const QStringList names = {QStringLiteral("Dog"), QStringLiteral("dog"), QStringLiteral("Cat"),
                               QStringLiteral("Bird"), QStringLiteral("Fish")};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The standard fixes the sequence of mt19937 for a given seed, and plain remainders keep
        // the draws the same on every platform, so a seed named in a failure trace can be
        // replayed.
        std::mt19937 random(seed);
        ScratchFolder package;
        // Between 1 and 24 draws. Repeats are skipped, but the first draw always goes in, so the
        // list is never empty. Without the skip, two pictures could compete for one style entry
        // and one would be lost, which breaks the exactly-once check.
        const int count = 1 + static_cast<int>(random() % 24);
        content::ContentList contents;
        std::set<QString> files;
        for (int index = 0; index < count; ++index) {
            const QString name = names[static_cast<int>(random() % names.size())] + QStringLiteral(".png");
            const QString folder = folders[static_cast<int>(random() % folders.size())];
            // One file of a name per style folder, as on a file system that ignores case.
            if (!files.insert(folder + QLatin1Char('/') + name.toLower()).second)
                continue;
            const QString file = package.file(folder + QLatin1Char('/') + name);
            // About a quarter each become sounds and fonts, the rest pictures. All are named .png,
            // so only the content type can keep the other kinds out of a group.
            switch (random() % 4) {
            case 0:
                contents.push_back(contentOfType(content::AUDIO_CONTENT_TYPE, file));
                break;
            case 1:
                contents.push_back(contentOfType(content::FONT_CONTENT_TYPE, file));
                break;
            default:
                contents.push_back(picture(file));
            }
        }
        package.write(QStringLiteral("category.xml"),
                      "<category name_en=\"Generated\"><cliparts><clipart file=\"dog.png\" width=\"1\"/>"
                      "</cliparts></category>");
        // Besides being the reference for the checks, this copy shares ownership of every content.
        // One dropped by the processing stays alive, so its address, used as a key below, cannot
        // be reused by another object.
        const content::ContentList before = contents;
        LogCapture quiet;
        TroviaPostProcessor(std::weak_ptr<content::IContentFactory>(), std::weak_ptr<content::IContentFactory>(), nullptr)
            .processContent(package.path(), contents);

        // Counts contents by address: 0 means lost, 2 means listed twice or both alone and inside
        // a variant.
        std::map<const content::IContent*, int> seen;
        content::ContentList others;
        bool variantsStarted = false;
        for (const auto& item : contents) {
            if (const auto variant = variantOf(item)) {
                variantsStarted = true;
                for (const std::string& id : variant->variantIDs()) {
                    const auto member = variant->variantContent(id);
                    ++seen[member.get()];
                    EXPECT_EQ(id, member->dataPath()->parent()->baseName().toStdString());
                    // Each member's file name is compared with that of the first member, ignoring
                    // case, so a dog and a cat can never share a variant.
                    EXPECT_EQ(member->dataPath()->name().toLower(), variant->variantContent(variant->variantIDs().front())
                                                                       ->dataPath()
                                                                       ->name()
                                                                       .toLower());
                }
                continue;
            }
            EXPECT_FALSE(variantsStarted) << "a kept content after a variant";
            ++seen[item.get()];
            if (item->getType() != content::IMAGE_CONTENT_TYPE)
                others.push_back(item);
        }
        content::ContentList othersBefore;
        for (const auto& item : before) {
            // The lookup adds an entry of 0 for a content that was lost, so the expectation fails
            // for it and prints its path.
            EXPECT_EQ(seen[item.get()], 1) << item->dataPath()->toString().toStdString();
            if (item->getType() != content::IMAGE_CONTENT_TYPE)
                othersBefore.push_back(item);
        }
        // By now each original content has an entry, so a larger map means that the processing
        // brought in a content that was not in the input.
        EXPECT_EQ(seen.size(), before.size());
        EXPECT_EQ(others, othersBefore);
    }
}

} // namespace JXV::trovia::test
