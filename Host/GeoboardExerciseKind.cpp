/*
 * Makes the geoboard kind of the -exercise job. Its build puts a fixed pair of bands into the
 * configuration, lets the caller's settings follow and generates through generateChecked.
 * describeGeoboard then prints what the cells do not show: each band with its knots, the axes, the
 * right angles and the parallels.
 */
#include <Host/GeoboardExerciseKind.h>

#include <Drillforge/Geoboard/GeoboardDrillforge.h>
#include <Drillforge/Geoboard/GeoboardRubberBand.h>

#include <ostream>

namespace JXV::Host {

namespace {

using namespace exercise;

std::shared_ptr<IGeoboardRubberBand> builtInBand(const std::vector<Point>& knots)
{
    auto band = std::make_shared<GeoboardRubberBand>();
    band->setCoordsList(knots);
    return band;
}

// An L shape and a triangle on a 5 x 5 board, both symmetric about the diagonal from the top-left.
std::vector<std::shared_ptr<IGeoboardRubberBand>> builtInBands()
{
    // New bands on each call, so no two builds share one. The mirror image swaps x and y: (2, 1)
    // pairs with (1, 2), and (3, 4) with (4, 3). Moving one knot means moving its partner to keep
    // the symmetry.
    return {builtInBand({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), builtInBand({{4, 4}, {3, 4}, {4, 3}})};
}

std::string knotsText(const IGeoboardRubberBand& band)
{
    std::string text;
    for (const Point& knot : band.coordsList())
        text += "(" + std::to_string(knot.x) + ", " + std::to_string(knot.y) + ") ";
    return text;
}

// Prints nothing for an exercise that is not a geoboard.
void describeGeoboard(const IExercise& exercise, std::ostream& out)
{
    const auto* geoboard = dynamic_cast<const IGeoboardExercise*>(&exercise);
    if (!geoboard)
        return;
    const auto bands = geoboard->rubberBands();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        out << "band " << i << ": ";
        // An empty entry still uses up its number, so the numbers printed match the positions in
        // the list.
        if (!bands[i]) {
            out << "none\n";
            continue;
        }
        out << (bands[i]->isSolution() ? "to draw " : "shown   ") << knotsText(*bands[i]) << '\n';
    }
    out << "axes:";
    // Going through Json prints the enumerations under their stored names.
    for (const auto& [axis, visibility] : geoboard->axisVisibilities())
        out << ' ' << serialization::Json(axis).get<std::string>() << '='
            << serialization::Json(visibility).get<std::string>();
    out << "\nright angles: ";
    const auto angles = geoboard->rightAnglesAsResult();
    out << (angles ? serialization::Json(*angles).get<std::string>() : std::string("none"));
    out << "\nparallels: " << serialization::Json(geoboard->parallelsVisibility()).get<std::string>() << '\n';
}

} // namespace

ExerciseKind geoboardExerciseKind()
{
    ExerciseKind kind;
    kind.name = "Geoboard";
    kind.options = {{"-type", "exerciseType"}};
    kind.build = [](drillforge::DrillforgeManager& manager, const Configure& configure) {
        GeoboardExerciseConfig config;
        // Set before configure runs, so that the configuration file and the options have the last
        // word.
        config.setRubberBands(builtInBands());
        configure(config);
        const auto generator = manager.generator<generator::GeoboardDrillforge>();
        return generator ? generateChecked(*generator, config) : nullptr;
    };
    kind.describe = describeGeoboard;
    kind.validate = typedValidation<generator::GeoboardDrillforge, GeoboardExerciseConfig>();
    return kind;
}

} // namespace JXV::Host
