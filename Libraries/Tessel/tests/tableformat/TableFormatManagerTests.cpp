/*
 * Checks the manager that hands out table formats and their preview pictures. Formats are looked
 * up by id, either as the manager's own object or as an independent copy. Previews come in two
 * stages: createPreview() renders the full-size picture, and preview() serves versions scaled to a
 * height, kept as one set per height. Because such a set is fixed at its first request, the order
 * of these calls matters. Tests that depend on it use a fresh manager, while those that only look
 * at pictures share one.
 */
#include "../ItemModelTestSupport.h"

#include <Tessel/table/CellFormat.h>
#include <Tessel/table/ITableXFormatManager.h>
#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/TableXFormat.h>
#include <Tessel/table/TableXFormatManager.h>

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::ITableXFormatManager;
using tableX::ReferenceColor;
using tableX::TableXFormat;
using tableX::TableXFormatManager;

// Compared as a whole with the manager's list, so the order counts as well as the ids.
const std::vector<std::string> builtInIds = {"Default", "Empty", "Standard 01", "Chess", "Cassettes"};

// Full-size previews take a while to render: made once for the tests that only read them.
const TableXFormatManager& managerWithPreviews()
{
    // Every preview is rendered before the manager is handed out. A set of scaled pictures holds
    // only what was there at its first request, so a preview added later would be missing from it.
    // The result is const, which keeps tests from rendering again on the shared object.
    static const auto manager = [] {
        auto made = std::make_shared<TableXFormatManager>();
        for (const std::string& id : made->formatIDList())
            made->createPreview(id);
        return made;
    }();
    return *manager;
}

// The colour at the centre of the preview cell (column, row) of a 4 x 4 sample.
QColor cellCentre(const QImage& image, int column, int row)
{
    // A cell is 2/8 of the width, so its centre lies at an odd number of eighths. For column 1 of
    // a picture 2400 wide this is 2400 * 3 / 8 = 900, the middle of 600 to 1200.
    return image.pixelColor(image.width() * (2 * column + 1) / 8, image.height() * (2 * row + 1) / 8);
}

TEST(TableFormatManagerTest, OffersTheFiveBuiltInFormatsInOrder)
{
    const TableXFormatManager manager;
    EXPECT_EQ(manager.formatIDList(), builtInIds);
    for (const std::string& id : builtInIds)
        EXPECT_EQ(manager.format(id).id(), id);
    // Without an id the default format is served, whereas an empty id is an error, as the next
    // test shows.
    EXPECT_EQ(manager.format(std::nullopt).id(), "Default");
    EXPECT_EQ(manager.createFormat(std::nullopt)->id(), "Default");
    EXPECT_EQ(manager.format("Cassettes").previewCellWidth(), 3.6);
    EXPECT_EQ(manager.format("Cassettes").previewCellHeight(), 2.7);
    EXPECT_EQ(manager.format("Chess").formats().size(), 7u);
    // The two black-field entries share one cell format.
    EXPECT_EQ(manager.format("Chess").formats()[4].second, manager.format("Chess").formats()[5].second);
}

TEST(TableFormatManagerTest, AnUnknownIdFailsNamingTheKeyAndChangesNothing)
{
    TableXFormatManager manager;
    LogCapture capture;
    // One id is wrong in case only, one has a trailing blank, one is empty: the lookup neither
    // folds case nor trims.
    for (const std::string id : {"default", "Chess ", ""}) {
        SCOPED_TRACE(id);
        const std::string message = "Format '" + id + "' not found";
        EXPECT_EQ(thrownMessage<BaseException>([&] { manager.format(id); }), message);
        EXPECT_EQ(thrownMessage<BaseException>([&] { manager.createFormat(id); }), message);
        EXPECT_EQ(thrownMessage<BaseException>([&] { manager.createPreview(id); }), message);
        // Asking for a full-size picture does not throw for an unknown id but gives null, so
        // callers have to check the result.
        EXPECT_EQ(manager.fullSizePreview(id), nullptr);
    }
    ASSERT_FALSE(capture.warnings().empty());
    // The first warning belongs to the first id of the loop, which is why 'default' is expected
    // here.
    EXPECT_NE(capture.warnings().front().find("] Exception thrown! Format 'default' not found"), std::string::npos)
        << capture.warnings().front();
    EXPECT_EQ(manager.formatIDList(), builtInIds);
}

TEST(TableFormatManagerTest, EachCreatedFormatIsACopyOfItsOwn)
{
    const TableXFormatManager manager;
    const auto first = manager.createFormat("Standard 01");
    const auto second = manager.createFormat("Standard 01");
    const TableXFormat& original = manager.format("Standard 01");
    ASSERT_EQ(first->formats().size(), original.formats().size());
    for (std::size_t i = 0; i < original.formats().size(); ++i) {
        // These are pointers: each copy must own its cell formats, or an edit in one table would
        // show in another.
        EXPECT_NE(first->formats()[i].second, original.formats()[i].second);
        EXPECT_NE(first->formats()[i].second, second->formats()[i].second);
    }

    // A new background in one copy, and its base colour changed: neither reaches the other copy or
    // the manager's format.
    first->formats()[1].second->setBackgroundColor(std::make_shared<ReferenceColor>(Color(1, 2, 3, 255)));
    // front() on an empty list is undefined, so the test stops here if there are no reference
    // colours.
    ASSERT_FALSE(first->referenceColors().empty());
    first->referenceColors().front()->setColor(Color(0, 0, 0, 255));
    for (const TableXFormat* untouched : std::vector<const TableXFormat*>{second.get(), &original}) {
        EXPECT_EQ((*untouched->formats()[0].second->backgroundColor())->color(), Color(80, 80, 170, 255));
        EXPECT_EQ((*untouched->formats()[1].second->backgroundColor())->color(), Color(185, 185, 230, 255));
        EXPECT_EQ((*untouched->formats()[2].second->backgroundColor())->color(), Color(220, 220, 250, 255));
    }
    // The three colours above are samples. Comparing the written form with a newly created copy
    // covers whatever else is serialised.
    EXPECT_EQ(writeJsonShared(*second), writeJsonShared(*manager.createFormat("Standard 01")));
}

TEST(TableFormatManagerTest, PreviewsShowEachFormatsBackgrounds)
{
    const TableXFormatManager& manager = managerWithPreviews();
    for (const std::string& id : builtInIds) {
        SCOPED_TRACE(id);
        const auto image = manager.fullSizePreview(id);
        ASSERT_TRUE(image);
        // Cassettes (14400 x 10800 at full scale) is drawn scaled down to the same cap.
        EXPECT_EQ(image->size(), QSize(2400, 1800));
    }

    // Plain white, frames included: previews draw backgrounds only.
    for (const char* id : {"Default", "Empty"}) {
        const QImage& image = *manager.fullSizePreview(id);
        // Every fifth pixel in both directions, 480 * 360 = 172800 per picture, keeps the check
        // quick. It stops at the first wrong pixel instead of reporting thousands.
        for (int y = 0; y < image.height(); y += 5)
            for (int x = 0; x < image.width(); x += 5)
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << id << " at " << x << ", " << y;
    }

    const QImage& chess = *manager.fullSizePreview("Chess");
    const QImage& standard = *manager.fullSizePreview("Standard 01");
    const QImage& cassettes = *manager.fullSizePreview("Cassettes");
    // Indexed by row: a header colour, then two alternating colours, so rows 1 and 3 are alike.
    const QColor rowColours[] = {QColor(80, 80, 170), QColor(185, 185, 230), QColor(220, 220, 250), QColor(185, 185, 230)};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(::testing::Message() << "column " << column << ", row " << row);
            // Cells whose row and column add up to an even number are dark, starting with the top
            // left one.
            EXPECT_EQ(cellCentre(chess, column, row), (row + column) % 2 == 0 ? QColor(60, 60, 60) : QColor(240, 240, 240));
            EXPECT_EQ(cellCentre(standard, column, row), rowColours[row]);
            EXPECT_EQ(cellCentre(cassettes, column, row), QColor(185, 185, 230));
        }
    }
    // Edge to edge: the corners of the scaled-down picture are filled too.
    for (const QPoint corner : {QPoint(0, 0), QPoint(2399, 0), QPoint(0, 1799), QPoint(2399, 1799)})
        EXPECT_EQ(cassettes.pixelColor(corner), QColor(185, 185, 230)) << corner.x() << ", " << corner.y();
}

TEST(TableFormatManagerTest, ScaledPreviewsKeepTheAspectRatioAndAreShared)
{
    const TableXFormatManager& manager = managerWithPreviews();
    for (const std::string& id : builtInIds) {
        SCOPED_TRACE(id);
        const auto scaled = manager.preview(id, 100);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->height(), 100);
        // The exact width is 133.33, and the tolerance of one pixel accepts it rounded either way.
        EXPECT_NEAR(scaled->width(), 100.0 * 2400 / 1800, 1.0);
        // The same pointer, not just an equal picture: a repeated request does not scale again.
        EXPECT_EQ(manager.preview(id, 100), scaled);
    }
    // At this size a cell is about 33 by 25 pixels, so (5, 5) is well inside the dark first one.
    EXPECT_EQ(manager.preview("Chess", 100)->pixelColor(5, 5), QColor(60, 60, 60));
    // No positive height: null pictures, one per preview.
    for (const int height : {0, -5})
        for (const std::string& id : builtInIds)
            EXPECT_TRUE(manager.preview(id, height)->isNull()) << id << " at " << height;
}

// A set is made at the first request for its height from the previews present then, and never extended.
TEST(TableFormatManagerTest, ASetOfScaledPreviewsIsMadeOncePerHeight)
{
    TableXFormatManager manager;
    LogCapture capture;
    // This request fails but still fixes the set for height 100, which is empty at this point.
    EXPECT_EQ(thrownMessage<BaseException>([&] { manager.preview("Chess", 100); }), "Preview for format 'Chess' not found");

    manager.createPreview("Chess");
    // The full-size picture exists now, yet height 100 keeps its empty set and fails as before.
    // Height 120 is asked for the first time afterwards and therefore has the picture.
    EXPECT_EQ(thrownMessage<BaseException>([&] { manager.preview("Chess", 100); }), "Preview for format 'Chess' not found");
    const auto at120 = manager.preview("Chess", 120);
    ASSERT_TRUE(at120);
    EXPECT_EQ(at120->height(), 120);
    // Default had not been rendered when the set for 120 was made.
    EXPECT_EQ(thrownMessage<BaseException>([&] { manager.preview("Default", 120); }),
              "Preview for format 'Default' not found");

    // A second rendering replaces the full-size picture; the set made before keeps the old one.
    const auto first = manager.fullSizePreview("Chess");
    manager.createPreview("Chess");
    // The old picture is still held by first, so the new one cannot happen to get the same
    // address.
    EXPECT_NE(manager.fullSizePreview("Chess"), first);
    EXPECT_EQ(manager.preview("Chess", 120), at120);
}

// As the host finds it: served by the model library the library handler loaded.
TEST(TableFormatManagerTest, TheLoadedModelServesTheManager)
{
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    const auto manager = registry->getObject<ITableXFormatManager>(ITableXFormatManager::ID);
    EXPECT_EQ(manager->objectID(), "TABLE_FORMAT_MANAGER");
    EXPECT_EQ(manager->formatIDList(), builtInIds);
    // The cast gives a second pointer to the same object, so the preview made through it is
    // available through the interface too.
    const auto concrete = std::dynamic_pointer_cast<TableXFormatManager>(manager);
    ASSERT_TRUE(concrete);
    concrete->createPreview("Empty");
    EXPECT_EQ(manager->preview("Empty", 50)->height(), 50);
    // A repeated lookup returns the same manager, so its previews are shared by everyone who asks
    // the registry.
    EXPECT_EQ(registry->getObject<ITableXFormatManager>(ITableXFormatManager::ID), manager);
}

} // namespace
} // namespace JXV::worksheet::model::test
