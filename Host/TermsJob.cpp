/*
 * Checks the options first, then draws terms one at a time and prints each as soon as it is drawn.
 * Bad input therefore ends the job with status 2 before anything is printed, while a failed draw
 * ends it with 1 after the earlier terms have gone out. The results drawn so far are handed back
 * to the generator with each request, which lets it avoid repeats.
 */
#include <Host/TermsJob.h>

#include <Core/MessageLine.h>

#include <Drillforge/GraphBased/GraphBasedExerciseConfig.h>
#include <Drillforge/GraphBased/GraphBasedGeneratorComponent.h>
#include <Drillforge/MathUtils.h>

#include <charconv>
#include <cstdint>
#include <map>
#include <ostream>

namespace JXV::Host {

using exercise::ArithmeticOperation;
using ExerciseResult = generator::GraphBasedGeneratorComponent::ExerciseResult;

namespace {

constexpr int kDefaultCount = 10;
constexpr int kLargestCount = 1000;

const std::map<std::string, std::pair<ArithmeticOperation, const char*>>& operations()
{
    // Built on the first call and kept for the life of the program, so the iterators and the bound
    // sign in runTermsJob stay valid.
    static const std::map<std::string, std::pair<ArithmeticOperation, const char*>> table = {
        {"Addition", {ArithmeticOperation::Addition, "+"}},
        {"Subtraction", {ArithmeticOperation::Subtraction, "-"}},
        {"Multiplication", {ArithmeticOperation::Multiplication, "x"}},
        {"Division", {ArithmeticOperation::Division, ":"}},
    };
    return table;
}

// A whole number from the text, or nothing when the text holds anything else or leaves [0, limit].
template <class T>
std::optional<T> wholeNumber(const std::optional<std::string>& text, T limit)
{
    T value = 0;
    if (!text || text->empty())
        return std::nullopt;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" is caught by stop != end.
    // 4294967296 for a 32-bit seed is caught by the error code, since it does not fit the type.
    if (error != std::errc() || stop != end || value > limit)
        return std::nullopt;
    return value;
}

} // namespace

int runTermsJob(const CommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    const std::optional<std::string> name = commandLine.value("-terms");
    // A missing name becomes end(), so it takes the same error path as an unknown one.
    const auto found = name ? operations().find(*name) : operations().end();
    if (found == operations().end()) {
        MessageLine(err) << "-terms needs an operation: Addition, Subtraction, Multiplication or Division";
        return 2;
    }
    int count = kDefaultCount;
    // Presence is tested apart from the value: without the option the default stands, but an
    // option with a missing or unusable value is an error.
    if (commandLine.has("-count")) {
        const auto given = wholeNumber<int>(commandLine.value("-count"), kLargestCount);
        // Zero passes wholeNumber, so the lower bound is checked here.
        if (!given || *given < 1) {
            MessageLine(err) << "-count needs a whole number from 1 to " << kLargestCount;
            return 2;
        }
        count = *given;
    }
    if (commandLine.has("-seed")) {
        const auto seed = wholeNumber<std::uint32_t>(commandLine.value("-seed"), UINT32_MAX);
        if (!seed) {
            MessageLine(err) << "-seed needs a whole number from 0 to 4294967295";
            return 2;
        }
        // Seeds the engine shared through the singleton, before the first draw, so that the seed
        // governs the whole run. Without -seed the engine is left as it is.
        generator::MathUtils::DefaultRandomEngineProvider::instance().engine().seed(*seed);
    }

    const auto [operation, sign] = found->second;
    exercise::GraphBasedExerciseConfig config;
    config.setArithmeticOperation(operation);
    const generator::GraphBasedGeneratorComponent component;
    std::vector<ExerciseResult> drawn;
    for (int i = 0; i < count; ++i) {
        ExerciseResult result = component.newResult(config, operation, drawn, nullptr);
        if (!result.values.isValid()) {
            MessageLine(err) << "No " << *name << " term could be drawn from the default configuration";
            return 1;
        }
        // The values are the two operands and then the result, as in "3 + 4 = 7".
        out << result.values[0].text << ' ' << sign << ' ' << result.values[1].text << " = " << result.values[2].text
            << '\n';
        // Moved only after printing, because the line above still reads the result's texts.
        drawn.push_back(std::move(result));
    }
    return 0;
}

} // namespace JXV::Host
