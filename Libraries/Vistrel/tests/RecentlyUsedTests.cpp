// The list of recently used worksheets: rows from a search result, previews and tooltips, the path
// line, opening by click and key, and the highlight a row is painted with.

#include "StartScreenTestSupport.h"
#include "VistrelTestSupport.h"

#include <Vistrel/impl/RecentlyUsedZadozudevs.h>

#include <QBuffer>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::uibase;
using namespace JXV::uibase::test;

namespace {

// A list widget fed from a fake search result, recording the paths it is asked to open. The result
// is declared before the widget and so outlives it, which lets the widget disconnect from a live
// object at the end.
struct RecentList
{
    explicit RecentList(content::ContentList contents)
    {
        // The contents go in before initialize(), which takes the rows from them; tests can read
        // rows right after construction, without a change signal.
        result->contents = std::move(contents);
        widget.resize(600, 10);
        widget.initialize([this](std::shared_ptr<FileSystem::IPath> path) { opened.push_back(path); }, result);
    }

    // This is the full model with a row for every accepted content. The widget's own model() is
    // the shortened one with at most four rows, so indexes of the two must not be mixed.
    RecentlyUsedZadozudevsModel& model() { return *widget.sourceModel(); }
    QModelIndex sourceRow(int row) { return model().index(row, 0); }

    std::shared_ptr<FakeSearchResult> result = std::make_shared<FakeSearchResult>();
    RecentlyUsedZadozudevsWidget widget;
    std::vector<std::shared_ptr<FileSystem::IPath>> opened;
};

// Takes a tooltip apart and decodes the picture embedded in it. A text of any other form gives a
// null image and leaves width and height untouched. Both are handed back as text so that their
// exact spelling can be compared.
QImage decodeToolTip(const QString& toolTip, QString* width, QString* height)
{
    static const QRegularExpression form(
        QStringLiteral("^<img src='data:image/jpeg;base64, ([A-Za-z0-9+/=]+)' width='([^']*)' height='([^']*)'/>$"));
    const auto match = form.match(toolTip);
    if (!match.hasMatch())
        return {};
    *width = match.captured(2);
    *height = match.captured(3);
    QByteArray bytes = QByteArray::fromBase64(match.captured(1).toLatin1());
    // The buffer refers to the byte array without copying it, so the array has to live until the
    // reader is done.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "JPG");
    return reader.read();
}

} // namespace

TEST(RecentlyUsedList, ShowsTheFirstFourRowsInTheResultsOrderAndSizesToThem)
{
    RecentList list(asContents(sheets(6)));
    // The source model keeps all six rows; the limit of four applies to what the widget shows and
    // counts.
    EXPECT_EQ(list.model().rowCount(), 6);
    EXPECT_EQ(list.widget.zadozudevCount(), 4U);
    ASSERT_EQ(list.widget.model()->rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(list.widget.model()->index(row, 0).data().toString(), QStringLiteral("Sheet %1").arg(row + 1));
    EXPECT_GE(list.widget.sizeHintForRow(0), 40);
    // The widget fixes its own height to exactly four rows, replacing the 10 it was given at
    // construction.
    EXPECT_EQ(list.widget.height(), 4 * list.widget.sizeHintForRow(0));
}

TEST(RecentlyUsedList, AnEmptyResultReportsZeroAfterTheResetAndHasNoHeight)
{
    RecentList list(asContents(sheets(2)));
    // The spy is attached after construction, so the count reported for the first two sheets is
    // not in it and the single signal below belongs to the change.
    QSignalSpy counts(&list.widget, &RecentlyUsedZadozudevsWidget::zadozudevCountChanged);
    list.result->change({});
    ASSERT_EQ(counts.count(), 1);
    EXPECT_EQ(counts.front().front().toULongLong(), 0U);
    EXPECT_EQ(list.widget.zadozudevCount(), 0U);
    EXPECT_EQ(list.widget.height(), 0);
}

TEST(RecentlyUsedList, TakesWorksheetsAndDefaultVariantsAndSkipsEverythingElse)
{
    auto made = sheets(3);
    auto variants = std::make_shared<content::VariantContent>("language");
    variants->addVariant("", made[1]);
    auto nullVariant = std::make_shared<content::VariantContent>("language");
    auto plain = std::make_shared<content::BasicContent>();
    plain->setName(QStringLiteral("picture"));
    // Six entries give three rows: the null pointer, the plain content and the variant content
    // without variants are dropped, while the filled variant content yields the sheet inside it.
    // The order of the rest is kept.
    RecentList list({made[0], nullptr, plain, variants, nullVariant, made[2]});
    ASSERT_EQ(list.model().rowCount(), 3);
    EXPECT_EQ(list.sourceRow(0).data().toString(), QStringLiteral("Sheet 1"));
    EXPECT_EQ(list.sourceRow(1).data().toString(), QStringLiteral("Sheet 2"));
    EXPECT_EQ(list.sourceRow(2).data().toString(), QStringLiteral("Sheet 3"));
}

TEST(RecentlyUsedList, RolesAndInvalidIndexes)
{
    RecentList list(asContents(sheets(1)));
    const QModelIndex row = list.sourceRow(0);
    EXPECT_EQ(row.data(RecentlyUsedZadozudevsModel::ListPreviewSizeRole).toSize(), QSize(32, 32));
    EXPECT_TRUE(row.data(Qt::FontRole).canConvert<QFont>());
    // The casts give the list one element type, since the roles are enumerators and the last one
    // is already an int.
    for (int role : {int(Qt::EditRole), int(Qt::StatusTipRole), int(Qt::WhatsThisRole), int(Qt::UserRole + 9)})
        EXPECT_FALSE(row.data(role).isValid()) << role;
    EXPECT_FALSE(list.model().data(QModelIndex(), Qt::DisplayRole).isValid());
    EXPECT_FALSE(list.model().zadozudevIndex(QModelIndex()).has_value());
    // Row 7 does not exist in a list of one: the lookup must answer null instead of reading past
    // the end.
    EXPECT_EQ(list.model().zadozudevContent(std::size_t{7}), nullptr);
    EXPECT_EQ(list.model().zadozudevDataPath(QModelIndex()), nullptr);
    EXPECT_FALSE(list.model().headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
}

TEST(RecentlyUsedList, ThePathLineIsTheFileNameInsideTheApplicationsOwnFolders)
{
    // The path made with true as its last argument is shown by its file name alone, that of the
    // ordinary sheet in full. A document without a path gives an empty text.
    auto internal = std::make_shared<FakeZadozudev>(
        QStringLiteral("Sample"),
        std::make_shared<TaggedPath>(QStringLiteral("/opt/velmora/samples/Sample.zdz"), QStringLiteral("Sample.zdz"), true),
        nullptr);
    auto pathless = std::make_shared<FakeZadozudev>(QStringLiteral("New"), nullptr, nullptr);
    RecentList list({internal, sheets(1).front(), pathless});
    EXPECT_EQ(list.sourceRow(0).data(RecentlyUsedZadozudevsModel::DataPathTextRole).toString(),
              QStringLiteral("Sample.zdz"));
    EXPECT_EQ(list.sourceRow(1).data(RecentlyUsedZadozudevsModel::DataPathTextRole).toString(),
              QStringLiteral("/home/t/Sheet 1.zdz"));
    EXPECT_EQ(list.sourceRow(2).data(RecentlyUsedZadozudevsModel::DataPathTextRole).toString(), QString());
}

TEST(RecentlyUsedList, APreviewThatIsStillLoadingShowsThePlaceholderUntilItIsLoaded)
{
    auto made = sheets(1);
    // The preview already holds a picture while its state is still Loading, so the placeholder
    // below must come from the state and not from a missing image.
    auto preview = std::make_shared<FakePreview>(filledImage(300, 600), content::DataState::Loading);
    made[0] = std::make_shared<FakeZadozudev>(QStringLiteral("Loading"), nullptr, preview);
    RecentList list(asContents(made));
    const QPixmap placeholder = list.sourceRow(0).data(Qt::DecorationRole).value<QPixmap>();
    EXPECT_FALSE(placeholder.isNull());
    EXPECT_FALSE(list.sourceRow(0).data(Qt::ToolTipRole).isValid());

    // No signal announces this change. The next data() call has to check the state again, so the
    // placeholder must not have been cached as the row's final picture.
    preview->dataState = content::DataState::Loaded;
    const QPixmap shown = list.sourceRow(0).data(Qt::DecorationRole).value<QPixmap>();
    EXPECT_NE(shown.cacheKey(), placeholder.cacheKey());
    EXPECT_EQ(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2), QColor(0x34, 0x67, 0x9A));
    // Cached: asked again, the picture is not read again.
    const int reads = preview->reads;
    // The returned picture is of no interest here; the call is made for its effect on the read
    // counter, which must not move.
    list.sourceRow(0).data(Qt::DecorationRole);
    EXPECT_EQ(preview->reads, reads);
}

TEST(RecentlyUsedList, PreviewsScaleAlongTheLongerSideForTheWidgetsRatioDpr)
{
    // The expected sizes are needed before any list exists, so a short-lived widget is asked for
    // the ratio.
    const double ratio = [] {
        RecentlyUsedZadozudevsWidget probe;
        return probe.devicePixelRatioF();
    }();
    // At a ratio of 1.5 these are 48 and 384 device pixels. A picture of 300 by 600 then becomes
    // 24 by 48 in the row and 192 by 384 in the tooltip.
    const int small = static_cast<int>(32 * ratio);
    const int large = static_cast<int>(256 * ratio);
    struct Case
    {
        QSize picture;
        QSize smallSize;
        QSize largeSize;
    };
    const Case cases[] = {
        {{300, 600}, {small / 2, small}, {large / 2, large}},
        {{600, 300}, {small, small / 2}, {large, large / 2}},
    };
    for (const Case& c : cases) {
        auto made = sheets(1, c.picture);
        RecentList list(asContents(made));
        const QPixmap shown = list.sourceRow(0).data(Qt::DecorationRole).value<QPixmap>();
        EXPECT_EQ(shown.size(), c.smallSize);
        EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), ratio);

        QString width;
        QString height;
        const QImage tip = decodeToolTip(list.sourceRow(0).data(Qt::ToolTipRole).toString(), &width, &height);
        ASSERT_FALSE(tip.isNull());
        EXPECT_EQ(tip.size(), c.largeSize);
        // The tooltip states logical sizes: 192 device pixels at a ratio of 1.5 are written as
        // 128.
        EXPECT_EQ(width, QString::number(c.largeSize.width() / ratio));
        EXPECT_EQ(height, QString::number(c.largeSize.height() / ratio));
    }
}

TEST(RecentlyUsedList, AChangeReplacesEveryRowAndEmptiesBothCaches)
{
    RecentList list(asContents(sheets(2)));
    list.result->change(asContents(sheets(3)));
    // Three rows and not five: the new contents replace the old ones instead of joining them.
    EXPECT_EQ(list.model().rowCount(), 3);
    EXPECT_EQ(list.widget.zadozudevCount(), 3U);

    // A model without a view: nothing asks for previews between the reset and the tooltip.
    RecentlyUsedZadozudevsModel model;
    model.setZadozudevs(asContents(sheets(2)));
    // Asking for the decoration is what makes the tooltip available. After the second
    // setZadozudevs() it is left out on purpose, so a valid tooltip there could only come from a
    // cache that was not emptied.
    model.index(0, 0).data(Qt::DecorationRole);
    ASSERT_TRUE(model.index(0, 0).data(Qt::ToolTipRole).isValid());
    model.setZadozudevs(asContents(sheets(2)));
    EXPECT_FALSE(model.index(0, 0).data(Qt::ToolTipRole).isValid());
}

TEST(RecentlyUsedList, FollowsNoResultOnceItIsGoneOrTheModelIsGone)
{
    auto result = std::make_shared<FakeSearchResult>();
    result->contents = asContents(sheets(2));
    {
        RecentlyUsedZadozudevsWidget widget;
        widget.initialize([](std::shared_ptr<FileSystem::IPath>) {}, result);
        EXPECT_EQ(result->listeners(), 1U);
        // Initializing again with the same result must replace the connection. A second listener
        // would handle each change twice.
        widget.sourceModel()->initialize(result);
        EXPECT_EQ(result->listeners(), 1U);
    }
    // The widget has gone out of scope, and its model has to take its connection along; otherwise
    // the result would call into a destroyed object.
    EXPECT_EQ(result->listeners(), 0U);

    // The result goes first: the rows stay, and the model's end disconnects from nothing.
    RecentlyUsedZadozudevsWidget widget;
    widget.initialize([](std::shared_ptr<FileSystem::IPath>) {}, result);
    // This drops the test's own reference while the widget lives on. The widget is then destroyed
    // at the end of the test, after its result.
    result.reset();
    EXPECT_EQ(widget.zadozudevCount(), 2U);
}

TEST(RecentlyUsedList, BadPreviewsFallBackToThePlaceholder)
{
    // Scaled to a height of 32, a width of 1 becomes 32 / 20000 = 0.0016, which is no whole pixel.
    // Plain scaling would leave nothing to show.
    const QImage sliver = filledImage(1, 20000);
    for (const QImage& picture : {sliver, QImage()}) {
        auto made = std::make_shared<FakeZadozudev>(QStringLiteral("Odd"), nullptr, std::make_shared<FakePreview>(picture));
        RecentList list({made});
        const QPixmap shown = list.sourceRow(0).data(Qt::DecorationRole).value<QPixmap>();
        EXPECT_FALSE(shown.isNull());
        EXPECT_LE(shown.width(), 128);
        const QString tip = list.sourceRow(0).data(Qt::ToolTipRole).toString();
        // Bounds the length of the text, so an odd picture cannot end up in the tooltip at full
        // size. An empty tooltip passes too.
        EXPECT_LT(tip.size(), 2'000'000);
    }
}

TEST(RecentlyUsedList, OpensOnReturnEnterAndNonRightReleasesOnly)
{
    RecentList list(asContents(sheets(3)));
    // The list is shown and given a turn so that its rows are laid out before visualRect() is
    // asked for the click position.
    list.widget.show();
    runOneTurn();
    // The index comes from the widget's own model, because its selection model and visualRect() do
    // not work with indexes of the source model.
    const QModelIndex second = list.widget.model()->index(1, 0);
    const QPoint centre = list.widget.visualRect(second).center();

    struct Case
    {
        const char* name;
        std::function<void()> act;
        bool opens;
    };
    // The cases share one list and depend on their order: the first needs an empty selection, and
    // the later key presses act on the row chosen by the second. The last point lies below the
    // rows, so there is nothing to open under it.
    const Case cases[] = {
        {"Return without selection", [&] { QTest::keyClick(&list.widget, Qt::Key_Return); }, false},
        {"select", [&] { list.widget.selectionModel()->select(second, QItemSelectionModel::ClearAndSelect); }, false},
        {"Return", [&] { QTest::keyClick(&list.widget, Qt::Key_Return); }, true},
        {"Enter", [&] { QTest::keyClick(&list.widget, Qt::Key_Enter); }, true},
        {"Shift+Return", [&] { QTest::keyClick(&list.widget, Qt::Key_Return, Qt::ShiftModifier); }, false},
        {"right release", [&] { QTest::mouseRelease(list.widget.viewport(), Qt::RightButton, {}, centre); }, false},
        {"middle release", [&] { QTest::mouseRelease(list.widget.viewport(), Qt::MiddleButton, {}, centre); }, true},
        {"left release", [&] { QTest::mouseRelease(list.widget.viewport(), Qt::LeftButton, {}, centre); }, true},
        {"left release outside the rows",
         [&] { QTest::mouseRelease(list.widget.viewport(), Qt::LeftButton, {}, QPoint(5, list.widget.height() + 50)); },
         false},
    };
    // The viewport forwards its mouse events to the view's handlers.
    for (const Case& c : cases) {
        const std::size_t before = list.opened.size();
        c.act();
        const std::size_t after = list.opened.size();
        // The difference is compared with exactly one, so an action that opens the sheet twice
        // fails as well.
        EXPECT_EQ(after - before, c.opens ? 1U : 0U) << c.name;
        // A failed EXPECT does not stop the loop, so this also guards back() against an empty
        // list.
        if (c.opens && after > before) {
            ASSERT_NE(list.opened.back(), nullptr) << c.name;
            EXPECT_EQ(list.opened.back()->toString(), QStringLiteral("/home/t/Sheet 2.zdz")) << c.name;
        }
    }
}

TEST(RecentlyUsedList, TheHighlightOfARowFollowsSelectionFocusAndHover)
{
    RecentList list(asContents(sheets(1)));
    RecentlyUsedZadozudevsDelegate delegate;
    struct Case
    {
        const char* name;
        QStyle::State state;
        QColor expected;
    };
    // Gives the colour that results from painting over white. For the blue's red part of 89 at
    // opacity 0.4 this is 255 * 0.6 + 89 * 0.4 = 188.6, rounded to 189.
    const auto over = [](QColor colour, double opacity) {
        const auto mix = [&](int channel) { return qRound(255 * (1 - opacity) + channel * opacity); };
        return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
    };
    const QColor blue(QStringLiteral("#59A9FF"));
    // Selection decides the opacity, 0.4 against 0.2 for mere hovering. Focus or the mouse turns a
    // selected row from grey to blue, and a row with no state is left unpainted.
    const Case cases[] = {
        {"selected", QStyle::State_Selected, over(Qt::darkGray, 0.4)},
        {"selected with focus", QStyle::State_Selected | QStyle::State_HasFocus, over(blue, 0.4)},
        {"selected under the mouse", QStyle::State_Selected | QStyle::State_MouseOver, over(blue, 0.4)},
        {"under the mouse", QStyle::State_MouseOver, over(blue, 0.2)},
        {"plain", QStyle::State_None, QColor(Qt::white)},
    };
    for (const Case& c : cases) {
        QImage canvas(400, 48, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 400, 48);
        option.state = c.state;
        delegate.paint(&painter, option, list.sourceRow(0));
        // Painting has to be finished before the canvas is read.
        painter.end();
        // Right of the texts and below the preview: only the highlight reaches there.
        const QColor seen = canvas.pixelColor(396, 46);
        // A tolerance of 2 per channel allows for rounding when the painter blends; the expected
        // colours lie further apart than that.
        EXPECT_NEAR(seen.red(), c.expected.red(), 2) << c.name;
        EXPECT_NEAR(seen.green(), c.expected.green(), 2) << c.name;
        EXPECT_NEAR(seen.blue(), c.expected.blue(), 2) << c.name;
    }
}
