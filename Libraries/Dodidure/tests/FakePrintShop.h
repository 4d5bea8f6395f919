#pragma once
// A loopback stand-in of the print shop: "/api.php" and "/devPrinteryServer/api.php" on 127.0.0.1 and a free
// port. Every form is recorded with its parts in the order they came (as cpp-httplib's multipart reader
// hands them over); a form whose first part is not
// "action" or whose last is not "jxvVersion" is answered 400. Otherwise the scenario the test set answers
// the action: a status, a body and a delay (cut short when the fake stops).

#include <Strata/tests/NetworkTestSupport.h>

#include <httplib.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace JXV::printery::test {

struct FormPart
{
    std::string name;
    std::string fileName;
    std::string content;
};

struct RecordedForm
{
    std::string path;
    std::string contentType;
    // The bytes of all part contents, counted even beyond the fake's keep limit.
    std::size_t bodySize = 0;
    std::vector<FormPart> parts;

    const FormPart* part(const std::string& name) const
    {
        for (const FormPart& candidate : parts)
            if (candidate.name == name)
                return &candidate;
        return nullptr;
    }
    std::string value(const std::string& name) const
    {
        const FormPart* found = part(name);
        return found ? found->content : std::string();
    }
    std::string action() const { return value("action"); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const FormPart& candidate : parts)
            result.push_back(candidate.name);
        return result;
    }
};

struct Answer
{
    int status = 200;
    std::string body;
    int delayMilliseconds = 0;
};

class FakePrintShop
{
public:
    using Scenario = std::function<Answer(const RecordedForm&)>;

    static constexpr int kLongestDelayMilliseconds = 20000;

    FakePrintShop()
        : m_server([this](httplib::Server& server) {
            server.new_task_queue = [] { return new httplib::ThreadPool(8); };
            const auto handler = [this](const httplib::Request& request, httplib::Response& response,
                                        const httplib::ContentReader& reader) { answer(request, response, reader); };
            server.Post("/api.php", handler);
            server.Post("/devPrinteryServer/api.php", handler);
        })
    {
    }
    FakePrintShop(const FakePrintShop&) = delete;
    FakePrintShop& operator=(const FakePrintShop&) = delete;
    ~FakePrintShop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_stopped.notify_all();
    }

    QString productionUrl() const { return m_server.url(QString()); }
    QString sandboxUrl() const { return m_server.url(QStringLiteral("/devPrinteryServer")); }

    // Every action answered by one function of the form.
    void setScenario(Scenario scenario)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_scenario = std::move(scenario);
    }
    // One action answered 200 with body, the others as before.
    void setReply(const std::string& action, const std::string& body) { setAnswer(action, Answer{200, body, 0}); }
    void setAnswer(const std::string& action, Answer answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[action] = std::move(answer);
    }
    // Part contents are kept up to this many bytes per form; the size is always counted.
    void keepAtMost(std::size_t bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_keep = bytes;
    }

    std::vector<RecordedForm> forms() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_forms;
    }
    std::vector<std::string> actions() const
    {
        std::vector<std::string> result;
        for (const RecordedForm& form : forms())
            result.push_back(form.action());
        return result;
    }

private:
    void answer(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader)
    {
        RecordedForm form;
        form.path = request.path;
        form.contentType = request.get_header_value("Content-Type");
        std::size_t keep;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            keep = m_keep;
        }
        // Parts in the order they came; contents kept up to the keep limit, sizes always counted.
        reader(
            [&](const httplib::MultipartFormData& header) {
                form.parts.push_back({header.name, header.filename, {}});
                return true;
            },
            [&](const char* data, std::size_t length) {
                if (form.parts.empty())
                    return false;
                std::string& content = form.parts.back().content;
                if (form.bodySize < keep)
                    content.append(data, std::min(length, keep - form.bodySize));
                form.bodySize += length;
                return true;
            });
        const bool wellFormed = !form.parts.empty() && form.parts.front().name == "action" &&
                                form.parts.back().name == "jxvVersion";

        Answer answer{400, "bad form", 0};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_forms.push_back(form);
            if (wellFormed) {
                if (const auto found = m_answers.find(form.action()); found != m_answers.end())
                    answer = found->second;
                else if (m_scenario)
                    answer = m_scenario(form);
                else
                    answer = Answer{200, R"({"status":"success"})", 0};
            }
        }
        if (answer.delayMilliseconds > 0) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_stopped.wait_for(lock, std::chrono::milliseconds(std::min(answer.delayMilliseconds, kLongestDelayMilliseconds)),
                               [this] { return m_stopping; });
        }
        response.status = answer.status;
        response.set_content(answer.body, "application/json");
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::size_t m_keep = std::size_t(64) << 20;
    Scenario m_scenario;
    std::map<std::string, Answer> m_answers;
    std::vector<RecordedForm> m_forms;
    // Last: it serves from its construction on, and stops first.
    StrataTesting::LoopbackServer m_server;
};

} // namespace JXV::printery::test
