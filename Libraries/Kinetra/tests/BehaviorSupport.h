#pragma once

// Fixtures for the item behaviours: the library's template folder set for a test's span, a builder
// that records the graphs handed to it, and a behaviour that only carries an id.

#include "KinetraTestSupport.h"

#include <Kinetra/behaviors/AbstractBehavior.h>

#include <Core/FileSystem/IPath.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::Kinetra::Testing {

// Sets the template folder for one test, and puts the process's folder back afterwards.
class ScopedBehaviorFolder
{
public:
    explicit ScopedBehaviorFolder(const QString& folder = QStringLiteral(":/behaviors"))
    {
        try {
            LogCapture quiet;
            m_previous = AbstractBehavior::behaviorTemplateFileFolder();
        } catch (const KinetraException&) {
        }
        AbstractBehavior::setBehaviorTemplateFileFolder(
            folder.isEmpty() ? nullptr : FileSystem::PathFactory(nullptr).createPath(folder, 0, {}));
    }
    ~ScopedBehaviorFolder() { AbstractBehavior::setBehaviorTemplateFileFolder(m_previous); }
    ScopedBehaviorFolder(const ScopedBehaviorFolder&) = delete;
    ScopedBehaviorFolder& operator=(const ScopedBehaviorFolder&) = delete;

private:
    std::shared_ptr<const FileSystem::IPath> m_previous;
};

// Keeps every graph JSON that a behaviour adds.
class RecordingGraphBuilder : public StubGraphBuilder
{
public:
    void addGraph(const Json& graphJson) override { graphs.push_back(graphJson); }

    std::vector<Json> graphs;
};

// A behaviour that adds nothing; only its id counts.
class IdOnlyBehavior : public IBehavior
{
public:
    explicit IdOnlyBehavior(std::string id) : m_id(std::move(id)) {}
    std::shared_ptr<IBehavior> clone() const override { return std::make_shared<IdOnlyBehavior>(m_id); }
    void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>&) const override {}
    std::string behaviorId() const override { return m_id; }

private:
    std::string m_id;
};

} // namespace JXV::Kinetra::Testing
