// The package post-processor over fixture folders: fonts from "asset.xml", cliparts, sounds and
// worksheets from the category files, and the grouping of drawing styles.

#include "ContentTestSupport.h"

#include <Trovia/impl/TroviaPostProcessor.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <map>

namespace JXV::trovia::test {

namespace {

// One package with its own scratch folder, so a test can hold several at once without their files
// mixing. The two factories make contents and record the calls they get, and the localization
// marks what passed through it with "T:", which shows which texts are translated and which are
// taken as they stand.
struct Processing
{
    std::shared_ptr<MakingContentFactory> sounds = std::make_shared<MakingContentFactory>(content::AUDIO_CONTENT_TYPE);
    std::shared_ptr<MakingContentFactory> worksheets = std::make_shared<MakingContentFactory>("ZADOZUDEV_CONTENT_TYPE");
    std::shared_ptr<PrefixLocalization> localization = std::make_shared<PrefixLocalization>();
    ScratchFolder folder;

    // A new processor is made for each run, but the factories are shared, so their recorded calls
    // add up over the runs of one object. The processor takes the sound factory as a weak pointer,
    // so the member here is what keeps it alive.
    std::shared_ptr<TroviaPostProcessor> processor() const
    {
        return std::make_shared<TroviaPostProcessor>(sounds, worksheets, localization);
    }
    // The name is qualified because the member hides the free function it calls.
    std::shared_ptr<content::IContent> picture(const QString& file) const { return test::picture(folder.file(file)); }
    content::ContentList process(content::ContentList contents) const
    {
        // The processor changes the list in place: it appends made contents and may replace
        // pictures by groups. The items are shared pointers, so new names and metadata also show
        // through the pointers a test kept.
        processor()->processContent(folder.path(), contents);
        return contents;
    }
};

// A key that is not set gives an invalid QVariant, which the grouping test further down relies on
// when it compares absent widths.
QVariant meta(const std::shared_ptr<content::IContent>& item, const char* key)
{
    return item->getMetaDataValue(QLatin1String(key));
}

} // namespace

TEST(TroviaPostProcessor, TheSecondGenerationCategoryFileWinsOverTheFirst)
{
    Processing run;
    // Both generations lie in the folder at once, with different names for the same picture, so
    // the result tells which of them was read.
    run.folder.copy(QStringLiteral("xml/both/category_v2.xml"), QStringLiteral("category_v2.xml"));
    run.folder.copy(QStringLiteral("xml/both/category.xml"), QStringLiteral("category.xml"));
    const auto dog = run.picture(QStringLiteral("colored/Dog.png"));
    const auto contents = run.process({dog});
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0], dog) << "a lone coloured picture stays as it is";
    EXPECT_EQ(dog->getName(), QStringLiteral("T:Dog"));
    EXPECT_EQ(meta(dog, "Category"), QVariant(QStringLiteral("T:Animals v2")));
    EXPECT_EQ(meta(dog, "Width"), QVariant(4.5f));

    Processing first;
    first.folder.copy(QStringLiteral("xml/both/category.xml"), QStringLiteral("category.xml"));
    const auto oldDog = first.picture(QStringLiteral("colored/Dog.png"));
    first.process({oldDog});
    EXPECT_EQ(oldDog->getName(), QStringLiteral("T:Old dog"));

    Processing neither;
    // A black-and-white picture is used on purpose. A lone coloured one stays itself even after
    // grouping, as shown above, so it could not prove that the grouping was left out.
    const auto untouched = neither.picture(QStringLiteral("blackwhite/Dog.png"));
    const auto kept = neither.process({untouched});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], untouched) << "no category file: no grouping";
    EXPECT_FALSE(untouched->hasMetaData(QStringLiteral("Category")));
}

TEST(TroviaPostProcessor, ACommentEndsClipartsButIsSkippedAmongSounds)
{
    Processing run;
    run.folder.copy(QStringLiteral("xml/comments.xml"), QStringLiteral("category.xml"));
    const auto cat = run.picture(QStringLiteral("colored/Cat.png"));
    const auto dog = run.picture(QStringLiteral("colored/Dog.png"));
    LogCapture log;
    const auto contents = run.process({cat, dog});
    EXPECT_EQ(cat->getName(), QStringLiteral("T:Cat"));
    EXPECT_EQ(meta(cat, "Category"), QVariant(QStringLiteral("T:Tiere"))) << "name_de when name_en is empty";
    EXPECT_EQ(meta(cat, "Original order number"), QVariant(1));
    // The dog stands after the comment in the clipart section, so it keeps the name of its file
    // and gets no category, while the cat before it was handled in full.
    EXPECT_EQ(dog->getName(), QStringLiteral("Dog")) << "the section ended at the comment";
    EXPECT_FALSE(dog->hasMetaData(QStringLiteral("Category")));
    EXPECT_TRUE(logged(log.warnings(), "[checkCategoryXmlCliparts] Failed to find clipart tag in category.xml. Found "
                                       "unknown tag: "));
    // The sounds section logs the comment too; only what follows differs, as it goes on with the
    // next element.
    EXPECT_TRUE(logged(log.warnings(), "[checkCategoryXmlSounds] Failed to find sound tag in category.xml. Found "
                                       "unknown tag: "));

    // Made sounds are appended after the pictures that were passed in, so they start at index 2.
    // The size is asserted first because the next lines index the list.
    ASSERT_EQ(contents.size(), 4u);
    const auto meow = contents[2];
    const auto woof = contents[3];
    EXPECT_EQ(meow->getName(), QStringLiteral("T:Meow"));
    EXPECT_EQ(meta(meow, "Original order number"), QVariant(1));
    EXPECT_EQ(meta(meow, "LenghtInMs"), QVariant(1200));
    EXPECT_EQ(meow->dataPath()->toString(), run.folder.file(QStringLiteral("sounds/meow.mp3")));
    EXPECT_EQ(woof->getName(), QStringLiteral("T:Woof"));
    // The order number counts child nodes and not made sounds: Meow is 1, the comment 2, Woof 3.
    // Gaps in these numbers are therefore normal.
    EXPECT_EQ(meta(woof, "Original order number"), QVariant(3)) << "the comment used up number 2";
    // The length is set even when it is 0, so the presence of the key says nothing about whether a
    // length is known.
    EXPECT_EQ(meta(woof, "LenghtInMs"), QVariant(0));
    EXPECT_EQ(meta(woof, "Category"), QVariant(QStringLiteral("T:Tiere")));
}

TEST(TroviaPostProcessor, SectionStylesPickTheirFolders)
{
    Processing run;
    run.folder.copy(QStringLiteral("xml/styles.xml"), QStringLiteral("category.xml"));
    const auto colouredDog = run.picture(QStringLiteral("colored/dog.png"));
    const auto blackDog = run.picture(QStringLiteral("blackwhite/dog.png"));
    // Both cats have the same file name and the same style folder, so only their order in the list
    // decides which one a single match reaches.
    const auto firstCat = run.picture(QStringLiteral("a/contour/Cat.png"));
    const auto secondCat = run.picture(QStringLiteral("b/contour/Cat.png"));
    const auto colouredBird = run.picture(QStringLiteral("colored/Bird.png"));
    const auto outlineBird = run.picture(QStringLiteral("contour/Bird.png"));
    LogCapture log;
    run.process({colouredDog, blackDog, firstCat, secondCat, colouredBird, outlineBird});

    // The category file writes "Dog.png" while the picture is "dog.png". The names still match
    // without regard to case, and the difference is only reported, which is why the black dog gets
    // its data below.
    EXPECT_TRUE(logged(log.warnings(), "Problem found in " + run.folder.file(QStringLiteral("category.xml")).toStdString() +
                                           " with file Dog.png"));
    EXPECT_FALSE(colouredDog->hasMetaData(QStringLiteral("Category"))) << "\"bw\" is only \"blackwhite\"";
    EXPECT_EQ(blackDog->getName(), QStringLiteral("T:Black dog"));
    EXPECT_EQ(meta(blackDog, "Category"), QVariant(QStringLiteral("T:Pets")));
    // The two pixel sizes are judged separately: a width of 0 is left out while the height of 300
    // from the same element is stored.
    EXPECT_FALSE(blackDog->hasMetaData(QStringLiteral("PixelWidth"))) << "pixelWidth 0";
    EXPECT_EQ(meta(blackDog, "PixelHeight"), QVariant(300.0f));
    EXPECT_EQ(meta(blackDog, "Show Transparent"), QVariant(false));
    EXPECT_FALSE(blackDog->hasMetaData(QStringLiteral("Anchors")));

    EXPECT_EQ(firstCat->getName(), QStringLiteral("T:Outline cat"));
    EXPECT_EQ(secondCat->getName(), QStringLiteral("Cat")) << "a style other than \"all\" stops at the first match";

    // Both birds take the full data from one element, the coloured and the outlined one alike,
    // since this section does not stop at the first picture it finds.
    for (const auto& bird : {colouredBird, outlineBird}) {
        EXPECT_EQ(bird->getName(), QStringLiteral("T:Bird"));
        EXPECT_EQ(basic(bird).visibility(), content::ContentVisibility::LimitedlyVisible);
        EXPECT_EQ(basic(bird).tags(), (QStringList{QStringLiteral("T:Tier"), QStringLiteral("T:Vogel"),
                                                   QStringLiteral("T:animal"), QStringLiteral("T:bird")}));
        EXPECT_EQ(meta(bird, "Description"), QVariant(QStringLiteral("T:Ein Vogel")));
        EXPECT_EQ(meta(bird, "Credits"), QVariant(QStringLiteral("A. Painter")));
        EXPECT_EQ(meta(bird, "Width"), QVariant(1.5f));
        EXPECT_EQ(meta(bird, "PixelWidth"), QVariant(640.0f));
        EXPECT_FALSE(bird->hasMetaData(QStringLiteral("PixelHeight"))) << "absent";
        const QVariantList anchors = meta(bird, "Anchors").toList();
        // The number is asserted because the next check indexes the list.
        ASSERT_EQ(anchors.size(), 2) << "other child elements are no anchors";
        // An anchor is a map of its attributes with the values left as text, "0.5" and not a
        // number. Attributes beyond the coordinates, such as "kind", are carried along.
        EXPECT_EQ(anchors[0].toMap(), (QVariantMap{{QStringLiteral("x"), QStringLiteral("0.5")},
                                                   {QStringLiteral("y"), QStringLiteral("1")},
                                                   {QStringLiteral("kind"), QStringLiteral("feet")}}));
        EXPECT_EQ(meta(bird, "Original order number"), QVariant(1));
        EXPECT_EQ(meta(bird, "Show Transparent"), QVariant(false));
    }
}

TEST(TroviaPostProcessor, ShowTransparentIsTrueOnlyForOne)
{
    // The values "2" and "yes" both give false, so the attribute is compared with 1 and not merely
    // tested for being set or non-zero.
    const struct
    {
        const char* attribute;
        bool shown;
    } cases[] = {{"", true}, {"showTransparent=\"1\"", true}, {"showTransparent=\"0\"", false},
                 {"showTransparent=\"yes\"", false}, {"showTransparent=\"2\"", false}, {"showTransparent=\"\"", false}};
    for (const auto& row : cases) {
        Processing run;
        // The width has to be there although the test is not about it: a clipart without one is
        // refused, and the picture would then get no metadata at all.
        run.folder.write(QStringLiteral("category.xml"),
                         QByteArray("<category name_en=\"C\" ") + row.attribute +
                             "><cliparts><clipart file=\"A.png\" width=\"1\"/></cliparts></category>");
        const auto item = run.picture(QStringLiteral("colored/A.png"));
        run.process({item});
        EXPECT_EQ(meta(item, "Show Transparent"), QVariant(row.shown)) << row.attribute;
    }
}

TEST(TroviaPostProcessor, ClipartsWithoutFileOrWidthOrWithAnEscapingNameChangeNothing)
{
    // A width that is no number is refused like an absent one. The last two names would lead out
    // of the package, by a parent step and by a named location, and are refused although a picture
    // called "A.png" is in the list.
    const char* cliparts[] = {"<clipart width=\"2\"/>", "<clipart file=\"A.png\"/>",
                              "<clipart file=\"A.png\" width=\"wide\"/>", "<clipart file=\"../A.png\" width=\"2\"/>",
                              "<clipart file=\"$(Home)/A.png\" width=\"2\"/>"};
    for (const char* clipart : cliparts) {
        Processing run;
        run.folder.write(QStringLiteral("category.xml"),
                         QByteArray("<category name_en=\"C\"><cliparts>") + clipart + "</cliparts></category>");
        const auto item = run.picture(QStringLiteral("colored/A.png"));
        LogCapture log;
        run.process({item});
        // The category is checked because an accepted clipart would have received it, so its
        // absence shows that nothing was applied.
        EXPECT_FALSE(item->hasMetaData(QStringLiteral("Category"))) << clipart;
        EXPECT_TRUE(logged(log.warnings(), "Failed setting meta data. Filename: ")) << clipart;
    }
}

TEST(TroviaPostProcessor, SoundsAndWorksheetsAreMadeFromTheirElements)
{
    Processing run;
    run.folder.copy(QStringLiteral("xml/sounds.xml"), QStringLiteral("category.xml"));
    LogCapture log;
    // The list starts empty, so what comes back was made from the category file alone.
    const auto contents = run.process({});
    EXPECT_EQ(namesOf(contents), (QStringList{QStringLiteral("T:Bell"), QStringLiteral("T:Preview only"),
                                              QStringLiteral("T:Bad numbers"), QStringLiteral("T:Sheet")}));
    // Three sounds are made here and four are refused below, seven elements in all. The refused
    // ones still use up order numbers, which is why the third sound made has number 7.
    ASSERT_EQ(run.sounds->calls.size(), 3u) << "names leaving the folder never reach the factory";
    // A recorded call is the data path followed by the preview path, and an absent data path
    // arrives as an empty string.
    EXPECT_EQ(run.sounds->calls[1], (std::pair{QString(), run.folder.file(QStringLiteral("b.png"))}))
        << "a sound with only a preview is still made";

    const auto bell = contents[0];
    EXPECT_EQ(bell->dataPath()->toString(), run.folder.file(QStringLiteral("a.mp3")));
    EXPECT_EQ(meta(bell, "Description"), QVariant(QStringLiteral("T:A bell")));
    EXPECT_EQ(basic(bell).visibility(), content::ContentVisibility::LimitedlyVisible);
    EXPECT_EQ(basic(bell).tags(), (QStringList{QStringLiteral("T:ring"), QStringLiteral("T:loud")}));
    EXPECT_EQ(meta(bell, "Credits"), QVariant(QStringLiteral("Bell maker")));
    EXPECT_EQ(meta(bell, "LenghtInMs"), QVariant(700));
    EXPECT_EQ(meta(bell, "Category"), QVariant(QStringLiteral("T:Noises")));
    EXPECT_EQ(meta(bell, "Original order number"), QVariant(1));
    EXPECT_EQ(meta(contents[1], "Original order number"), QVariant(2));

    const auto badNumbers = contents[2];
    EXPECT_EQ(meta(badNumbers, "Original order number"), QVariant(7));
    // A visibility that is no number leaves the default here. The story collections behave
    // differently: there letters read as 0 and hide the story.
    EXPECT_EQ(basic(badNumbers).visibility(), content::ContentVisibility::FullyVisible) << "not a number: the default";
    EXPECT_EQ(meta(badNumbers, "LenghtInMs"), QVariant(0));

    const auto sheet = contents[3];
    EXPECT_EQ(sheet->getType(), "ZADOZUDEV_CONTENT_TYPE");
    // Worksheets are numbered from 1 again, although seven sounds were counted before in the same
    // file. An order number is therefore unique only within its own section.
    EXPECT_EQ(meta(sheet, "Original order number"), QVariant(1));
    EXPECT_FALSE(sheet->hasMetaData(QStringLiteral("LenghtInMs")));

    // The lines are counted by hand because the search helper only tells whether a text occurs,
    // and here each of the refused sounds must leave its own warning.
    int refused = 0;
    for (const auto& line : log.warnings())
        if (line.find("[checkCategoryXmlSounds] Failed extracting sound data for package '" +
                      run.folder.path()->toString().toStdString() + "'") != std::string::npos)
            ++refused;
    EXPECT_EQ(refused, 4) << "no files, \"..\", an absolute and a named location";
    EXPECT_TRUE(logged(log.warnings(), "Failed to find worksheet tag in category.xml. Found unknown tag: sound"));
}

// Contents made by a sounds or worksheets section are matched by the cliparts sections after it, never
// by those before it, and join the pictures of their names when the styles are grouped at the end.
TEST(TroviaPostProcessor, MadeContentsMeetOnlyLaterClipartSections)
{
    // The made contents are given picture paths inside style folders so that a clipart of the same
    // file name can match them. The clipart for the bell is written in lower case, which also
    // brings up the case warning whenever it finds its target.
    const char* const bell = "<sounds><sound filePath=\"colored/Bell.png\" name=\"Bell\"/></sounds>";
    const char* const ring = "<cliparts><clipart file=\"bell.png\" width=\"2\" name_en=\"Ring\"/></cliparts>";
    const char* const sheet = "<worksheets><zadozudev filePath=\"blackwhite/Dog.png\" name=\"Sheet\"/></worksheets>";
    const char* const dog = "<cliparts><clipart file=\"Dog.png\" width=\"3\" name_en=\"Dog\"/></cliparts>";
    const QVariant none;
    using Expected = std::map<QString, std::pair<QString, QVariant>>; // file: name, "Width"
    // In the first row the bell is made as "T:Bell", then the clipart renames it "T:Ring" and adds
    // width 2. With the sections swapped the clipart finds nothing and the bell keeps its own name
    // and no width. In the same way {sheet, dog} gives both dogs width 3, while {dog, sheet}
    // reaches only the coloured one.
    const struct
    {
        std::vector<const char*> sections;
        Expected files;
        bool caseWarning;
    } cases[] = {
        {{bell, ring}, {{"colored/Bell.png", {"T:Ring", 2.0f}}, {"colored/Dog.png", {"Dog", none}}}, true},
        {{ring, bell}, {{"colored/Bell.png", {"T:Bell", none}}, {"colored/Dog.png", {"Dog", none}}}, false},
        {{sheet, dog}, {{"colored/Dog.png", {"T:Dog", 3.0f}}, {"blackwhite/Dog.png", {"T:Dog", 3.0f}}}, false},
        {{dog, sheet}, {{"colored/Dog.png", {"T:Dog", 3.0f}}, {"blackwhite/Dog.png", {"T:Sheet", none}}}, false},
        {{bell, dog, sheet, ring},
         {{"colored/Bell.png", {"T:Ring", 2.0f}},
          {"colored/Dog.png", {"T:Dog", 3.0f}},
          {"blackwhite/Dog.png", {"T:Sheet", none}}},
         true},
    };
    for (const auto& [sections, files, caseWarning] : cases) {
        Processing run;
        QByteArray xml = "<category name_en=\"C\">";
        for (const char* section : sections)
            xml += section;
        run.folder.write(QStringLiteral("category.xml"), xml + "</category>");
        SCOPED_TRACE(xml.toStdString());
        // Worksheets made as pictures, so that they take part in the grouping.
        const auto pictures = std::make_shared<MakingContentFactory>(content::IMAGE_CONTENT_TYPE);
        // The coloured dog is there in each row, so a black-and-white dog made later has a partner
        // to be grouped with.
        content::ContentList contents{run.picture(QStringLiteral("colored/Dog.png"))};
        LogCapture log;
        TroviaPostProcessor(run.sounds, pictures, run.localization).processContent(run.folder.path(), contents);

        Expected found;
        std::size_t variants = 0;
        const auto record = [&](const std::shared_ptr<content::IContent>& item) {
            // Cutting off the length of the folder's own path leaves names such as
            // "colored/Dog.png", so the table does not depend on where the scratch folder lies.
            const QString file = item->dataPath()->toString().mid(run.folder.file({}).size());
            found[file] = {item->getName(), meta(item, "Width")};
        };
        for (const auto& item : contents) {
            // A group is taken apart into its pictures, so grouped and single contents are
            // compared with the same table. The number of groups is checked separately.
            const auto variant = std::dynamic_pointer_cast<DrawingStyleVariantContent>(item);
            if (!variant) {
                record(item);
                continue;
            }
            ++variants;
            for (const std::string& id : variant->variantIDs())
                record(variant->variantContent(id));
        }
        EXPECT_EQ(found, files);
        // The count is 1 or 0, as a map holds a key at most once. A group is thus expected exactly
        // where the dog has a second style, and the bell with only a coloured file stays single.
        EXPECT_EQ(variants, files.count(QStringLiteral("blackwhite/Dog.png"))) << "the made picture joins the dog";
        EXPECT_EQ(logged(log.warnings(), "with file bell.png"), caseWarning);
    }
}

TEST(TroviaPostProcessor, AnExpiredSoundFactorySkipsSoundsOnly)
{
    Processing run;
    run.folder.copy(QStringLiteral("xml/sounds.xml"), QStringLiteral("category.xml"));
    // An empty weak pointer behaves like one whose factory is gone: locking it gives null. The
    // absent localization is tried in the same run, and it leaves texts unchanged.
    TroviaPostProcessor processor(std::weak_ptr<content::IContentFactory>(), run.worksheets, nullptr);
    content::ContentList contents;
    LogCapture log;
    processor.processContent(run.folder.path(), contents);
    // The worksheet from the same category file is still made, so the absent sound factory ends
    // only the sounds section.
    EXPECT_EQ(namesOf(contents), QStringList{QStringLiteral("Sheet")}) << "untranslated without a localization";
    EXPECT_FALSE(logged(log.warnings(), "checkCategoryXmlSounds")) << "silently";
}

TEST(TroviaPostProcessor, NoClipartsSectionMeansNoGrouping)
{
    Processing run;
    // The category file is valid and has a section, so it is the absence of cliparts, not of the
    // file, that leaves the picture ungrouped.
    run.folder.write(QStringLiteral("category.xml"), "<category name_en=\"C\"><sounds/></category>");
    const auto item = run.picture(QStringLiteral("blackwhite/Dog.png"));
    const auto contents = run.process({item});
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0], item);
}

TEST(TroviaPostProcessor, FontNamesComeFromTheAssetFile)
{
    Processing run;
    run.folder.copy(QStringLiteral("xml/asset.xml"), QStringLiteral("asset.xml"));
    // The order of the list matters. The file in other letter case and the picture stand before
    // the matching font, so a looser comparison would rename one of them first.
    const auto lower = contentOfType(content::FONT_CONTENT_TYPE, run.folder.file(QStringLiteral("fonts/schoolhand.ttf")));
    const auto picture = contentOfType(content::IMAGE_CONTENT_TYPE, run.folder.file(QStringLiteral("Schoolhand.ttf")));
    const auto font = contentOfType(content::FONT_CONTENT_TYPE, run.folder.file(QStringLiteral("fonts/Schoolhand.ttf")));
    const auto second = contentOfType(content::FONT_CONTENT_TYPE, run.folder.file(QStringLiteral("more/Schoolhand.ttf")));
    const auto other = contentOfType(content::FONT_CONTENT_TYPE, run.folder.file(QStringLiteral("schoolhand.otf")));
    run.process({lower, picture, font, second, other});
    // Fonts differ from cliparts here, where other letter case is accepted with a warning.
    EXPECT_EQ(lower->getName(), QStringLiteral("schoolhand")) << "compared with case";
    EXPECT_EQ(picture->getName(), QStringLiteral("Schoolhand")) << "fonts only";
    EXPECT_EQ(font->getName(), QStringLiteral("School Hand"));
    // The search ends at the first matching font, so a second file of the same name elsewhere in
    // the package keeps its file name.
    EXPECT_EQ(second->getName(), QStringLiteral("Schoolhand")) << "the first font only";
    EXPECT_EQ(other->getName(), QStringLiteral("Lower Case"));

    Processing broken;
    broken.folder.copy(QStringLiteral("xml/broken/asset.xml"), QStringLiteral("asset.xml"));
    const auto kept = contentOfType(content::FONT_CONTENT_TYPE, broken.folder.file(QStringLiteral("Schoolhand.ttf")));
    LogCapture log;
    broken.process({kept});
    EXPECT_EQ(kept->getName(), QStringLiteral("Schoolhand"));
    // The place and the reason come from the parser's own message, so a change of parser or of its
    // wording shows up here.
    EXPECT_TRUE(logged(log.warnings(), "[checkAssetXml] Failed to parse asset XML for file at line 6, column 12. Reason: tag mismatch"))
        << (log.warnings().empty() ? std::string() : log.warnings().front());
}

TEST(TroviaPostProcessor, ABrokenCategoryFileChangesNothing)
{
    Processing run;
    run.folder.copy(QStringLiteral("xml/broken/category.xml"), QStringLiteral("category.xml"));
    const auto item = run.picture(QStringLiteral("blackwhite/Bell.png"));
    LogCapture log;
    const auto contents = run.process({item});
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_FALSE(item->hasMetaData(QStringLiteral("Category")));
    // The file is parsed as a whole before its sections are read, so an error anywhere in it means
    // that no factory is called and nothing is half applied.
    EXPECT_TRUE(run.sounds->calls.empty());
    EXPECT_TRUE(logged(log.warnings(), "Failed to initialize DOM for category.xml file " +
                                           run.folder.file(QStringLiteral("category.xml")).toStdString()));

    Processing wrongRoot;
    // This file is well-formed, so it passes the parser and is refused in the next step, with a
    // warning of its own that tells it apart from a broken one.
    wrongRoot.folder.write(QStringLiteral("category.xml"), "<categories/>");
    wrongRoot.process({});
    EXPECT_TRUE(logged(log.warnings(), "Failed to get 'category' root node in category.xml file "));
}

} // namespace JXV::trovia::test
