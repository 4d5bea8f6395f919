// The marketplace server environments and the names of the output targets it offers.
#pragma once

#include <Bazaro/BazaroExport.h>

#include <Trovia/OutputTarget.h>

#include <QString>

#include <vector>

namespace JXV::marketplace {

// The marketplace server environments.
inline const QString ENVIRONMENT_DEVELOP = QStringLiteral("develop");
inline const QString ENVIRONMENT_STAGING = QStringLiteral("staging");
inline const QString ENVIRONMENT_TEST = QStringLiteral("test");
inline const QString ENVIRONMENT_PRODUCTION = QStringLiteral("production");

// The names by which the marketplace's output-target records name the targets it offers.
inline const QString OUTPUT_TARGET_PAPER = QStringLiteral("Paper");
inline const QString OUTPUT_TARGET_TABLET = QStringLiteral("Tablet");
inline const QString OUTPUT_TARGET_BOARDWORK = QStringLiteral("Boardwork");

// Category name paths, from a root category down.
inline const std::vector<QString> SAMPLES_PAPER_GROUP_PATH = {QStringLiteral("Beispiele vom Velmora"),
                                                              QStringLiteral("Arbeitshefte")};
inline const std::vector<QString> SAMPLES_TABLET_GROUP_PATH = {QStringLiteral("Beispiele vom Velmora"),
                                                               QStringLiteral("Messematerial")};
inline const std::vector<QString> SAMPLES_BOARDWORK_GROUP_PATH = {QStringLiteral("Beispiele vom Velmora")};
inline const std::vector<QString> TEMPLATES_FIRST_GROUP_PATH = {QStringLiteral("Vorlagen vom Velmora")};
inline const std::vector<QString> TEMPLATES_SECOND_GROUP_PATH = {QStringLiteral("Vorlagen vom Velmora")};

// The help page about connection problems that the marketplace's failure messages link to. A neutral
// placeholder like the start screen's addresses: a deployment puts its own site here.
inline const QString CONNECTION_ISSUE_FAQ_URL = QStringLiteral("https://example.invalid/de/hilfe/faq#verbindungsprobleme");

inline constexpr const char* MARKETPLACE_HANDLES_INTERACTIVE_ZADOZUDEVS_FEATURE =
    "MARKETPLACE_HANDLES_INTERACTIVE_ZADOZUDEVS_FEATURE";

// The output target a marketplace target name stands for; Undefined for any other name.
JXV_BAZARO_EXPORT worksheet::model::OutputTarget outputTargetByName(const QString& name);

namespace ui {

// The samples category of an output target; empty for Undefined and unknown values.
JXV_BAZARO_EXPORT std::vector<QString> samplesGroupPath(worksheet::model::OutputTarget target);
// The templates category of an output target; empty for Tablet, Undefined and unknown values.
JXV_BAZARO_EXPORT std::vector<QString> templatesGroupPath(worksheet::model::OutputTarget target);

} // namespace ui

} // namespace JXV::marketplace
