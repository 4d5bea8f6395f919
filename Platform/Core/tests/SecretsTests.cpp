/*
 * Checks where value() finds a secret: in the environment first, then in a JSON file under the
 * configuration folder, and otherwise nowhere. The fixture points that folder at a temporary
 * directory, so each test starts without a secrets file and writes its own.
 */
#include <Core/LogCapture.h>
#include <Core/Secrets.h>
#include <Core/testing/ScopedEnvironment.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace JXV;
using namespace JXV::secrets;

namespace {

class SecretsTest : public ::testing::Test
{
protected:
    SecretsTest()
    {
        // Neither the developer's environment nor files leak into the tests.
        m_client.emplace(environmentName(SecretId::AuthServiceClientSecret), QByteArray());
        m_staging.emplace(environmentName(SecretId::AuthServiceStagingClientSecret), QByteArray());
        m_config.emplace("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path()));
    }

    // Replaces the whole file on each call, as WriteOnly truncates. A failed ASSERT leaves only
    // this helper, and the calling test runs on.
    void writeSecretsFile(const QByteArray& content)
    {
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("velmora")));
        QFile file(secretsFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content is flushed when file closes at the end of this function, before a test calls
        // value().
        file.write(content);
    }

    // Declared first, so it exists before the constructor uses its path and is destroyed after the
    // overrides below.
    QTemporaryDir m_folder;
    std::optional<ScopedEnvironment> m_client;
    std::optional<ScopedEnvironment> m_staging;
    std::optional<ScopedEnvironment> m_config;
};

} // namespace

TEST_F(SecretsTest, NoSecretIsBuiltIn)
{
    EXPECT_TRUE(secretsFilePath().startsWith(m_folder.path()));
    EXPECT_EQ(value(SecretId::AuthServiceClientSecret), QString());
    EXPECT_EQ(value(SecretId::AuthServiceStagingClientSecret), QString());
}

TEST_F(SecretsTest, EnvironmentWinsOverTheSecretsFile)
{
    writeSecretsFile(R"({"AuthServiceClientSecret": "from-file", "AuthServiceStagingClientSecret": "staging-file"})");
    EXPECT_EQ(value(SecretId::AuthServiceClientSecret), QStringLiteral("from-file"));
    EXPECT_EQ(value(SecretId::AuthServiceStagingClientSecret), QStringLiteral("staging-file"));

    // Set after both secrets were already read once, so the lookup has to notice the change; the
    // staging secret still comes from the file.
    ScopedEnvironment client(environmentName(SecretId::AuthServiceClientSecret), "from-env");
    EXPECT_EQ(value(SecretId::AuthServiceClientSecret), QStringLiteral("from-env"));
    EXPECT_EQ(value(SecretId::AuthServiceStagingClientSecret), QStringLiteral("staging-file"));
}

TEST_F(SecretsTest, UnusableSecretsFilesGiveNoSecretAndLogNoContent)
{
    const struct
    {
        const char* name;
        QByteArray content;
        // True where the file as a whole is refused; a readable object that merely lacks a usable
        // string under the key gives no warning.
        bool warns;
    } cases[] = {
        {"not JSON", "AuthServiceClientSecret=hunter2", true},
        {"not an object", R"(["hunter2"])", true},
        {"a number", R"({"AuthServiceClientSecret": 12})", false},
        {"another key", R"({"Other": "hunter2"})", false},
        {"too large", "{\"AuthServiceClientSecret\": \"hunter2\", \"pad\": \"" + QByteArray(70000, 'x') + "\"}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSecretsFile(c.content);
        // A fresh capture for each row keeps the warnings of earlier rows out of the count.
        LogCapture log;
        EXPECT_EQ(value(SecretId::AuthServiceClientSecret), QString());
        EXPECT_EQ(log.warnings().size(), c.warns ? 1u : 0u);
        for (const auto& entry : log.entries())
            EXPECT_EQ(entry.text.find("hunter2"), std::string::npos) << entry.text;
    }
}
