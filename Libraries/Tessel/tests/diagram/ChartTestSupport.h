/*
 * Turns rows of label and value texts into a graph and gives tests typed access to the layout the
 * graph works out. The rows go into a shared data object that the graph is built on, so a test can
 * edit data or settings and then ask for the layout again. The free helpers serve the recorded
 * logs: they check the nesting of save and restore, read files and tell whether golden logs are to
 * be rewritten.
 */
#pragma once

// Charts for the layout, renderer and property tests: a graph over its rows, measured by the fake
// provider, with a pen thickness of its own.

#include "DiagramTestSupport.h"

#include <Tessel/diagram/DiagramChartLayouts.h>
#include <Tessel/diagram/DiagramData.h>
#include <Tessel/diagram/impl/DiagramGraph.h>

#include <Core/AbstractAppStateParam.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace JXV::worksheet::model::diagram::test {

struct Row
{
    std::string label;
    std::string value;
};

struct Chart
{
    std::shared_ptr<DiagramData> data = std::make_shared<DiagramData>();
    std::shared_ptr<IViewFontMetricsProvider> provider = std::make_shared<FakeFontMetricsProvider>();
    std::shared_ptr<Hostwork::AbstractAppStateParam<int>> pen;
    // Declared last and so destroyed first, before the chart lets go of the data, provider and
    // pen.
    std::unique_ptr<DiagramGraph> graph;

    // The graph is created over data that is already filled; the type is set afterwards.
    explicit Chart(const std::vector<Row>& rows, DiagramType type = DiagramType::BarChart, int penThickness = 0)
        : pen(std::make_shared<Hostwork::AbstractAppStateParam<int>>(penThickness))
    {
        setRows(rows);
        graph = std::make_unique<DiagramGraph>(data, provider, pen);
        graph->setDiagramType(type);
    }

    // Empties the data first, so index i below always names the element just appended. Works on a
    // finished chart as well.
    void setRows(const std::vector<Row>& rows)
    {
        while (data->numDataPoints() > 0)
            data->removeDataElement(0);
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            data->appendDataElement();
            data->setLabel(i, UniString(rows[i].label.c_str()));
            data->setValue(i, UniString(rows[i].value.c_str()));
        }
    }

    // A wrong layout type throws instead of returning null, so the test fails with a message. The
    // reference does not own the layout.
    const BarColumnChartLayout& bars() const
    {
        const auto* layout = dynamic_cast<const BarColumnChartLayout*>(std::as_const(*graph).layout().get());
        if (layout == nullptr)
            throw std::logic_error("not a bar or column layout");
        return *layout;
    }

    const PieChartLayout& pie() const
    {
        const auto* layout = dynamic_cast<const PieChartLayout*>(std::as_const(*graph).layout().get());
        if (layout == nullptr)
            throw std::logic_error("not a pie layout");
        return *layout;
    }
};

// Rows labelled A, B, C, … with the given value texts.
inline std::vector<Row> valueRows(const std::vector<std::string>& values)
{
    std::vector<Row> rows;
    // Labels repeat after Z: row 26 is A again.
    for (std::size_t i = 0; i < values.size(); ++i)
        rows.push_back({std::string(1, char('A' + i % 26)), values[i]});
    return rows;
}

// Every save is matched by a later restore, and none is left open.
inline void expectBalanced(const std::string& log, const std::string& name)
{
    std::istringstream lines(log);
    std::string line;
    int depth = 0;
    while (std::getline(lines, line))
    {
        if (line == "save")
        {
            ++depth;
        }
        else if (line == "restore")
        {
            // Compares the old depth and then lowers it, so a restore at depth 0 fails at once,
            // even if a save follows.
            ASSERT_GT(depth--, 0) << name;
        }
    }
    EXPECT_EQ(depth, 0) << name;
}

inline bool writingGolden()
{
    // Unset gives null, which must not reach std::string; values other than "1" leave writing off.
    const char* write = std::getenv("VELMORA_WRITE_GOLDEN");
    return write && std::string(write) == "1";
}

// A file that can't be opened gives an empty string, not an error.
inline std::string readText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace JXV::worksheet::model::diagram::test
