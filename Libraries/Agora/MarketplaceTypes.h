// The marketplace's records: sort modes, output targets, languages, upload results and restrictions.
#pragma once

#include <Trovia/OutputTarget.h>

#include <QString>

#include <cstdint>

namespace JXV::marketplace {

// The order of a result set. Stored as an integer setting, so values outside the table occur.
enum SortMode : int
{
    Alphabetically = 0,
    CurrentlyPopular = 1,
    Newest = 2
};

// An output target the marketplace offers, by its marketplace name ("Paper", "Tablet", "Boardwork").
struct OutputTargetInfo
{
    std::uint64_t serverId = 0;
    QString name;
    worksheet::model::OutputTarget target = worksheet::model::OutputTarget::Undefined;

    bool operator==(const OutputTargetInfo&) const = default;
};

struct LanguageInfo
{
    QString displayName;
    QString code;

    bool operator==(const LanguageInfo&) const = default;
};

// What the teacher chose for an upload.
struct DocumentUploadResult
{
    std::uint64_t groupId = 0;
    QString name;
    QString description;
    bool advertisingConsent = false;
    bool trainingConsent = false;
    bool controllerFlag = false;
    bool aiDecorativeImages = false;
    bool aiContentImages = false;
    bool aiTextsOrExercises = false;
    bool isMiscGroup = false;

    bool operator==(const DocumentUploadResult&) const = default;
};

// Flags of IMarketplaceAL::documentRestrictions.
enum DocumentRestriction : int
{
    NewerVersionRequired = 1,
    Locked = 2
};

} // namespace JXV::marketplace
