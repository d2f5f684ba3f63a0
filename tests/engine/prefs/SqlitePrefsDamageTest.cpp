/*
 * Checks what SqlitePrefsStore does when its file is damaged, cannot be created or written, or is
 * not a plain file. Tables of cases drive the parameterised tests: a case's function prepares the
 * path, then one shared test body opens the store and compares the result with bytes or file types
 * recorded beforehand. Error lines collect in the fixture's `errors`, whose size shows that a
 * problem is reported once and not repeated. A damaged file must be moved aside unchanged and
 * replaced by an empty store; where that cannot be done, the store must work from memory. Stores
 * are closed before their files are reopened, so later values come from disk.
 */
#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that does not exist gives an empty string and no error. The tests rely on this: a case
// without a WAL compares empty with empty, before and after the move.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the bytes are there for whatever opens the path next.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Reads a file whose permissions the test took away, leaving them as they were.
std::string ReadEvenIfUnreadable(const fs::path& path) {
  // The mode is part of the test case, so it is put back after the read; otherwise the store would
  // meet a readable file.
  const fs::perms before = fs::status(path).permissions();
  fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
  std::string bytes = ReadBytes(path);
  fs::permissions(path, before);
  return bytes;
}

// Compares file contents without printing megabytes of binary on failure.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "contents differ: " << actual.size() << " bytes, expected " << expected.size();
}

// A failed ASSERT returns from this helper alone. The test that called it goes on unless it checks
// HasFatalFailure() itself.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  // The text is copied before sqlite3_free releases it, and the connection is closed before the
  // last ASSERT, so failed SQL does not leave the database open.
  std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(code, SQLITE_OK) << message;
}

// A real store of several pages, closed so that everything is in the main file.
void MakeRealStore(const fs::path& file) {
  auto store = SqlitePrefsStore::Open(file, {});
  // The values alone come to 400 * 200 = 80000 bytes, above the 16 * 4096 = 65536 checked below.
  // That size guarantees that the cases that cut the file or overwrite a page hit real content.
  for (int i = 0; i < 400; ++i) {
    store->SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
  }
  store->Save();
  store.reset();
  // SQLite folds the WAL into the main file and deletes it when the last connection closes, so a
  // WAL still here would mean that some of the data is missing from the file.
  ASSERT_FALSE(fs::exists(file.string() + "-wal"));
  ASSERT_GT(fs::file_size(file), 16u * 4096u);
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  // Garbage side files that must be moved along unchanged. A WAL is always compared; the
  // shared-memory index that SQLite itself rebuilds is compared only here.
  bool hasSideFiles = false;
  bool needsNonRoot = false;

  // GoogleTest finds this by argument-dependent lookup and prints the case name; without it, a
  // failure would show the raw bytes of the struct.
  friend void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }
};

// The state a crash leaves: the last Saves are only in the WAL beside the file.
void MakeStoreWithWal(const fs::path& file) {
  MakeRealStore(file);
  auto store = SqlitePrefsStore::Open(file, {});
  for (int i = 0; i < 50; ++i) store->SetInt("late" + std::to_string(i), i);
  store->Save();
  const std::string wal = file.string() + "-wal";
  // Both files are copied while the store is still open, because closing it would merge the WAL
  // and remove it. After the close, the copies are renamed over the originals, which brings back
  // the state from before the merge.
  fs::copy_file(file, file.string() + ".snapshot");
  fs::copy_file(wal, wal + ".snapshot");
  store.reset();
  fs::rename(file.string() + ".snapshot", file);
  fs::rename(wal + ".snapshot", wal);
  // The index can be rebuilt from the WAL, so the case leaves it out and keeps just the two files
  // that hold data.
  fs::remove(file.string() + "-shm");
}

// Each function gets a path in an empty folder and must leave a file there that the store has to
// treat as damaged. The names become parts of test names, so they must be unique and made of
// letters, digits or underscores.
const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const fs::path& file) {
       std::string bytes;
       for (int i = 0; i < 300; ++i) bytes += "this is not a database\n";
       WriteBytes(file, bytes);
     }},
    {"GarbageWithWalAndShm",
     [](const fs::path& file) {
       // Neither side file belongs to a real database. They carry different texts so that the test
       // can tell whether each one went along under its own suffix.
       WriteBytes(file, std::string(4096, '\x5a'));
       WriteBytes(file.string() + "-wal", "stale write-ahead log");
       WriteBytes(file.string() + "-shm", "stale shared memory");
     },
     true},
    {"TruncatedDatabase",
     [](const fs::path& file) {
       MakeRealStore(file);
       // The extra 123 bytes make the cut fall inside a page. A file of 81920 bytes, for example,
       // shrinks to 40960 + 123 = 41083, which is no multiple of 4096.
       fs::resize_file(file, fs::file_size(file) / 2 + 123);
     }},
    {"TruncatedDatabaseWithWal",
     [](const fs::path& file) {
       MakeStoreWithWal(file);
       // An empty WAL would turn this into the plain truncation case, so the set-up proves that
       // there are saved changes beside the file before cutting it.
       ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
       fs::resize_file(file, fs::file_size(file) / 2 + 123);
     }},
    {"CorruptPage",
     [](const fs::path& file) {
       MakeRealStore(file);
       std::string bytes = ReadBytes(file);
       // Overwrites bytes 12288 to 16383 and leaves the start of the file alone, so the header
       // still looks like a proper database and the damage lies deeper. MakeRealStore has checked
       // that the file is longer than this range.
       for (std::size_t i = 3 * 4096; i < 4 * 4096; ++i) bytes[i] = '\xa5';
       WriteBytes(file, bytes);
     }},
    {"ForeignTables",
     [](const fs::path& file) {
       // This is a sound SQLite database with nothing wrong in its pages; only its tables show
       // that it is not a settings store.
       RunSql(file,
              "CREATE TABLE scores (name TEXT, points INTEGER); "
              "INSERT INTO scores VALUES ('Ada', 12);");
     }},
    {"PrefsTableOfAnotherLayout",
     [](const fs::path& file) {
       // The table has the expected name but two columns, where the store's own takes three
       // values, as the insert in the next case shows. A check of the table name alone would
       // accept it.
       RunSql(file,
              "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT); "
              "INSERT INTO prefs VALUES ('Coins', '12');");
     }},
    {"ValueOfTheWrongType",
     [](const fs::path& file) {
       MakeRealStore(file);
       // The row says 'int' but holds the text 'lots'. The 400 good rows around it do not save the
       // file: the test still expects it to be moved aside whole.
       RunSql(file, "INSERT INTO prefs VALUES ('Coins', 'int', 'lots');");
     }},
    {"Unreadable",
     [](const fs::path& file) {
       MakeRealStore(file);
       fs::permissions(file, fs::perms::none);
     },
     false, true},
};

class SqlitePrefsDamage : public ::testing::TestWithParam<DamageCase> {
 protected:
  // Every store opened through this adds to the same `errors`, so a count taken after a second
  // Open also covers the first one.
  std::unique_ptr<SqlitePrefsStore> Open() {
    return SqlitePrefsStore::Open(file,
                                  [this](const std::string& line) { errors.push_back(line); });
  }

  test::TempDir dir;
  // Initialised from `dir`, so it has to stay declared after it.
  fs::path file = dir.path / "settings.db";
  std::vector<std::string> errors;
};

TEST_P(SqlitePrefsDamage, FileIsMovedAsideAndStoreStartsEmpty) {
  const DamageCase& damage = GetParam();
  // Root reads every file whatever its mode, so the unreadable case cannot be made as root.
  if (damage.needsNonRoot && geteuid() == 0) GTEST_SKIP() << "root can read any file";
  damage.make(file);
  // An ASSERT that fails inside make() ends only that function, so without this check the test
  // would go on with a half-prepared file.
  if (HasFatalFailure()) return;
  // The bytes have to be taken now, because opening the store renames the files and puts a new one
  // in their place.
  const std::string original = ReadEvenIfUnreadable(file);
  const std::string originalWal = ReadBytes(file.string() + "-wal");
  const std::string originalShm = ReadBytes(file.string() + "-shm");

  auto store = Open();
  ASSERT_EQ(errors.size(), 1u);
  std::smatch match;
  // The pattern has to match the whole line, and `[^\n]+` keeps the reason to a single line. The
  // captured group is the new file name, which leads to the moved copy below.
  ASSERT_TRUE(std::regex_match(
      errors[0], match,
      std::regex(
          R"(Settings store damaged, moved aside to (settings\.db\.damaged-\d{8}-\d{6}): [^\n]+)")))
      << errors[0];
  const fs::path moved = dir.path / match[1].str();
  // The Unreadable case is moved with its mode of none, so the owner gets access back before the
  // contents can be compared.
  fs::permissions(moved, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(SameBytes(ReadBytes(moved), original));
  EXPECT_TRUE(SameBytes(ReadBytes(moved.string() + "-wal"), originalWal));
  if (damage.hasSideFiles) {
    EXPECT_TRUE(SameBytes(ReadBytes(moved.string() + "-shm"), originalShm));
  }

  EXPECT_FALSE(store->InMemory());
  EXPECT_TRUE(store->Entries().empty());
  store->SetInt("Coins", 5);
  store->Save();
  // Closing first makes the next Open read from disk. It finds 5 and logs nothing, which shows
  // that the replacement is a working store and is not taken for damage in turn.
  store.reset();
  store = Open();
  EXPECT_EQ(store->GetInt("Coins"), 5);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(SameBytes(ReadBytes(moved), original)) << "the damaged file must be kept as it was";
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefsDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SqlitePrefsFallback : public ::testing::Test {
 protected:
  // An empty `now` is what tests pass when the time does not matter; a fixed clock makes the name
  // of a moved file predictable.
  std::unique_ptr<SqlitePrefsStore> Open(const fs::path& at, SqlitePrefsStore::Clock now = {}) {
    return SqlitePrefsStore::Open(
        at, [this](const std::string& line) { errors.push_back(line); }, std::move(now));
  }

  test::TempDir dir;
  std::vector<std::string> errors;
};

TEST_F(SqlitePrefsFallback, DamageTwiceInOneSecondAddsACounter) {
  std::tm local{};
  local.tm_year = 2024 - 1900;
  // Months count from 0, so 2 is March and the expected stamp is 20240305-060708. With tm_isdst at
  // -1, mktime works out daylight saving itself, which keeps the local time at 06:07:08 in
  // whatever zone the test runs.
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 6;
  local.tm_min = 7;
  local.tm_sec = 8;
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  const fs::path file = dir.path / "settings.db";

  WriteBytes(file, "first damaged file");
  // The returned store is a temporary that closes at the end of the statement, so no connection is
  // open when the next line overwrites the file.
  Open(file, [&] { return when; });
  WriteBytes(file, "second damaged file");
  Open(file, [&] { return when; });

  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(ReadBytes(dir.path / "settings.db.damaged-20240305-060708"), "first damaged file");
  EXPECT_EQ(ReadBytes(dir.path / "settings.db.damaged-20240305-060708-1"), "second damaged file");
  // The colon after the name matters: it proves that the message gives the name with the counter
  // and not just the shared stamp.
  EXPECT_NE(errors[1].find("settings.db.damaged-20240305-060708-1:"), std::string::npos)
      << errors[1];
}

TEST_F(SqlitePrefsFallback, UncreatableFileKeepsSettingsInMemory) {
  // A regular file where the folder should be: the store file cannot exist.
  WriteBytes(dir.path / "notafolder", "x");
  auto store = Open(dir.path / "notafolder" / "settings.db");
  ASSERT_EQ(errors.size(), 1u);
  // Called with position 0, rfind can match only at the start, so a result of 0 means that the
  // line begins with this text.
  EXPECT_EQ(errors[0].rfind("Settings store cannot be opened at ", 0), 0u) << errors[0];
  EXPECT_TRUE(store->InMemory());
  store->SetInt("Coins", 3);
  store->SetFloat("MusicVolume", 0.75f);
  store->Save();
  EXPECT_EQ(store->GetInt("Coins"), 3);
  EXPECT_EQ(store->GetFloat("MusicVolume"), 0.75f);
  // Save on an in-memory store must not add a second line, since the problem was already reported
  // by Open.
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SqlitePrefsFallback, DamagedFileInReadOnlyFolderIsLeftInPlace) {
  if (geteuid() == 0) GTEST_SKIP() << "root can write into any folder";
  const fs::path file = dir.path / "settings.db";
  WriteBytes(file, "damaged settings");
  // Renaming a file needs write permission on its folder, not on the file, so removing the
  // folder's write bit is enough to block the move.
  fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
  auto store = Open(file);
  // Access is restored before the first check, so a failing ASSERT cannot leave the folder locked.
  // The store decided to use memory during Open and has to stay with that.
  fs::permissions(dir.path, fs::perms::owner_all);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Settings store damaged and could not be moved aside", 0), 0u)
      << errors[0];
  EXPECT_TRUE(store->InMemory());
  EXPECT_EQ(ReadBytes(file), "damaged settings");
  store->SetInt("Coins", 3);
  store->Save();
  EXPECT_EQ(store->GetInt("Coins"), 3);
}

// Runs `body` as a user without root's power over permissions: as the user itself, or, under
// root, in a child process that has become "nobody" and owns the test folder.
void AsAnOrdinaryUser(const fs::path& folder, const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  // The child works on a copy of the memory, so nothing it changes in the fixture comes back. Only
  // the files and the exit status reach the parent.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The order matters: the folder and the groups can be changed only while the process is still
    // root, so setuid comes last. Were it first, the calls after it would be refused.
    const bool dropped = ::chown(folder.c_str(), kNobody, kNobody) == 0 &&
                         ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 &&
                         ::setuid(kNobody) == 0;
    if (!dropped) ::_exit(3);
    // A failed check marks only the child's copy of the test, so the outcome is passed on as the
    // exit code. `_exit` ends the child there, without returning into the test runner or running
    // the parent's exit handlers a second time.
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's checks failed";
}

// A folder that takes no write cannot hold changes, but a healthy store in it is still read.
TEST_F(SqlitePrefsFallback, ReadOnlyFolderReadsItsStoreAndKeepsChangesInMemory) {
  AsAnOrdinaryUser(dir.path, [&] {
    const fs::path file = dir.path / "settings.db";
    for (const bool withStore : {false, true}) {
      SCOPED_TRACE(withStore ? "healthy store in the folder" : "empty folder");
      // Both rounds share the vector, and the child cannot rely on a new fixture between them, so
      // it is emptied to keep the expected count at one for each round.
      errors.clear();
      // `healthy` closes at the end of this block, while the folder can still be written. Opening
      // it after the lock would test something else.
      if (withStore) {
        auto healthy = Open(file);
        healthy->SetInt("Coins", 7);
        healthy->SetFloat("MusicVolume", 0.25f);
        healthy->Save();
      }
      fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
      auto store = Open(file);
      fs::permissions(dir.path, fs::perms::owner_all);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].rfind(withStore ? "Settings store cannot be written at "
                                          : "Settings store cannot be opened at ",
                                0),
                0u)
          << errors[0];
      EXPECT_TRUE(store->InMemory());
      EXPECT_EQ(store->GetInt("Coins"), withStore ? 7 : 0);
      EXPECT_EQ(store->GetFloat("MusicVolume"), withStore ? 0.25f : 0.0f);
      store->SetInt("Coins", 8);
      store->Save();
      EXPECT_EQ(store->GetInt("Coins"), 8);
      store.reset();
      // A healthy store is not taken for a damaged one, and the changes never reached it.
      EXPECT_EQ(Open(file)->GetInt("Coins"), withStore ? 7 : 0);
      EXPECT_EQ(errors.size(), 1u);
    }
  });
}

// What the store finds where its file or a side file should be.
struct OddFileCase {
  const char* name;
  // Added to the store's path to choose which file is replaced: "-wal", for instance, puts the odd
  // file at settings.db-wal.
  const char* suffix;
  std::function<void(const fs::path& at, const fs::path& outside)> make;

  friend void PrintTo(const OddFileCase& odd, std::ostream* out) { *out << odd.name; }
};

void MakeFifo(const fs::path& at, const fs::path&) {
  ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
}

// A link to a store of its own elsewhere, which must not be read or written through it.
void MakeLinkToAStore(const fs::path& at, const fs::path& outside) {
  auto store = SqlitePrefsStore::Open(outside, {});
  // The value 99 gives a leak away: the test expects GetInt to return 0, so reading through the
  // link would show at once.
  store->SetInt("Coins", 99);
  store->Save();
  store.reset();
  fs::create_symlink(outside, at);
}

void MakeLinkToAFile(const fs::path& at, const fs::path& outside) {
  WriteBytes(outside, "somebody else's file");
  fs::create_symlink(outside, at);
}

const OddFileCase kOddFileCases[] = {
    {"FifoStore", "", MakeFifo},
    {"FifoWal", "-wal", MakeFifo},
    {"LinkedStore", "", MakeLinkToAStore},
    {"LinkedShm", "-shm", MakeLinkToAFile},
    {"FolderStore", "", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
};

class SqlitePrefsOddFile : public ::testing::TestWithParam<OddFileCase> {
 protected:
  test::TempDir dir;
  // Link targets live in a second folder, so the scan of `dir` for moved files does not see them.
  test::TempDir elsewhere;
  std::vector<std::string> errors;
};

TEST_P(SqlitePrefsOddFile, IsLeftAloneAndTheStoreKeepsToMemory) {
  const OddFileCase& odd = GetParam();
  const fs::path file = dir.path / "settings.db";
  const fs::path at = file.string() + odd.suffix;
  const fs::path outside = elsewhere.path / "target";
  odd.make(at, outside);
  if (HasFatalFailure()) return;
  // symlink_status looks at the link itself. With status, a link would be reported as the kind of
  // its target, and replacing it with a plain file would go unnoticed.
  const fs::file_type kind = fs::symlink_status(at).type();
  const std::string outsideBytes = ReadBytes(outside);

  // Opening a FIFO as a file would wait for a writer forever; this ends such a run.
  ::alarm(30);
  auto store =
      SqlitePrefsStore::Open(file, [this](const std::string& line) { errors.push_back(line); });
  ::alarm(0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Settings store cannot be used at ", 0), 0u) << errors[0];
  // The message must name the file that is at fault, so for FifoWal it has to mention
  // settings.db-wal and not just the store.
  EXPECT_NE(errors[0].find("settings.db" + std::string(odd.suffix) + " is a"), std::string::npos)
      << errors[0];
  EXPECT_TRUE(store->InMemory());
  EXPECT_EQ(store->GetInt("Coins"), 0);
  store->SetInt("Coins", 5);
  store->Save();
  EXPECT_EQ(store->GetInt("Coins"), 5);
  // The store is closed before the files are compared, so anything written or removed while
  // closing would be caught as well.
  store.reset();

  EXPECT_EQ(fs::symlink_status(at).type(), kind);
  EXPECT_TRUE(SameBytes(ReadBytes(outside), outsideBytes));
  for (const auto& entry : fs::directory_iterator(dir.path)) {
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  }
}

// Only the store's own files must not be links: a folder on the way may well be one.
TEST_F(SqlitePrefsOddFile, FolderReachedThroughALinkIsUsed) {
  const fs::path linked = elsewhere.path / "data";
  fs::create_directory_symlink(dir.path, linked);
  auto log = [this](const std::string& line) { errors.push_back(line); };
  auto store = SqlitePrefsStore::Open(linked / "settings.db", log);
  EXPECT_FALSE(store->InMemory());
  store->SetInt("Coins", 12);
  store->Save();
  store.reset();
  // Reading back through the real folder proves that the value was written to the file behind the
  // link and not to another one.
  EXPECT_EQ(SqlitePrefsStore::Open(dir.path / "settings.db", log)->GetInt("Coins"), 12);
  EXPECT_TRUE(errors.empty()) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefsOddFile, ::testing::ValuesIn(kOddFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
