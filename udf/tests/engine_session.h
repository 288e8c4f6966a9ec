#pragma once

// A minimal client of the embedded engine over Firebird's own interfaces, for
// the tests that call the UDR module through SQL without Qt (so that the
// sanitizer build runs them too): a database created in a temporary folder,
// scripts and selects whose cells come back as raw bytes.

#include <firebird/Interface.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vermotest {

// One cell: its bytes (text and blobs as stored, numbers in decimal), or
// nothing for NULL.
using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;

// Points the engine at the build's Firebird root and a lock folder of ours;
// call before the first attachment.
void useEngineRoot(const std::string& root);

class EngineSession {
public:
    // Creates the database file and attaches to it (user SYSDBA, WIN1250).
    explicit EngineSession(const std::filesystem::path& file);
    // Attaches to an existing database.
    static EngineSession attach(const std::filesystem::path& file);
    ~EngineSession();
    EngineSession(EngineSession&& other) noexcept;
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // Runs an isql script: SET TERM, comments, COMMIT; each statement in a
    // transaction of its own.
    void runScript(const std::string& text);
    void execute(const std::string& sql);
    // Every row of a select.
    std::vector<Row> select(const std::string& sql);

private:
    struct Attached {};
    EngineSession(const std::filesystem::path& file, Attached);

    Firebird::IMaster* m_master;
    Firebird::IStatus* m_status;
    Firebird::IAttachment* m_attachment = nullptr;
};

// The statements of an isql script, SET TERM applied and comments dropped.
std::vector<std::string> splitScript(const std::string& text);

}  // namespace vermotest
