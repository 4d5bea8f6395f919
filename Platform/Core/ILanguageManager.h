// ILanguageManager ("LANGAUGE_MANAGER_ID", spelled so by its callers), the application's translation files.
#pragma once

#include <Core/FileSystem/IPath.h>
#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV {

// The application's translation files ("LANGAUGE_MANAGER_ID", spelled so by its callers).
class ILanguageManager : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "LANGAUGE_MANAGER_ID";

    ~ILanguageManager() override = default;

    // Adds the translations of a file; throws when the file cannot be used.
    virtual void registerTranslationFile(const std::shared_ptr<FileSystem::IPath>& file) = 0;
};

} // namespace JXV
