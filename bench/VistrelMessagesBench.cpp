// The message layer: the texts of a content-creation exception with 1,000 failed files beside a
// QStringList::join of the same parts in the same run, and a 200-row notification table painted
// beside a QTableView with the default delegates on the same model.

#include <Vistrel/impl/ErrorMessageHandler.h>
#include <Vistrel/NotificationTable.h>
#include <Vistrel/NotificationTableModel.h>

#include <Core/FileSystem/Path.h>
#include <Core/JsonUtils.h>
#include <Core/OffscreenPlatform.h>
#include <Trovia/IUserContentManager.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include "BenchSupport.h"

#include <memory>
#include <string>

namespace bench {
namespace {

using JXV::content::ContentCreationException;

// Times two pairs of benchmarks, each pair working on one shared input: both text benchmarks read
// the exception from creationException(), and both paint benchmarks show the model from
// notificationModel(). These inputs are function-local statics, built on first use and fetched
// ahead of the timed loops, so building them is not measured. main creates the QApplication first,
// since the model and the views need it, then runs the benchmarks and prints each pair's ratio.
constexpr int failedFiles = 1000;
constexpr int notificationRows = 200;

// The same text fills both string arguments, and the provider is an empty weak_ptr, so locking it
// gives null.
std::shared_ptr<JXV::FileSystem::IPath> pathOf(const QString& text)
{
    return std::make_shared<JXV::FileSystem::Path>(text, text, std::weak_ptr<const JXV::FileSystem::PathProvider>());
}

// Every fourth file a table error, the others load errors of three reasons.
const ContentCreationException& creationException()
{
    static const ContentCreationException exception = [] {
        ContentCreationException::Failures failures;
        for (int i = 0; i < failedFiles; ++i) {
            const std::string name = "/Users/teacher/Pictures/picture" + std::to_string(i) + ".png";
            std::shared_ptr<JXV::BaseException> error;
            if (i % 4 == 3) {
                error = std::make_shared<JXV::BaseException>("Unsupported picture");
            } else {
                JXV::FileLoadError reason;
                // With i % 4 == 3 handled above, remainders 0, 1 and 2 give reasons 2, 7 and 10:
                // file 4 gets 2, file 5 gets 7, file 6 gets 10. Over 1,000 files each reason
                // occurs 250 times.
                reason.reason = i % 4 == 0 ? 2 : i % 4 == 1 ? 7 : 10;
                error = std::make_shared<JXV::FileLoadException>(reason, name, "WFT_UNDEFINED");
            }
            // Set on both kinds of error, because JoinOfTheSameParts reads these three values back
            // for every file.
            error->setSourceLocation("/src/Trovia/impl/UserContentManager.cpp", "120", "addFiles");
            failures.emplace(pathOf(QString::fromStdString(name)), error);
        }
        return ContentCreationException("Creation of one or more content-objects failed", std::move(failures));
    }();
    return exception;
}

void ContentCreationTexts(benchmark::State& state)
{
    const auto& exception = creationException();
    for (auto _ : state) {
        const QString info = JXV::ErrorMessageHandler::getUserInfo(exception);
        const QString message = JXV::ErrorMessageHandler::getErrorMessage(exception);
        // Both sizes go into the sum so that the compiler can drop neither text.
        benchmark::DoNotOptimize(info.size() + message.size());
    }
}
BENCHMARK(ContentCreationTexts)->Apply(measure);

// The same parts per file (its path's text, its file name, the reason and the site), joined once.
void JoinOfTheSameParts(benchmark::State& state)
{
    const auto& exception = creationException();
    for (auto _ : state) {
        QStringList infoParts;
        QStringList messageParts;
        // Each file adds two info parts and six message parts, so 1,000 files give lists of 2,000
        // and 6,000. The lists are refilled in each iteration, which makes their allocations part
        // of the measured cost.
        for (const auto& [path, error] : exception.failures()) {
            infoParts << path->toString().toHtmlEscaped() << QStringLiteral("The file could not be found.");
            messageParts << QString::fromUtf8(error->what()) << QString::fromStdString(error->sourceFile())
                         << QString::fromStdString(error->sourceLine()) << QString::fromStdString(error->functionName())
                         << path->toString() << QStringLiteral("The file could not be found.");
        }
        const QString info = infoParts.join(QStringLiteral("<br>"));
        const QString message = messageParts.join(QStringLiteral("\n"));
        benchmark::DoNotOptimize(info.size() + message.size());
    }
}
BENCHMARK(JoinOfTheSameParts)->Apply(measure);

JXV::uibase::NotificationTableModel& notificationModel()
{
    // Held by pointer, so no static destructor runs on the model after main has destroyed the
    // QApplication. The first call must come after the QApplication exists, because qApp is passed
    // in.
    static JXV::uibase::NotificationTableModel* model = [] {
        auto* made = new JXV::uibase::NotificationTableModel(qApp);
        for (int i = 0; i < notificationRows; ++i) {
            const auto id = static_cast<JXV::uibase::NotificationId>(i);
            // arg() replaces both %1 markers, so row 7 carries 7 in its text and in its link.
            const QString message = QStringLiteral("Notification %1 with <a href=\"https://example.invalid/%1\">a "
                                                   "link</a> and <b>bold</b> text")
                                        .arg(i);
            // Odd rows get an action, 100 of the 200, with the model as its QObject parent and
            // therefore its owner.
            QAction* action = i % 2 ? new QAction(QStringLiteral("Update now"), made) : nullptr;
            // The type cycles through 0, 1 and 2, and the last argument is false only for type 1.
            // Together with the action the pattern repeats every six rows: row 4 has type 1, no
            // action and false.
            made->addNotification(id, static_cast<JXV::uibase::NotificationTableModel::NotificationType>(i % 3),
                                  message, action, i % 3 != 1);
        }
        return made;
    }();
    return *model;
}

// Sized so every row is laid out and painted.
void paintAll(QTableView& view, benchmark::State& state)
{
    // Allows 40 pixels a row, 8,000 for 200 rows; rows that average more would run past the
    // viewport and go unpainted.
    view.resize(800, 40 * notificationRows);
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void NotificationTablePaint(benchmark::State& state)
{
    JXV::uibase::NotificationTable table(&notificationModel(), nullptr);
    paintAll(table, state);
}
BENCHMARK(NotificationTablePaint)->Apply(measure);

void DefaultTableViewPaint(benchmark::State& state)
{
    QTableView view;
    view.setModel(&notificationModel());
    // Both headers take their section sizes from the cells' contents instead of fixed defaults.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    paintAll(view, state);
}
BENCHMARK(DefaultTableViewPaint)->Apply(measure);

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    // Must precede the QApplication, whose constructor chooses the platform plugin.
    JXV::useOffscreenPlatformUnlessSet();
    QApplication application(argc, argv);
    return bench::runOnWarmHeap(
        argc, argv,
        [] {
            std::printf("Texts of a content-creation exception with %d failed files beside a join of the same "
                        "parts; a %d-row notification table painted beside a QTableView with default delegates\n",
                        bench::failedFiles, bench::notificationRows);
        },
        [](const bench::RatioReporter& reporter) {
            // The strings must match the function names given to BENCHMARK, so renaming a
            // benchmark means changing its entry here. The targets are only printed as text.
            reporter.printMedianRatios("Median CPU time ratios (targets: texts within 5x, table within 4x):",
                                       {{"ContentCreationTexts", "JoinOfTheSameParts"},
                                        {"NotificationTablePaint", "DefaultTableViewPaint"}});
        });
}
