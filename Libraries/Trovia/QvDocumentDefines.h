// The names shared by the worksheet document and template contents.
#pragma once
// Names shared by the worksheet document and template contents.

#include <Trovia/OutputTarget.h>

#include <Core/BaseException.h>

#include <string>

// The legacy document: only ever held as an opaque pointer, never created or read here.
class CMorvikDoc;

namespace JXV::trovia {

inline constexpr const char* JXV_DOCUMENT_CONTENT_TYPE = "JXV_DOCUMENT_CONTENT_TYPE";
inline constexpr const char* JXV_TEMPLATE_CONTENT_TYPE = "JXV_TEMPLATE_CONTENT_TYPE";

inline constexpr const char* DOCUMENT_OUTPUT_TARGET_KEY = "DocumentOutputTarget";
inline constexpr const char* TEMPLATE_CATEGORIES_KEY = "TemplateCategories";
inline constexpr const char* FILE_VERSION_KEY = "File version";
inline constexpr const char* PREVIEW_SIZE_KEY = "Preview size";

// Why a content's file could not be read when its data or preview was first asked for.
inline constexpr const char* FILE_DELETED_MESSAGE =
    "The file or package may have been deleted outside this application instance.";

// The name a document's output target is stored under in the content's metadata. "undefined" is lower
// case unlike the others, as stored contents have it; a value outside the enumeration is logged and
// stored as "undefined".
inline const char* documentOutputTargetCStr(worksheet::model::OutputTarget target)
{
    using worksheet::model::OutputTarget;
    switch (target) {
    case OutputTarget::Undefined:
        return "undefined";
    case OutputTarget::Paper:
        return "Paper";
    case OutputTarget::Tablet:
        return "Tablet";
    case OutputTarget::Dodidure:
        return "Dodidure";
    case OutputTarget::Boardwork:
        return "Boardwork";
    }
    warnAt("Libraries/Trovia/QvDocumentDefines.h", std::to_string(__LINE__), "documentOutputTargetCStr",
           "Unknown enum value " + std::to_string(static_cast<int>(target)));
    return "undefined";
}

} // namespace JXV::trovia
