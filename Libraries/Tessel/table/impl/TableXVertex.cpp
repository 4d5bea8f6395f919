/*
 * Keeps a table vertex registered with the x and y lines it lies on, passes their moves to its
 * corners and listeners, and works out how the frame lines of its edges meet. A move arrives in
 * lineMoved, waits there while a hold is open, and leaves through report. Separately,
 * updateVisiblePoints picks the high-priority edges, classes each framed side as high or low and
 * double or single, and writes joins, stops and ends into a cache made on demand. The accessors
 * read that cache, so the edges have to be set and updateVisiblePoints run before they say
 * anything useful.
 */
#include <Tessel/table/TableXEdge.h>
#include <Tessel/table/TableXVertex.h>

#include <algorithm>
#include <array>
#include <utility>

namespace JXV::worksheet::model::tableX {

namespace {

// The box of a vertex without lines; made once, as a rectangle is costly to make.
const Rectangle& emptyBox()
{
    static const Rectangle empty;
    return empty;
}

} // namespace

TableXVertex::TableXVertex(const AnchorCoords& coords) : m_coords(coords.x(), coords.y())
{
    // Two null old lines make followLines register with whichever lines the coordinates hold.
    followLines(nullptr, nullptr);
}

// The lines were handed a plain pointer to this vertex, so it has to leave both before it goes,
// using the indexes they gave out.
TableXVertex::~TableXVertex()
{
    if (m_coords.x())
        m_coords.x()->removeFollower(m_xFollowerIndex);
    if (m_coords.y())
        m_coords.y()->removeFollower(m_yFollowerIndex);
}

// Registers with a line only if it differs from the old one. A second registration would overwrite
// the stored index, and the first entry could then no longer be removed.
void TableXVertex::followLines(const Anchor* oldX, const Anchor* oldY)
{
    if (m_coords.x() && m_coords.x().get() != oldX)
        m_xFollowerIndex = m_coords.x()->addFollower(this);
    if (m_coords.y() && m_coords.y().get() != oldY)
        m_yFollowerIndex = m_coords.y()->addFollower(this);
}

void TableXVertex::setCoords(const AnchorCoords& coords)
{
    // A line the vertex already lies on keeps it among its followers.
    const std::shared_ptr<XAnchor> oldX = m_coords.x();
    const std::shared_ptr<YAnchor> oldY = m_coords.y();
    if (coords.x() != oldX) {
        if (oldX)
            oldX->removeFollower(m_xFollowerIndex);
        m_coords.setX(coords.x());
    }
    if (coords.y() != oldY) {
        if (oldY)
            oldY->removeFollower(m_yFollowerIndex);
        m_coords.setY(coords.y());
    }
    // The shared pointers copied above keep the old lines alive until here. Otherwise a new line
    // could be created at a freed line's address, compare equal to it and miss its registration.
    followLines(oldX.get(), oldY.get());
}

// Made on first request. Until then report calls the corners directly, so a vertex without
// listeners needs no signal object.
Signals::Signal<>& TableXVertex::changedSignal() const
{
    if (!m_changedSignal) {
        m_changedSignal = std::make_shared<Signals::Signal<>>();
        // The corners are its first listeners, so a block or a delay holds them back too.
        m_changedSignal->connect([this] { tellCorners(); });
    }
    return *m_changedSignal;
}

// Fills the first free of two fixed slots before using the vector, so corners are not necessarily
// told in the order they were added. A corner added twice is stored twice, and each removeCorner
// call takes out one entry.
void TableXVertex::addCorner(Corner* corner)
{
    if (!corner)
        return;
    for (Corner*& slot : m_corners)
        if (!slot) {
            slot = corner;
            return;
        }
    m_moreCorners.push_back(corner);
}

void TableXVertex::removeCorner(Corner* corner)
{
    if (!corner)
        return;
    for (Corner*& slot : m_corners)
        if (slot == corner) {
            // The slot is left empty and no corner moves up from the vector, so the other loops
            // have to cope with null slots.
            slot = nullptr;
            return;
        }
    const auto found = std::find(m_moreCorners.begin(), m_moreCorners.end(), corner);
    if (found != m_moreCorners.end())
        m_moreCorners.erase(found);
}

void TableXVertex::releaseReports()
{
    // The order of the tests matters: a call without an open hold must not take the counter below
    // zero, and the held flag may be cleared by the last release alone. With two holds and three
    // moves, the first release leaves one hold and returns; the second reaches zero and sends a
    // single report.
    if (m_holds == 0 || --m_holds > 0 || !std::exchange(m_heldMove, false))
        return;
    report();
}

void TableXVertex::lineMoved()
{
    if (m_holds > 0) {
        m_heldMove = true;
        return;
    }
    report();
}

void TableXVertex::report()
{
    // Once the signal exists its first listener tells the corners, so calling tellCorners here as
    // well would tell them twice.
    if (m_changedSignal)
        m_changedSignal->emit();
    else
        tellCorners();
}

void TableXVertex::tellCorners() const
{
    // A corner that leaves while others hear of the move is not told any more.
    const std::array<Corner*, 2> first = m_corners;
    // The loop runs over a copy because vertexMoved may add or remove corners. Looking each one up
    // again in the live slots avoids calling a corner that has since been removed.
    for (Corner* corner : first)
        if (corner && std::find(m_corners.begin(), m_corners.end(), corner) != m_corners.end())
            corner->vertexMoved();
    if (m_moreCorners.empty())
        return;
    // Copied after the slots have been told, so a corner they add to the vector is told of this
    // same move.
    const std::vector<Corner*> more = m_moreCorners;
    for (Corner* corner : more)
        if (std::find(m_moreCorners.begin(), m_moreCorners.end(), corner) != m_moreCorners.end())
            corner->vertexMoved();
}

// Creates the record on first need, even from const methods. The list accessors below avoid it and
// answer with a shared empty list when there is no record.
TableXVertex::Joins& TableXVertex::joins() const
{
    if (!m_joins)
        m_joins = std::make_unique<Joins>();
    return *m_joins;
}

const std::vector<std::vector<VertexLine>>& TableXVertex::joinedLines() const
{
    static const std::vector<std::vector<VertexLine>> none;
    return m_joins ? m_joins->joinedLines : none;
}

const std::vector<LineStop>& TableXVertex::stoppedLines() const
{
    static const std::vector<LineStop> none;
    return m_joins ? m_joins->stoppedLines : none;
}

const std::vector<LineEnd>& TableXVertex::lineEnds() const
{
    static const std::vector<LineEnd> none;
    return m_joins ? m_joins->lineEnds : none;
}

TableXVertex::EdgePtr TableXVertex::edge(Side side) const
{
    const std::size_t index = sideIndex(side);
    // Edges are held weakly: an edge freed elsewhere reads as null, just like an unset side or a
    // side out of range.
    return index < sideCount && m_joins ? m_joins->edges[index].lock() : nullptr;
}

void TableXVertex::setEdge(Side side, const EdgePtr& edge)
{
    const std::size_t index = sideIndex(side);
    if (index >= sideCount)
        return;
    joins().edges[index] = edge;
    // Only the box is marked stale. The joined, stopped and ended lines keep describing the
    // previous edges until updateVisiblePoints runs.
    joins().boundingBoxDirty = true;
}

void TableXVertex::resetEdges()
{
    if (!m_joins)
        return;
    for (auto& link : m_joins->edges)
        link.reset();
    m_joins->boundingBox = emptyBox();
    m_joins->joinedLines.clear();
    m_joins->lineEnds.clear();
}

const Rectangle& TableXVertex::boundingBox() const
{
    if (boundingBoxDirty())
        updateBoundingBox();
    return joins().boundingBox;
}

namespace {

bool hasLines(const TableXEdge* edge)
{
    // isFramed is asked before frameFormat is followed, so an edge without a frame is not
    // dereferenced further.
    return edge && edge->isFramed() && !edge->frameFormat->format->lineOffsets().empty();
}

// The stretch across the grid line that the edge's lines cover, always including the line itself.
std::pair<double, double> bandOf(const TableXEdge* edge)
{
    if (!hasLines(edge))
        return {0.0, 0.0};
    const auto& offsets = edge->frameFormat->format->lineOffsets();
    // With selectionAfterEdge the offsets are mirrored, so the signs flip and the ends swap.
    // Offsets (-1, 0) and (1, 3) normally cover -1 to 3, but mirrored they cover -3 to 1. Both
    // forms take the outer ends from the first and last entry and so rely on ascending offsets.
    if (edge->frameFormat->selectionAfterEdge)
        return {std::min(-offsets.back().second, 0.0), std::max(-offsets.front().first, 0.0)};
    return {std::min(offsets.front().first, 0.0), std::max(offsets.back().second, 0.0)};
}

} // namespace

void TableXVertex::updateBoundingBox(Side side, const std::shared_ptr<const TableXEdge>& edge) const
{
    // The band of the edge is merged with that of the edge across, so the result does not depend
    // on which of the two is handled last. Bands of -1 to 1 and 0 to 3 give low -1 and high 3, an
    // extent of 4. A left or right edge sets the box's vertical extent, any other edge the
    // horizontal one, leaving the other axis as it was.
    const auto [l1, h1] = bandOf(edge.get());
    const auto [l2, h2] = bandOf(this->edge(opposite(side)).get());
    const double low = std::min(l1, l2);
    const double high = std::max(h1, h2);
    Rectangle& box = joins().boundingBox;
    const Coords origin = box.origin();
    // Nobody follows a junction box, so its values are taken without a change signal.
    if (side == Side::Right || side == Side::Left)
        box = Rectangle(Coords{origin.x, low}, box.width(), high - low);
    else
        box = Rectangle(Coords{low, origin.y}, high - low, box.height());
}

void TableXVertex::updateBoundingBox() const
{
    // Starting from the empty box drops what edges that have since gone or lost their lines
    // contributed.
    joins().boundingBox = emptyBox();
    for (std::size_t index = 0; index < sideCount; ++index) {
        const Side side = static_cast<Side>(index);
        const EdgePtr sideEdge = edge(side);
        if (hasLines(sideEdge.get()))
            updateBoundingBox(side, sideEdge);
    }
    joins().boundingBoxDirty = false;
}

namespace {

bool sameLines(const FrameFormat& a, const FrameFormat& b)
{
    // Formats that differ in something other than their line offsets still count as equal here.
    return a.lineOffsets() == b.lineOffsets();
}

bool sameFormat(const FrameFormat& a, const FrameFormat& b)
{
    return a == b;
}

struct EdgeGroup
{
    std::vector<Side> sides;
    // Borrowed from the first edge of the group, so the edges have to stay alive while the groups
    // are compared.
    const FrameFormat* format = nullptr;
};

// The sides of the winning groups of equal formats.
template <class Equal>
std::vector<Side> groupWinners(const std::array<TableXVertex::EdgePtr, sideCount>& framed, Equal equal)
{
    // Narrows the groups in stages and stops as soon as one is left: the largest group, then the
    // one with a multi-line format, then the highest stack indexes. If Top and Bottom share a
    // format and Left has another, the sizes are 2 and 1, and Top and Bottom win at the first
    // stage.
    std::vector<EdgeGroup> groups;
    for (std::size_t index = 0; index < sideCount; ++index) {
        if (!framed[index])
            continue;
        const FrameFormat& format = *framed[index]->frameFormat->format;
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const EdgeGroup& candidate) { return equal(*candidate.format, format); });
        if (group != groups.end())
            group->sides.push_back(static_cast<Side>(index));
        else
            groups.push_back({{static_cast<Side>(index)}, &format});
    }
    std::vector<Side> all;
    for (const EdgeGroup& group : groups)
        all.insert(all.end(), group.sides.begin(), group.sides.end());
    if (groups.size() == 1)
        return all;

    std::size_t most = 0;
    for (const EdgeGroup& group : groups)
        most = std::max(most, group.sides.size());
    std::vector<const EdgeGroup*> largest;
    for (const EdgeGroup& group : groups)
        if (group.sides.size() == most)
            largest.push_back(&group);
    if (largest.size() == 1)
        return largest.front()->sides;

    std::vector<const EdgeGroup*> multiLine;
    for (const EdgeGroup* group : largest)
        if (group->format->lineOffsets().size() > 1)
            multiLine.push_back(group);
    if (multiLine.size() == 1)
        return multiLine.front()->sides;

    // When several of the largest groups have more than one line, the single-line groups drop out;
    // when none has, all of the largest go on to the ranking.
    const auto& candidates = multiLine.size() >= 2 ? multiLine : largest;
    using Rank = std::pair<std::size_t, std::size_t>;
    // Ranks compare by the highest stack index and then by the sum. Groups with indexes 3, 1 and
    // 3, 2 rank as (3, 4) and (3, 5), so the second wins.
    const auto rankOf = [&](const EdgeGroup* group) {
        Rank rank{0, 0};
        for (const Side side : group->sides) {
            const std::size_t index = framed[sideIndex(side)]->frameFormat->stackIndex;
            rank.first = std::max(rank.first, index);
            rank.second += index;
        }
        return rank;
    };
    Rank best{0, 0};
    for (const EdgeGroup* group : candidates)
        best = std::max(best, rankOf(group));
    // Groups with the same rank win together, so the result can hold sides with different formats.
    std::vector<Side> winners;
    for (const EdgeGroup* group : candidates)
        if (rankOf(group) == best)
            winners.insert(winners.end(), group->sides.begin(), group->sides.end());
    return winners;
}

} // namespace

TableXVertex::HighPrioEdges TableXVertex::getHighPrioEdges(SingleHighPrioEdgeHandling handling,
                                                           VertexRenderMode mode) const
{
    std::array<EdgePtr, sideCount> framed;
    HighPrioEdges all;
    for (std::size_t index = 0; index < sideCount; ++index) {
        EdgePtr sideEdge = edge(static_cast<Side>(index));
        if (sideEdge && sideEdge->isFramed()) {
            // Copied here because the next statement moves sideEdge away. The array also keeps the
            // edges alive while groupWinners holds pointers to their formats.
            framed[index] = sideEdge;
            all.emplace(static_cast<Side>(index), std::move(sideEdge));
        }
    }
    // With no framed edge or just one there is nothing to rank, so the mode and the handling play
    // no part.
    if (all.size() <= 1)
        return all;

    HighPrioEdges result;
    const auto take = [&](const std::vector<Side>& sides) {
        for (const Side side : sides)
            result.emplace(side, framed[sideIndex(side)]);
    };
    switch (mode) {
    case AllFramedEdges:
        result = all;
        break;
    case TopmostFrame: {
        std::size_t top = 0;
        // Stack indexes 2, 5 and 5 give a top of 5, and the two edges that share it are taken.
        for (const auto& [side, framedEdge] : all)
            top = std::max(top, framedEdge->frameFormat->stackIndex);
        for (const auto& [side, framedEdge] : all)
            if (framedEdge->frameFormat->stackIndex == top)
                result.emplace(side, framedEdge);
        break;
    }
    case SameLines:
        take(groupWinners(framed, sameLines));
        break;
    case SameFormat:
        take(groupWinners(framed, sameFormat));
        break;
    default:
        break;
    }
    // A lone winner has no other high-priority line to meet. Under UseAllEdges all framed edges
    // then count as high, which leaves none for the low-priority rules.
    if (handling == UseAllEdges && result.size() == 1)
        return all;
    return result;
}

namespace {

// The four kinds of framed edge at a vertex, by side.
struct Junction
{
    // A framed side sets one of these four flags and an unframed side sets none, so the rules can
    // treat a side that fails all four tests as empty.
    std::array<bool, sideCount> highDouble{};
    std::array<bool, sideCount> highSingle{};
    std::array<bool, sideCount> lowDouble{};
    std::array<bool, sideCount> lowSingle{};

    bool HD(Side s) const { return highDouble[sideIndex(s)]; }
    bool HS(Side s) const { return highSingle[sideIndex(s)]; }
    bool LD(Side s) const { return lowDouble[sideIndex(s)]; }
    bool LS(Side s) const { return lowSingle[sideIndex(s)]; }
    bool high(Side s) const { return HD(s) || HS(s); }
};

constexpr std::array<Side, sideCount> allSides{Side::Top, Side::Right, Side::Bottom, Side::Left};

// Where the lines at a vertex meet, recorded as the rules decide.
struct LineMeetings
{
    // References into the vertex's cache: what the rules record lands there directly and in the
    // order they run.
    std::vector<std::vector<VertexLine>>& joinedLines;
    std::vector<LineStop>& stoppedLines;
    std::vector<LineEnd>& lineEnds;

    void join(std::vector<VertexLine> lines) { joinedLines.push_back(std::move(lines)); }
    void stop(VertexLine line, VertexLine at) { stoppedLines.push_back({line, at}); }
    void endAt(VertexLine line, VertexLine at) { lineEnds.push_back({line, at}); }
    // The empty second part marks a line that ends without another line to end at.
    void endFree(VertexLine line) { lineEnds.push_back({line, std::nullopt}); }
};

std::vector<VertexLine> lineZero(const std::vector<Side>& sides)
{
    std::vector<VertexLine> lines;
    for (const Side side : sides)
        lines.push_back({side, 0});
    return lines;
}

// One high-priority double frame b, beside the high single frames.
void meetOneHighDouble(LineMeetings& meet, const Junction& j, Side b, const std::vector<Side>& highSingles)
{
    const Side n = next(b);
    const Side p = prev(b);
    const Side o = opposite(b);
    const bool hasN = j.HS(n);
    const bool hasP = j.HS(p);
    if (hasN && !hasP) {
        meet.stop({b, 1}, {n, 0});
        meet.join({{b, 0}, {n, 0}});
    } else if (hasN && hasP) {
        meet.stop({b, 1}, {n, 0});
        meet.stop({b, 0}, {p, 0});
    } else if (hasP) {
        meet.join({{b, 1}, {p, 0}});
        meet.stop({b, 0}, {p, 0});
    } else {
        meet.endFree({b, 1});
        meet.endFree({b, 0});
    }
    // Settles the single frames among themselves. Two facing neighbours of b run through as one
    // line, a single frame across joins them, and with just one neighbour the frame across stops
    // at that neighbour.
    if (!j.HS(o)) {
        if (hasN && hasP)
            meet.join({{p, 0}, {n, 0}});
    } else if (hasN && hasP) {
        meet.join(lineZero(highSingles));
    } else if (hasP) {
        meet.stop({o, 0}, {p, 0});
    } else if (hasN) {
        meet.stop({o, 0}, {n, 0});
    } else {
        meet.endFree({o, 0});
    }
}

// Two high-priority double frames, their lines joined pairwise; the high single frames join the
// pair across or stop at the nearer one.
void meetTwoHighDoubles(LineMeetings& meet, const std::vector<Side>& highDoubles, const std::vector<Side>& highSingles)
{
    Side u = highDoubles[0];
    Side w = highDoubles[1];
    // Read clockwise from the top, the pair left and top starts on the left.
    if (u == Side::Top && w == Side::Left)
        std::swap(u, w);
    // For u at Top and w at Right this joins the outer lines, Top 0 with Right 1; the second join
    // takes the inner ones, Top 1 with Right 0.
    meet.join({{u, 0}, {w, 1}});
    meet.join({{u, 1}, {w, 0}});
    const bool straight = w == opposite(u);
    for (const Side s : highSingles) {
        // For a straight pair, Top and Bottom, the last join is the right-hand line (Top 1, Bottom
        // 0) and the one before it the left-hand line. A single frame at Right therefore goes into
        // the last join and one at Left into the other. Changing the order of the two joins above
        // would send them to the wrong line.
        if (straight)
            meet.joinedLines[s == Side::Right || s == Side::Bottom ? meet.joinedLines.size() - 1
                                                                    : meet.joinedLines.size() - 2]
                .push_back({s, 0});
        else if (next(s) == u)
            meet.stop({s, 0}, {u, 0});
        else
            meet.stop({s, 0}, {w, 1});
    }
}

// Three high-priority double frames joined round the corner; the fourth side's high single frame
// joins the last pair.
void meetThreeHighDoubles(LineMeetings& meet, const Junction& j)
{
    // Finds the one side without a high double frame; x, y and z then follow it clockwise.
    Side m = Side::Top;
    for (const Side side : allSides)
        if (!j.HD(side))
            m = side;
    const Side x = next(m);
    const Side y = opposite(m);
    const Side z = prev(m);
    meet.join({{x, 1}, {y, 0}});
    meet.join({{y, 1}, {z, 0}});
    meet.join({{z, 1}, {x, 0}});
    // The last join runs past the open side: with m at Top it holds Left 1 and Right 0. That is
    // the line a single frame at m reaches, so this join has to come last.
    if (j.HS(m))
        meet.joinedLines.back().push_back({m, 0});
}

// The high-priority lines among themselves.
void meetHighPriorityLines(LineMeetings& meet, const Junction& j, const std::vector<Side>& highDoubles,
                           const std::vector<Side>& highSingles)
{
    switch (highDoubles.size()) {
    case 0:
        // A lone high single frame has nothing of equal rank to meet; two or more meet in one
        // common join.
        if (highSingles.size() == 1)
            meet.endFree({highSingles.front(), 0});
        else if (highSingles.size() > 1)
            meet.join(lineZero(highSingles));
        break;
    case 1:
        meetOneHighDouble(meet, j, highDoubles.front(), highSingles);
        break;
    case 2:
        meetTwoHighDoubles(meet, highDoubles, highSingles);
        break;
    case 3:
        meetThreeHighDoubles(meet, j);
        break;
    default:
        meet.join({{Side::Top, 1}, {Side::Right, 0}});
        meet.join({{Side::Right, 1}, {Side::Bottom, 0}});
        meet.join({{Side::Bottom, 1}, {Side::Left, 0}});
        meet.join({{Side::Left, 1}, {Side::Top, 0}});
        break;
    }
}

// A lower-priority double frame at s against its neighbours, the first rule that applies taken
// for each of its two lines; h2 when the handling keeps a lone high single frame extended.
void meetLowDouble(LineMeetings& meet, const Junction& j, Side s, bool h2)
{
    const Side p = prev(s);
    const Side n = next(s);
    const Side o = opposite(s);
    const bool oHigh = j.high(o);
    // HD(O), or, with the extended rules, nothing high across.
    const bool acrossEnds = j.HD(o) || (h2 && !oHigh);

    bool lineOneRules = false;
    if (j.HD(p)) {
        meet.endAt({s, 0}, {p, 1});
        if (j.HD(n))
            meet.endAt({s, 1}, {n, 0});
        else if (acrossEnds)
            meet.endAt({s, 1}, {p, 1});
        else
            lineOneRules = true;
    } else if (j.HD(n) && acrossEnds) {
        meet.endAt({s, 0}, {n, 0});
        meet.endAt({s, 1}, {n, 0});
    } else {
        if (j.LD(p) && (!h2 || (j.HS(n) && oHigh)))
            meet.join({{p, 1}, {s, 0}});
        else if (j.HS(p))
            meet.endAt({s, 0}, {p, 0});
        else if (j.HS(n) && acrossEnds)
            meet.endAt({s, 0}, {n, 0});
        else if (j.HD(o))
            meet.endAt({s, 0}, {o, 1});
        else if (h2 && j.HS(o) && !j.HD(n) && !j.HS(n))
            meet.endAt({s, 0}, {o, 0});
        else if (j.LD(o) && j.LS(p))
            meet.join({{o, 1}, {p, 0}, {s, 0}});
        else if (j.LS(p)) {
            // the pair is recorded from p's side
        } else if (j.LD(o))
            meet.join({{o, 1}, {s, 0}});
        else
            meet.endFree({s, 0});

        if (j.HD(n))
            meet.endAt({s, 1}, {n, 0});
        else
            lineOneRules = true;
    }
    if (lineOneRules) {
        if (j.LD(n) && (!h2 || (j.HS(p) && oHigh))) {
            // recorded from n's side
        } else if (j.HS(n))
            meet.endAt({s, 1}, {n, 0});
        else if (j.HS(p) && acrossEnds)
            meet.endAt({s, 1}, {p, 0});
        else if (j.HD(o))
            meet.endAt({s, 1}, {o, 1});
        else if (h2 && j.HS(o) && !j.HD(p) && !j.HS(p))
            meet.endAt({s, 1}, {o, 0});
        else if (j.LD(o)) {
            // recorded from o's side
        } else if (j.LS(n))
            meet.join({{s, 1}, {n, 0}});
        else
            meet.endFree({s, 1});
    }
}

// A lower-priority single frame at s against its neighbours, the first rule that applies taken;
// h2 as for a double frame.
void meetLowSingle(LineMeetings& meet, const Junction& j, Side s, bool h2)
{
    const Side p = prev(s);
    const Side n = next(s);
    const Side o = opposite(s);
    const bool oHigh = j.high(o);

    if (j.HD(p))
        meet.endAt({s, 0}, {p, 1});
    else if (j.HD(n))
        meet.endAt({s, 0}, {n, 0});
    else if (h2 && oHigh && !j.HS(p) && !j.HS(n))
        meet.endAt({s, 0}, {o, 0});
    else if (!h2 && j.LD(p) && j.LD(n)) {
        // recorded from the neighbours' sides
    } else if (j.LD(p) && (!h2 || (j.HS(n) && oHigh))) {
        // recorded from p's side
    } else if (j.LD(n) && (!h2 || (j.HS(p) && oHigh)))
        meet.join({{s, 0}, {n, 0}});
    else if (j.HS(p))
        meet.endAt({s, 0}, {p, 0});
    else if (j.HS(n))
        meet.endAt({s, 0}, {n, 0});
    else if (h2 || !j.HD(o))
        meet.endAt({s, 0}, {o, 0});
    else
        meet.endFree({s, 0});
}

} // namespace

void TableXVertex::updateVisiblePoints(SingleHighPrioEdgeHandling handling, VertexRenderMode mode)
{
    Joins& cache = joins();
    // The rules only append, so results of an earlier run have to go first.
    cache.joinedLines.clear();
    cache.stoppedLines.clear();
    cache.lineEnds.clear();

    const HighPrioEdges highPrio = getHighPrioEdges(handling, mode);
    Junction j;
    std::vector<Side> highDoubles;
    std::vector<Side> highSingles;
    // Going round from Top fixes the order of highDoubles and highSingles, and meetTwoHighDoubles
    // depends on it.
    for (const Side side : allSides) {
        const EdgePtr sideEdge = edge(side);
        if (!sideEdge || !sideEdge->isFramed())
            continue;
        const bool isDouble = sideEdge->frameFormat->format->lineOffsets().size() == 2;
        const bool isHigh = highPrio.contains(side);
        const std::size_t index = sideIndex(side);
        if (isHigh && isDouble) {
            j.highDouble[index] = true;
            highDoubles.push_back(side);
        } else if (isHigh) {
            j.highSingle[index] = true;
            highSingles.push_back(side);
        } else if (isDouble) {
            j.lowDouble[index] = true;
        } else {
            j.lowSingle[index] = true;
        }
    }

    LineMeetings meet{cache.joinedLines, cache.stoppedLines, cache.lineEnds};
    if (!highPrio.empty())
        meetHighPriorityLines(meet, j, highDoubles, highSingles);
    // Each lower-priority frame against its neighbours.
    const bool h2 = handling == KeepSingleExtended;
    for (const Side s : allSides) {
        if (j.LD(s))
            meetLowDouble(meet, j, s, h2);
        else if (j.LS(s))
            meetLowSingle(meet, j, s, h2);
    }

    // A format changed on an edge already in place does not pass through setEdge, so the box is
    // rebuilt here whatever its dirty flag says.
    updateBoundingBox();
}

} // namespace JXV::worksheet::model::tableX
