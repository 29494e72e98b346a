// The stores the server's tests run on: each test case is run once on SQLite and once on PostgreSQL.
// SQLite is a file in a fresh folder; PostgreSQL is a fresh database on the cluster that
// BRISAVEL_TEST_POSTGRES names (a postgresql:// URL without a database, which scripts/with-postgres
// starts), dropped after the test. Without that cluster the PostgreSQL cases skip; the default run
// leaves them out and `scripts/test --online` runs them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/TemporaryFolder.h"
#include "server/PostgresDatabase.h"

class TestDatabase {
public:
    explicit TestDatabase(const std::string& kind) : m_kind(kind) {
        if (kind == "SQLite") {
            if (m_folder.made()) m_location = m_folder.file("runs.db");
            return;
        }
        const char* cluster = std::getenv("BRISAVEL_TEST_POSTGRES");
        if (!cluster || !*cluster) return;
        static std::atomic<int> made{0};
        m_name = "brisavel_test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
        m_cluster = cluster;
        std::string error;
        auto admin = online::PostgresDatabase::open(m_cluster + "/postgres", &error);
        if (admin && admin->execute("CREATE DATABASE " + m_name)) m_location = m_cluster + "/" + m_name;
    }
    ~TestDatabase() {
        if (m_name.empty()) return;
        std::string error;
        if (auto admin = online::PostgresDatabase::open(m_cluster + "/postgres", &error))
            admin->execute("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Skips a PostgreSQL case when there is no cluster to run it on.
    bool available() const { return m_kind == "SQLite" || std::getenv("BRISAVEL_TEST_POSTGRES"); }
    // What RunStore::open takes; empty when the database could not be made.
    const std::string& location() const { return m_location; }
    const TemporaryFolder& folder() const { return m_folder; }

private:
    std::string m_kind;
    TemporaryFolder m_folder{"brisavel-server"};
    std::string m_cluster;
    std::string m_name;
    std::string m_location;
};

// The stores, as a test suite's parameter.
inline auto testDatabaseKinds() {
    return ::testing::Values(std::string("SQLite"), std::string("PostgreSQL"));
}
inline std::string testDatabaseName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}
