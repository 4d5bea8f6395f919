/*
 * Draws exercises as lines of text whose cells stand in columns of equal width. The cell texts
 * come from exerciseCellText, the widest one sets the column width, and the lines are joined
 * without a final line break.
 */
#include <Host/ExerciseFigures.h>

#include <Host/ExerciseJob.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace JXV::Host {

namespace {

std::vector<std::string> cellTexts(const exercise::IExercise& exercise)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < exercise.getElementCount(); ++i)
        texts.push_back(exerciseCellText(exercise.element(i)));
    return texts;
}

std::size_t widest(const std::vector<std::string>& texts)
{
    std::size_t width = 1;
    for (const std::string& text : texts)
        width = std::max(width, text.size());
    return width;
}

std::string padLeft(const std::string& text, std::size_t width)
{
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string centred(const std::string& text, std::size_t width)
{
    // Half of the spare width goes in front and none behind: "[9]" in 7 columns gets two spaces. A
    // text wider than the line stays as it is.
    return padLeft(text, (width + text.size()) / 2);
}

} // namespace

std::string numberHouseFigure(const exercise::IExercise& exercise)
{
    const std::vector<std::string> texts = cellTexts(exercise);
    if (texts.empty())
        return {};
    const std::size_t width = widest(texts);
    const std::size_t lineWidth = 2 * width + 3;
    std::string figure = centred("[" + texts[0] + "]", lineWidth);
    // The pairs start behind the roof at 0; a last cell without a partner makes no level.
    for (std::size_t i = 1; i + 1 < texts.size(); i += 2)
        figure += "\n" + padLeft(texts[i], width) + " | " + texts[i + 1];
    return figure;
}

std::string numberPyramidFigure(const exercise::IExercise& exercise)
{
    const std::vector<std::string> texts = cellTexts(exercise);
    const std::size_t width = widest(texts);
    std::size_t rows = 0;
    // Counts the rows that can be filled completely: 10 cells give 4 rows (1 + 2 + 3 + 4), and so
    // do 12. Without cells there are no rows and the figure is empty.
    while ((rows + 1) * (rows + 2) / 2 <= texts.size())
        ++rows;
    const std::size_t lineWidth = rows * (width + 1);
    std::string figure;
    std::size_t next = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        std::string line;
        for (std::size_t col = 0; col <= row; ++col)
            line += (col > 0 ? " " : "") + padLeft(texts[next++], width);
        figure += (row > 0 ? "\n" : "") + centred(line, lineWidth);
    }
    return figure;
}

} // namespace JXV::Host
