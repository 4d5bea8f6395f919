// UserContentMigrator ("USER_CONTENT_MIGRATOR"), the migration of the user's own contents as one migrator.
#pragma once

#include <Trovia/AbstractUserContentMigrator.h>
#include <Trovia/TroviaExport.h>

#include <Core/IObjectRegistry.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::content::al {

// The migration of the user's own content as one migrator ("USER_CONTENT_MIGRATOR"): it runs the
// 2021 step and then the 2023 step, both fetched from the registry on first use, forwards their
// progress and their new events, and answers the space queries from their figures.
class JXV_TROVIA_EXPORT UserContentMigrator : public AbstractUserContentMigrator
{
public:
    static constexpr const char* ID = "USER_CONTENT_MIGRATOR";
    static constexpr const char* STEP_2021_ID = "USER_CONTENT_MIGRATOR_2021";
    static constexpr const char* STEP_2023_ID = "USER_CONTENT_MIGRATOR_2023";

    // Fetches the 2021 step at once, and the 2023 step when the first has nothing left to do.
    UserContentMigrator(std::shared_ptr<IPrimaryInstanceChecker> checker, std::shared_ptr<IObjectRegistry> registry);
    ~UserContentMigrator() override;

    int migratorID() const override { return 0; }
    // The 2021 step's figure while it has one, else the 2023 step's.
    std::optional<std::uint64_t> availableSpaceInBytes() const override;
    // The sum of the steps' figures (at most the largest 64-bit count).
    std::optional<std::uint64_t> requiredSpaceInBytes() const override;
    void start() override;
    // The first step's failure that stopped the run.
    QString failure() const override;

    std::shared_ptr<IUserContentMigrator> migrator2021() const;
    std::shared_ptr<IUserContentMigrator> migrator2023() const;

protected:
    void updateState();
    std::uint64_t calcRequiredSpaceInBytes() const override { return 0; }
    std::shared_ptr<FileSystem::IPath> targetDir() const override { return nullptr; }

private:
    std::shared_ptr<IUserContentMigrator> fetchStep(const char* id, std::shared_ptr<IUserContentMigrator>& step,
                                                    nod::connection& eventLink) const;
    // Runs one step with its progress forwarded; what escapes it is logged as the step's abort.
    void runStep(IUserContentMigrator& step, int number);

    std::weak_ptr<IObjectRegistry> m_registry;
    mutable std::shared_ptr<IUserContentMigrator> m_step2021;
    mutable nod::connection m_eventLink2021;
    mutable std::shared_ptr<IUserContentMigrator> m_step2023;
    mutable nod::connection m_eventLink2023;
};

} // namespace JXV::content::al
