/*
 * Drives the gallery widget against a fake client and an in-memory settings store, and checks
 * labels, sorting, selection, stored settings and painting. A fixture writes stored settings
 * first, then initialises the widget, then starts recording its selection and sorting signals. The
 * tests feed documents in through setDocuments, act through child widgets or client signals, and
 * compare widget state with the recorded signals and the stored integers. Tests that depend on
 * visibility, label widths or key presses show the window first. The last test renders the
 * viewport into prefilled images to find pixels the view leaves unpainted.
 */
#include "BazaroTestSupport.h"

#include <Bazaro/GalleryItemDelegate.h>
#include <Bazaro/GalleryListModel.h>
#include <Bazaro/GalleryWidget.h>

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace JXV::marketplace::test {
namespace {

using ui::GalleryWidget;

const QString VIEW_KEY = QString::fromLatin1(GalleryWidget::VIEW_TYPE_KEY);
const QString SORT_KEY = QString::fromLatin1(GalleryWidget::SORT_BY_KEY);
const QString LAST_KEY = QString::fromLatin1(GalleryWidget::LAST_DOCUMENT_KEY);

// Ids run upward from firstId while the number in the name starts at 0, so documents(3, 7) gives
// ids 7, 8, 9 named "Blatt 00" to "Blatt 02". The two-digit padding makes alphabetical order equal
// id order for up to 100 documents.
MarketplaceDocumentList documents(int count, std::uint64_t firstId = 1)
{
    MarketplaceDocumentList list;
    for (int index = 0; index < count; ++index)
        list.push_back(fakeDocument(firstId + static_cast<std::uint64_t>(index), QStringLiteral("Blatt %1").arg(index, 2, 10, QLatin1Char('0'))));
    return list;
}

struct GalleryFixture : MarketplaceFixture
{
    // The callback receives the memory before the gallery is initialised, because stored view and
    // sort settings must already exist by then. The signal watches are connected after initialize,
    // so the recorded signals are those emitted later.
    explicit GalleryFixture(const std::function<void(ApplicationMemory&)>& stored = {})
    {
        if (stored)
            stored(*memory);
        gallery.resize(700, 600);
        gallery.initialize(client, memory, 1.0);
        // A null document, meaning that nothing is selected, is recorded as id 0.
        selectionWatch = gallery.connectGallerySelectionChangedSignal([this](MarketplaceDocument document) {
            selected.push_back(document ? document->marketplaceInfo().id : 0);
        });
        sortingWatch = gallery.connectGallerySortingChangedSignal([this] { ++sortings; });
    }
    // ASSERT_TRUE returns only from this helper, so a window that never gets exposed marks the
    // test as failed but does not stop its body. The assertion also requires the void return type.
    void showWindow()
    {
        gallery.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    }

    // Members are destroyed in reverse order, so the scoped connections disconnect before the
    // vector and counter their callbacks write to go away, and the gallery goes last of these.
    // Keep the connections at the end.
    GalleryWidget gallery;
    std::vector<std::uint64_t> selected;
    int sortings = 0;
    nod::scoped_connection selectionWatch;
    nod::scoped_connection sortingWatch;
};

TEST(GalleryWidget, FirstStartShowsIconsAlphabeticallyAndTheDefaultHint)
{
    GalleryFixture fixture;
    EXPECT_EQ(fixture.gallery.viewMode(), QListView::IconMode);
    EXPECT_TRUE(fixture.gallery.btnViewTypeIcon->isChecked());
    EXPECT_FALSE(fixture.gallery.btnViewTypeList->isChecked());
    EXPECT_EQ(fixture.gallery.sortMode(), Alphabetically);
    EXPECT_EQ(fixture.gallery.sortBy->currentText(), QStringLiteral("Alphabetically"));
    EXPECT_EQ(fixture.gallery.hintLabel->text(),
              QStringLiteral("Choose a subfolder from the categories on the left panel or start a search"));
    EXPECT_FALSE(fixture.gallery.hintLabel->isHidden());
    EXPECT_TRUE(fixture.gallery.busyLabel->isHidden());
    EXPECT_EQ(fixture.gallery.listView->spacing(), 32);
    EXPECT_EQ(fixture.sortings, 0);
    // Defaults are shown but not written, so memory can still tell a first start from a choice by
    // the user.
    EXPECT_FALSE(fixture.memory->hasValue(VIEW_KEY));
    EXPECT_FALSE(fixture.memory->hasValue(SORT_KEY));
}

TEST(GalleryWidget, HintsAndCountsForEmptyResults)
{
    struct Case
    {
        bool search;
        bool category;
        QString hint;
        QString count;
    };
    // With no documents, a search without a category asks for a category, a search inside one
    // shows just the zero count, and a category without a search shows the general hint and no
    // count.
    const Case cases[] = {
        {true, false, QStringLiteral("Select a category to get results for your category based search."),
         QStringLiteral("0 search result(s)")},
        {true, true, QString(), QStringLiteral("0 search result(s)")},
        {false, true, QStringLiteral("Choose a subfolder from the categories on the left panel or start a search"), QString()},
    };
    for (const Case& test : cases) {
        GalleryFixture fixture;
        fixture.showWindow();
        fixture.gallery.setDocuments({}, test.search, test.category);
        EXPECT_EQ(fixture.gallery.hintLabel->text(), test.hint);
        EXPECT_EQ(fixture.gallery.hintLabel->isHidden(), test.hint.isEmpty());
        EXPECT_EQ(fixture.gallery.labelDocumentCount->text(), test.count);
        EXPECT_TRUE(fixture.gallery.labelDocumentCount->toolTip().isEmpty());
    }
}

TEST(GalleryWidget, CategoryCountShowsTheNameInItalicsOrMovesItToTheTooltip)
{
    GalleryFixture fixture;
    fixture.showWindow();
    // A fixed width makes the outcome independent of the layout: 600 pixels hold the first text
    // completely, but not the 60 wide letters set further down.
    fixture.gallery.labelDocumentCount->setFixedWidth(600);
    fixture.gallery.setSelectedGroupName(QStringLiteral("Uhr & <Zeit>"));
    fixture.gallery.setDocuments(documents(12), false, true);
    EXPECT_TRUE(fixture.gallery.hintLabel->text().isEmpty());
    // The label is rich text, so the group name has to be escaped; otherwise "<Zeit>" would be
    // taken for a tag and vanish.
    EXPECT_EQ(fixture.gallery.labelDocumentCount->text(),
              QStringLiteral("12 worksheets in category <i>Uhr &amp; &lt;Zeit&gt;</i>"));
    EXPECT_EQ(fixture.gallery.labelDocumentCount->textFormat(), Qt::RichText);
    EXPECT_TRUE(fixture.gallery.labelDocumentCount->toolTip().isEmpty());

    fixture.gallery.setSelectedGroupName(QString(60, QLatin1Char('w')) + QStringLiteral("<b>"));
    fixture.gallery.updateDocumentCountLabel();
    // When the full line does not fit, the name is dropped from the label and the complete, still
    // escaped line moves to the tooltip.
    EXPECT_EQ(fixture.gallery.labelDocumentCount->text(), QStringLiteral("12 worksheets in category "));
    EXPECT_EQ(fixture.gallery.labelDocumentCount->toolTip(),
              QStringLiteral("12 worksheets in category <i>") + QString(60, QLatin1Char('w')) + QStringLiteral("&lt;b&gt;</i>"));

    // At 40 pixels even the part without the name is too wide, so it is cut with an ellipsis
    // (U+2026) and the label changes to plain text.
    fixture.gallery.labelDocumentCount->setFixedWidth(40);
    fixture.gallery.updateDocumentCountLabel();
    const QString narrow = fixture.gallery.labelDocumentCount->text();
    EXPECT_TRUE(narrow.endsWith(QChar(0x2026))) << narrow.toStdString();
    EXPECT_EQ(fixture.gallery.labelDocumentCount->textFormat(), Qt::PlainText);
}

TEST(GalleryWidget, LongSearchCountIsElidedWithTheFullTextAsTooltip)
{
    GalleryFixture fixture;
    fixture.showWindow();
    // Both flags are set here, and the search wording wins over the category wording.
    fixture.gallery.setDocuments(documents(3), true, true);
    EXPECT_EQ(fixture.gallery.labelDocumentCount->text(), QStringLiteral("3 search result(s)"));
    EXPECT_TRUE(fixture.gallery.labelDocumentCount->toolTip().isEmpty());
    fixture.gallery.labelDocumentCount->setFixedWidth(30);
    fixture.gallery.updateDocumentCountLabel();
    EXPECT_TRUE(fixture.gallery.labelDocumentCount->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(fixture.gallery.labelDocumentCount->toolTip(), QStringLiteral("3 search result(s)"));
}

TEST(GalleryWidget, BusyClientHidesTheHintUntilItIsDone)
{
    GalleryFixture fixture;
    fixture.showWindow();
    fixture.client->emitBusyChanged(true);
    EXPECT_TRUE(fixture.gallery.busyLabel->isVisible());
    EXPECT_TRUE(fixture.gallery.hintLabel->isHidden());
    // An empty result without search or category would normally bring up the hint, which makes
    // this the case where only the busy state holds it back.
    fixture.gallery.setDocuments({}, false, false);
    EXPECT_TRUE(fixture.gallery.hintLabel->isHidden()) << "busy keeps the hint away";
    fixture.client->emitBusyChanged(false);
    EXPECT_FALSE(fixture.gallery.hintLabel->isHidden());
    EXPECT_TRUE(fixture.gallery.busyLabel->isHidden());
    // The 256 pixel square is centred in the gallery; at 700 by 600 that puts it at (222, 172).
    EXPECT_EQ(fixture.gallery.busyLabel->pos(),
              QPoint((fixture.gallery.width() - 256) / 2, (fixture.gallery.height() - 256) / 2));

    MarketplaceFixture busyFirst;
    // The client is busy before initialize and emits no change afterwards, so the widget has to
    // ask for the current state rather than wait for a signal.
    busyFirst.client->busy = true;
    GalleryWidget gallery;
    gallery.initialize(busyFirst.client, busyFirst.memory, 1.0);
    EXPECT_FALSE(gallery.busyLabel->isHidden()) << "the state at initialisation counts";
}

TEST(GalleryWidget, ViewTypeButtonsSwitchModeSpacingAndStore)
{
    GalleryFixture fixture;
    fixture.gallery.btnViewTypeList->click();
    EXPECT_EQ(fixture.gallery.viewMode(), QListView::ListMode);
    EXPECT_EQ(fixture.gallery.listView->spacing(), 0);
    // List mode is stored as 0 and icon mode as 1. The fallback of -1 keeps a missing value from
    // passing as list mode.
    EXPECT_EQ(fixture.memory->readInt(VIEW_KEY, -1), 0);
    EXPECT_TRUE(fixture.gallery.btnViewTypeList->isChecked());
    EXPECT_FALSE(fixture.gallery.btnViewTypeIcon->isChecked());
    fixture.gallery.btnViewTypeIcon->click();
    EXPECT_EQ(fixture.gallery.listView->spacing(), 32);
    EXPECT_EQ(fixture.memory->readInt(VIEW_KEY, -1), 1);
    fixture.gallery.setViewMode(QListView::ListMode);
    EXPECT_EQ(fixture.memory->readInt(VIEW_KEY, -1), 1) << "only the buttons store";
}

TEST(GalleryWidget, StoredSettingsAreRestoredWithoutSignals)
{
    GalleryFixture fixture([](ApplicationMemory& memory) {
        memory.writeInt(VIEW_KEY, 0);
        memory.writeInt(SORT_KEY, 2);
        // The last document id can only take effect once documents arrive, so its selection is
        // checked after setDocuments. Unlike the restored sort order, that selection does signal.
        memory.writeInt(LAST_KEY, 5);
    });
    EXPECT_EQ(fixture.gallery.viewMode(), QListView::ListMode);
    EXPECT_EQ(fixture.gallery.sortMode(), Newest);
    EXPECT_EQ(fixture.sortings, 0);
    fixture.gallery.setDocuments(documents(8), false, true);
    const auto selection = fixture.gallery.listView->selectionModel()->selectedIndexes();
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(fixture.gallery.documentByProxyModelIndex(selection.first())->marketplaceInfo().id, 5u);
    EXPECT_EQ(fixture.selected, (std::vector<std::uint64_t>{5}));
}

TEST(GalleryWidget, PickingASortOrderStoresResortsAndSignalsOnce)
{
    GalleryFixture fixture;
    // Alphabetical order would put the older "A" first, so finding the newer "B" in row 0 proves
    // that the proxy was sorted again.
    auto older = fakeDocument(1, QStringLiteral("A"), 1, QDate(2020, 1, 1));
    auto newer = fakeDocument(2, QStringLiteral("B"), 1, QDate(2024, 1, 1));
    fixture.gallery.setDocuments({older, newer}, false, true);
    fixture.gallery.sortBy->setCurrentIndex(2);
    EXPECT_EQ(fixture.sortings, 1);
    EXPECT_EQ(fixture.memory->readInt(SORT_KEY, -1), 2);
    EXPECT_EQ(fixture.gallery.documentByProxyModelIndex(fixture.gallery.proxyModel()->index(0, 0)), newer);

    // 9 lies beyond the three entries of the combo box. It leaves no entry current, and the sort
    // mode follows with -1 instead of falling back to a default.
    GalleryFixture outside([](ApplicationMemory& memory) { memory.writeInt(SORT_KEY, 9); });
    EXPECT_EQ(outside.gallery.sortBy->currentIndex(), -1);
    EXPECT_EQ(static_cast<int>(outside.gallery.sortMode()), -1);
}

TEST(GalleryWidget, SelectionStoresLowBitsAndLargeIdsAreNotRestored)
{
    // The store holds an int, so only the low 32 bits of an id survive: 2^32 + 9 is stored as 9,
    // and 2^31 becomes the most negative int. Restoring works up to 2^31 - 1. The last case finds
    // nothing because its list starts at 2^32 + 9 and has no id 9.
    const std::tuple<std::uint64_t, int, bool> cases[] = {
        {7, 7, true},
        {(1ull << 31) - 1, 2147483647, true},
        {1ull << 31, static_cast<int>(0x80000000u), false},
        {(1ull << 32) + 9, 9, false},
    };
    for (const auto& [id, stored, restored] : cases) {
        GalleryFixture fixture;
        const auto list = documents(3, id);
        fixture.gallery.setDocuments(list, false, true);
        fixture.gallery.listView->selectionModel()->select(fixture.gallery.proxyModelIndexByDocumentId(id),
                                                           QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(fixture.memory->readInt(LAST_KEY, 0), stored) << id;
        EXPECT_EQ(fixture.selected, (std::vector<std::uint64_t>{id}));

        // A second gallery with its own memory gets just the stored integer, as after a restart,
        // so a selection found there can only come from that value.
        GalleryFixture again([&](ApplicationMemory& memory) { memory.writeInt(LAST_KEY, stored); });
        again.gallery.setDocuments(list, false, true);
        EXPECT_EQ(again.gallery.listView->selectionModel()->hasSelection(), restored) << id;
    }
}

TEST(GalleryWidget, RequestsOfTheListViewReachTheRegisteredCallbacks)
{
    GalleryFixture fixture;
    fixture.showWindow();
    const auto list = documents(4);
    fixture.gallery.setDocuments(list, false, true);
    std::vector<std::uint64_t> pages;
    std::vector<MarketplaceDocument> downloads;
    // This press happens with no callback registered and nothing selected, and must pass without
    // effect.
    QTest::keyClick(fixture.gallery.listView, Qt::Key_Space);
    fixture.gallery.registerShowLargePreviewFunction([&](std::uint64_t page) { pages.push_back(page); });
    fixture.gallery.registerDownloadFunction([&](MarketplaceDocument document) { downloads.push_back(document); });
    QTest::keyClick(fixture.gallery.listView, Qt::Key_Space);
    EXPECT_TRUE(pages.empty()) << "nothing selected";
    const QModelIndex second = fixture.gallery.proxyModelIndexByDocumentId(2);
    fixture.gallery.listView->selectionModel()->select(second, QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(fixture.gallery.listView, Qt::Key_Space);
    // The callback receives a page number, not a document id: document 2 is selected, yet the
    // preview opens at page 0.
    EXPECT_EQ(pages, (std::vector<std::uint64_t>{0}));
    QTest::keyClick(fixture.gallery.listView, Qt::Key_Return);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0], list[1]);
}

TEST(GalleryWidget, FormAndConnectionsDpr)
{
    MarketplaceFixture fixture;
    {
        // The inner scope destroys the gallery while the client lives on, so the slot counts after
        // it show whether the connections went with the widget.
        GalleryWidget gallery;
        EXPECT_EQ(gallery.objectName(), QStringLiteral("GalleryForm"));
        EXPECT_EQ(gallery.labelSortBy->text(), QStringLiteral("Sort by"));
        EXPECT_EQ(iconImage(gallery.btnViewTypeIcon->icon(), {16, 16}),
                  iconImage(QIcon(QStringLiteral(":/icons/common/grid_view_16px.png")), {16, 16}));
        gallery.initialize(fixture.client, fixture.memory, 2.0);
        EXPECT_EQ(fixture.client->busySlots(), 1u);
        EXPECT_EQ(gallery.sortBy->count(), 3);
        EXPECT_EQ(gallery.sortBy->itemData(1).toInt(), 1);
        gallery.setDocuments(documents(2), false, true);
        // The picture is added after setDocuments, so the model has to fetch it when the
        // decoration is read. At ratio 2.0 the 2000 by 2820 source is reduced by five to 400 by
        // 564 device pixels.
        fixture.client->previews[1] = pictureOf(2000, 2820);
        const QPixmap preview = gallery.listModel()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
        EXPECT_EQ(preview.size(), QSize(400, 564));
        EXPECT_EQ(gallery.listView->itemDelegateForColumn(0)->parent(), gallery.listView);
    }
    EXPECT_EQ(fixture.client->busySlots(), 0u);
    EXPECT_EQ(fixture.client->previewSlots(), 0u);
}

} // namespace
} // namespace JXV::marketplace::test

namespace JXV::marketplace::test {
namespace {

// Opaque previews are painted over no background, so the view paints every other pixel itself: a
// frame must come out the same whatever the frame held before.
TEST(GalleryWidget, ViewportsPaintEveryPixelDpr)
{
    // Renders the same viewport three times over different fills and returns the frames together
    // with the opaque paint attribute as it stands after the last one.
    const auto frames = [](double ratio, QListView::ViewMode mode) {
        GalleryFixture fixture;
        fixture.gallery.resize(700, 1100);
        const MarketplaceDocumentList list = documents(14);
        for (const auto& document : list) {
            const auto id = static_cast<unsigned long>(document->marketplaceInfo().id);
            // The 14 documents mix the painting cases: ids 5 and 10 have no preview, multiples of
            // 3 get a landscape picture and the rest a portrait one, and 4, 8 and 12 are locked.
            if (id % 5 != 0)
                fixture.client->previews[id] = pictureOf(id % 3 ? 400 : 566, id % 3 ? 564 : 400);
            if (id % 4 == 0)
                fixture.client->restrictions[id] = Locked;
        }
        fixture.gallery.setViewMode(QListView::IconMode);
        fixture.gallery.setDocuments(list, false, true);
        fixture.showWindow();
        // The mode changes only after the window is exposed in icon mode, so the list run also
        // covers leaving icon mode and whatever that mode set on the viewport.
        fixture.gallery.setViewMode(mode);
        fixture.gallery.listView->verticalScrollBar()->setValue(57);
        QWidget* viewport = fixture.gallery.listView->viewport();
        std::vector<QImage> painted;
        // The first paint settles who fills the background.
        for (const QColor& before : {QColor(Qt::white), QColor(1, 254, 3), QColor(Qt::white)}) {
            // The image is sized in device pixels and then given the ratio, so the viewport paints
            // in its logical coordinates and still fills the whole frame at 2.0.
            QImage frame(viewport->size() * ratio, QImage::Format_ARGB32_Premultiplied);
            frame.setDevicePixelRatio(ratio);
            frame.fill(before);
            viewport->render(&frame);
            painted.push_back(frame);
        }
        return std::pair{painted, viewport->testAttribute(Qt::WA_OpaquePaintEvent)};
    };
    for (const double ratio : {1.0, 2.0}) {
        const auto [icons, ownBackground] = frames(ratio, QListView::IconMode);
        EXPECT_TRUE(ownBackground) << ratio;
        // Frame 1 started from the odd green and frame 2 from white, so a pixel the view skipped
        // would keep its fill and make the two differ.
        EXPECT_EQ(icons[1], icons[2]) << "tiles at " << ratio;
        EXPECT_EQ(icons[0], icons[2]) << "the first frame, background by Qt, at " << ratio;
        const auto [rows, listOwnBackground] = frames(ratio, QListView::ListMode);
        EXPECT_FALSE(listOwnBackground) << "list mode leaves the background to Qt";
        EXPECT_EQ(rows[1], rows[2]) << "rows at " << ratio;
    }
}

} // namespace
} // namespace JXV::marketplace::test
