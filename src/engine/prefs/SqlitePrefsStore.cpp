#include "engine/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/prefs/DataDir.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Marks the file as ours, so a database of another program is not taken for an empty store.
constexpr int kApplicationId = 0x42525351;
constexpr int kSchemaVersion = 1;
// Floats are stored as their 32 bits: a REAL would turn NaN into NULL and is wider than needed.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
    "value ANY NOT NULL) STRICT, WITHOUT ROWID";

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
  int code;
};

// The file is there but is not a settings store we can read: it is moved aside.
class DamagedStore : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

std::string ErrorText(sqlite3* handle, int code) {
  std::string text = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
  int systemError = handle != nullptr ? sqlite3_system_errno(handle) : 0;
  if (systemError != 0) text += " (" + std::generic_category().message(systemError) + ")";
  return OneLine(text);
}

void Check(sqlite3* handle, int code) {
  if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) {
    throw SqliteError(code, ErrorText(handle, code));
  }
}

// Codes that mean the file itself cannot be read as a database. A full disk, a read-only
// folder or a failing write (SQLITE_FULL, SQLITE_IOERR, SQLITE_READONLY, SQLITE_CANTOPEN) say
// nothing about the data: such a store is kept, never moved aside.
bool IsDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return true;
    default:
      return false;
  }
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Why no new file can be made beside `file`, as errno's text; empty when its folder takes one.
std::string FolderWriteError(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return {};
  return std::generic_category().message(errno);
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  return fs::path(path).concat(suffix);
}

std::string Timestamp(std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[32];
  std::size_t length = std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return std::string(buffer, length);
}

// Moves the file and its WAL side files to "<name>.damaged-<stamp>[-n]" beside it and returns
// the new file name. The side files go too: left behind, SQLite would replay a stale WAL
// into the fresh store.
std::string MoveAside(const fs::path& file, std::chrono::system_clock::time_point when) {
  const std::string base = file.filename().string() + ".damaged-" + Timestamp(when);
  fs::path target;
  for (int n = 0;; ++n) {
    target = file.parent_path() / (n == 0 ? base : base + "-" + std::to_string(n));
    if (!Exists(target) && !Exists(WithSuffix(target, "-wal")) &&
        !Exists(WithSuffix(target, "-shm"))) {
      break;
    }
  }
  fs::rename(file, target);
  for (const char* suffix : {"-wal", "-shm"}) {
    if (Exists(WithSuffix(file, suffix))) {
      fs::rename(WithSuffix(file, suffix), WithSuffix(target, suffix));
    }
  }
  return target.filename().string();
}

// Looked at before SQLite opens the file: SQLite would rebuild the -shm beside a file that is
// not a database at all, and the user's side files are to be kept as they were.
// Links are not followed and a FIFO that took the file's place does not block the start.
void CheckHeader(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    // A file we may not read can never be used; aside, it is kept and the game can go on.
    if (error == EACCES || error == EPERM) {
      throw DamagedStore("cannot be read (" + std::generic_category().message(error) + ")");
    }
    throw std::runtime_error(std::generic_category().message(error));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw std::runtime_error("it is not a regular file");
  }
  char header[sizeof kMagic] = {};
  const ssize_t got = ::read(fd, header, sizeof header);
  const int readError = errno;
  ::close(fd);
  if (got < 0) throw std::runtime_error(std::generic_category().message(readError));
  // An empty file is a database with nothing in it yet.
  if (got == 0) return;
  if (got != static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    throw DamagedStore("not a database (unknown header)");
  }
}

}  // namespace

class SqlitePrefsStore::Database {
 public:
  class Statement {
   public:
    Statement() = default;
    Statement(sqlite3* handle, const char* sql) : handle(handle) {
      Check(handle, sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(Statement&& other) noexcept
        : handle(other.handle), stmt(std::exchange(other.stmt, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
      std::swap(handle, other.handle);
      std::swap(stmt, other.stmt);
      return *this;
    }

    // The text must outlive the next Step.
    void Bind(int index, const std::string& text) {
      Check(handle, sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                                      SQLITE_STATIC));
    }
    void Bind(int index, std::int64_t number) {
      Check(handle, sqlite3_bind_int64(stmt, index, number));
    }
    // True while there is a row to read; resets the statement when done.
    bool Step() {
      int code = sqlite3_step(stmt);
      if (code == SQLITE_ROW) return true;
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      Check(handle, code);
      return false;
    }
    void Run() {
      while (Step()) {
      }
    }
    int Type(int column) const { return sqlite3_column_type(stmt, column); }
    std::int64_t Integer(int column) const { return sqlite3_column_int64(stmt, column); }
    std::string Text(int column) const {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      return text == nullptr ? std::string()
                             : std::string(text, sqlite3_column_bytes(stmt, column));
    }

   private:
    sqlite3* handle = nullptr;
    sqlite3_stmt* stmt = nullptr;
  };

  // `exclusive` keeps the WAL index on the heap instead of in the -shm file, which a full disk
  // may not let SQLite build; no other connection can then use the file until this one closes.
  Database(const fs::path& file, bool exclusive) {
    // Not SQLITE_OPEN_NOFOLLOW: it also refuses a link anywhere on the way, such as a home
    // folder reached through one. The files themselves were looked at before.
    int code =
        sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
      std::string text = ErrorText(handle, code);
      // SQLite's last system error is that of its read-only retry (ENOENT); a new file that
      // cannot be made fails for want of a writable folder, so that is the cause to name.
      if ((code & 0xff) == SQLITE_CANTOPEN && !Exists(file)) {
        if (std::string cause = FolderWriteError(file); !cause.empty())
          text = std::string(sqlite3_errstr(code)) + " (" + cause + ")";
      }
      SqliteError error(code, text);
      sqlite3_close_v2(handle);
      throw error;
    }
    sqlite3_extended_result_codes(handle, 1);
    // Until the file is known to be ours, closing must not checkpoint the WAL into it: a
    // damaged file and its WAL are kept for the user exactly as they were.
    KeepWalOnClose(true);
    // A second copy of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(handle, 2000);
    if (exclusive) {
      code = sqlite3_exec(handle, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
      if (code != SQLITE_OK) {
        SqliteError error(code, ErrorText(handle, code));
        sqlite3_close_v2(handle);
        throw error;
      }
    }
  }
  // Opens `uri` (a file: URI) read-only, for a store in a folder that takes no write.
  struct ReadOnly {};
  Database(const std::string& uri, ReadOnly) {
    int code =
        sqlite3_open_v2(uri.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code != SQLITE_OK) {
      SqliteError error(code, ErrorText(handle, code));
      sqlite3_close_v2(handle);
      throw error;
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, 2000);
  }
  ~Database() {
    // Statements first: closing with live statements would leave the handle open.
    for (Statement* statement : {&begin, &commit, &rollback, &upsert, &remove, &clear}) {
      *statement = Statement();
    }
    sqlite3_close_v2(handle);
  }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void KeepWalOnClose(bool keep) {
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
  }
  Statement Prepare(const char* sql) { return Statement(handle, sql); }
  // Only for constant text: everything that comes from outside is bound.
  void Exec(const char* sql) {
    Check(handle, sqlite3_exec(handle, sql, nullptr, nullptr, nullptr));
  }
  std::int64_t QueryInteger(const char* sql) {
    Statement query = Prepare(sql);
    std::int64_t result = query.Step() ? query.Integer(0) : 0;
    query.Run();
    return result;
  }
  bool InTransaction() const { return sqlite3_get_autocommit(handle) == 0; }
  // Ends a failed transaction; it is gone either way.
  void RollBack() {
    if (!InTransaction()) return;
    if (!ready) {
      sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
      return;
    }
    try {
      rollback.Run();
    } catch (const SqliteError&) {
    }
  }

  // Everything below only reads: what fails here with SQLITE_CORRUPT or SQLITE_NOTADB, or
  // does not hold what we wrote, is a damaged file.
  PrefsValues ReadStore() {
    CheckIntegrity();
    fresh = IsEmptyDatabase();
    PrefsValues values;
    if (!fresh) {
      CheckSchema();
      values = LoadValues();
    }
    return values;
  }

  // Switches to WAL, creates the table on a fresh file and prepares the statements of Save.
  // These are the first writes; when they fail (a full disk) the file is as it was and SetUp
  // can be tried again.
  void SetUp() {
    KeepWalOnClose(false);
    Statement mode = Prepare("PRAGMA journal_mode=WAL");
    std::string journal = mode.Step() ? mode.Text(0) : std::string();
    mode.Run();
    if (journal != "wal") throw SqliteError(SQLITE_ERROR, "cannot use WAL (" + journal + ")");
    // In WAL mode NORMAL survives a killed process; only power loss can undo the last commits.
    Exec("PRAGMA synchronous=NORMAL");
    if (fresh) {
      try {
        Exec("BEGIN IMMEDIATE");
        Exec(kCreateTable);
        Exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
        Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        Exec("COMMIT");
      } catch (const SqliteError&) {
        RollBack();
        throw;
      }
      fresh = false;
    }
    begin = Prepare("BEGIN IMMEDIATE");
    commit = Prepare("COMMIT");
    rollback = Prepare("ROLLBACK");
    upsert = Prepare(
        "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    remove = Prepare("DELETE FROM prefs WHERE key = ?1");
    clear = Prepare("DELETE FROM prefs");
    ready = true;
  }

  Statement begin, commit, rollback, upsert, remove, clear;
  // The file had no table yet when it was read.
  bool fresh = false;
  // SetUp has succeeded: the statements of Save are there.
  bool ready = false;

 private:
  void CheckIntegrity() {
    Statement check = Prepare("PRAGMA integrity_check(1)");
    std::string result = check.Step() ? check.Text(0) : std::string();
    check.Run();
    if (result != "ok") throw DamagedStore("integrity check failed: " + OneLine(result));
  }

  bool IsEmptyDatabase() {
    return QueryInteger("SELECT count(*) FROM sqlite_schema") == 0 &&
           QueryInteger("PRAGMA application_id") == 0 && QueryInteger("PRAGMA user_version") == 0;
  }

  void CheckSchema() {
    Statement objects = Prepare("SELECT type, name, sql FROM sqlite_schema");
    int count = 0;
    bool ours = false;
    while (objects.Step()) {
      ++count;
      ours = objects.Text(0) == "table" && objects.Text(1) == "prefs" &&
             objects.Text(2) == kCreateTable;
    }
    if (count != 1 || !ours || QueryInteger("PRAGMA application_id") != kApplicationId ||
        QueryInteger("PRAGMA user_version") != kSchemaVersion) {
      throw DamagedStore("not a settings store (unexpected schema)");
    }
  }

  PrefsValues LoadValues() {
    PrefsValues values;
    Statement rows = Prepare("SELECT key, kind, value FROM prefs");
    while (rows.Step()) {
      const std::string kind = rows.Text(1);
      const int type = rows.Type(2);
      const std::int64_t number = type == SQLITE_INTEGER ? rows.Integer(2) : 0;
      if (kind == "int" && type == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX) {
        values.Set(rows.Text(0), static_cast<int>(number));
      } else if (kind == "float" && type == SQLITE_INTEGER && number >= 0 && number <= UINT32_MAX) {
        values.Set(rows.Text(0), std::bit_cast<float>(static_cast<std::uint32_t>(number)));
      } else if (kind == "string" && type == SQLITE_TEXT) {
        values.Set(rows.Text(0), rows.Text(2));
      } else {
        rows.Run();
        throw DamagedStore("a stored value does not match its type");
      }
    }
    return values;
  }

  sqlite3* handle = nullptr;
};

namespace {

using DatabasePtr = std::unique_ptr<SqlitePrefsStore::Database>;

DatabasePtr ReadDatabase(const fs::path& file, PrefsValues& values, bool exclusive) {
  auto db = std::make_unique<SqlitePrefsStore::Database>(file, exclusive);
  values = db->ReadStore();
  return db;
}

// Opens the file and reads every value; nothing is written yet.
DatabasePtr OpenDatabase(const fs::path& file, PrefsValues& values) {
  const bool existed = Exists(file);
  if (existed) CheckHeader(file);
  try {
    return ReadDatabase(file, values, false);
  } catch (const SqliteError& error) {
    if (existed && IsDamage(error.code)) throw DamagedStore(error.what());
    if (!existed) throw;
    // A healthy store on a full disk cannot build its shared-memory index; a connection that
    // keeps the index on the heap can still read it.
    try {
      return ReadDatabase(file, values, true);
    } catch (const SqliteError& again) {
      if (IsDamage(again.code)) throw DamagedStore(again.what());
    }
    throw;
  }
}

// The path as a file: URI; every byte that could end the path or start a parameter is escaped.
std::string FileUri(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// Reads a store that cannot be opened for writing (its folder takes no write): read-only, and
// when no WAL holds newer commits, as an unchanging file, which needs no side file at all.
std::optional<PrefsValues> ReadOnlyValues(const fs::path& file) {
  if (!Exists(file)) return std::nullopt;
  std::vector<std::string> uris = {FileUri(file) + "?mode=ro"};
  if (!Exists(WithSuffix(file, "-wal"))) uris.push_back(FileUri(file) + "?mode=ro&immutable=1");
  for (const std::string& uri : uris) {
    try {
      CheckHeader(file);
      SqlitePrefsStore::Database db(uri, SqlitePrefsStore::Database::ReadOnly{});
      return db.ReadStore();
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

// Names the first of the store's files that is there but is not a regular file. SQLite would
// follow a link, and would block on a FIFO before the first frame.
std::optional<std::string> OddFile(const fs::path& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path path = WithSuffix(file, suffix);
    if (auto kind = NotARegularFile(path)) return path.filename().string() + " is " + *kind;
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::filesystem::path& file,
                                                         LogError logError, Clock now) {
  if (!logError) logError = [](const std::string&) {};
  if (!now) now = [] { return std::chrono::system_clock::now(); };
  const std::string inMemory = "; settings are kept for this run only";
  auto store = [&](std::unique_ptr<Database> db, PrefsValues values) {
    return std::unique_ptr<SqlitePrefsStore>(
        new SqlitePrefsStore(std::move(db), std::move(values), logError));
  };

  // Gives the store that read its values even when the disk takes no write yet.
  auto setUp = [&](DatabasePtr db, PrefsValues values) {
    std::string failure;
    try {
      db->SetUp();
    } catch (const SqliteError& error) {
      failure = error.what();
      logError("Settings not saved: " + failure +
               "; they are kept in memory and saved at the next chance");
    }
    auto opened = store(std::move(db), std::move(values));
    opened->saveFailing = !failure.empty();
    return opened;
  };

  if (auto odd = OddFile(file)) {
    logError("Settings store cannot be used at " + file.string() + ": " + *odd +
             ", not a file; it is left alone" + inMemory);
    return store(nullptr, {});
  }
  PrefsValues values;
  try {
    auto db = OpenDatabase(file, values);
    return setUp(std::move(db), std::move(values));
  } catch (const DamagedStore& damaged) {
    std::string movedTo;
    try {
      movedTo = MoveAside(file, now());
    } catch (const fs::filesystem_error& error) {
      logError("Settings store damaged and could not be moved aside (" + error.code().message() +
               "): " + damaged.what() + inMemory);
      return store(nullptr, {});
    }
    logError("Settings store damaged, moved aside to " + movedTo + ": " + damaged.what());
  } catch (const std::exception& error) {
    if (auto read = ReadOnlyValues(file)) {
      // SQLite's own reason names a side file it could not make; the folder is the cause.
      std::string why = error.what();
      if (std::string cause = FolderWriteError(file); !cause.empty())
        why = "its folder takes no new file (" + cause + ")";
      logError("Settings store cannot be written at " + file.string() + ": " + why +
               "; its settings are read, and changes are kept for this run only");
      return store(nullptr, std::move(*read));
    }
    logError("Settings store cannot be opened at " + file.string() + ": " + error.what() +
             inMemory);
    return store(nullptr, {});
  }

  try {
    auto db = OpenDatabase(file, values);
    return setUp(std::move(db), std::move(values));
  } catch (const std::exception& error) {
    logError("Settings store cannot be created at " + file.string() + ": " + error.what() +
             inMemory);
    return store(nullptr, {});
  }
}

SqlitePrefsStore::SqlitePrefsStore(std::unique_ptr<Database> db, PrefsValues values,
                                   LogError logError)
    : db(std::move(db)), values(std::move(values)), logError(std::move(logError)) {}

SqlitePrefsStore::~SqlitePrefsStore() = default;

int SqlitePrefsStore::GetInt(const std::string& key, int defaultValue) const {
  return values.GetInt(key, defaultValue);
}

float SqlitePrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  return values.GetFloat(key, defaultValue);
}

std::string SqlitePrefsStore::GetString(const std::string& key,
                                        const std::string& defaultValue) const {
  return values.GetString(key, defaultValue);
}

void SqlitePrefsStore::SetInt(const std::string& key, int value) {
  values.Set(key, value);
  MarkDirty(key);
}

void SqlitePrefsStore::SetFloat(const std::string& key, float value) {
  values.Set(key, value);
  MarkDirty(key);
}

void SqlitePrefsStore::SetString(const std::string& key, const std::string& value) {
  values.Set(key, value);
  MarkDirty(key);
}

bool SqlitePrefsStore::HasKey(const std::string& key) const {
  return values.Has(key);
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
  values.Erase(key);
  MarkDirty(key);
}

void SqlitePrefsStore::DeleteAll() {
  values.Clear();
  dirtyKeys.clear();
  clearPending = true;
}

void SqlitePrefsStore::MarkDirty(const std::string& key) {
  dirtyKeys.insert(key);
}

void SqlitePrefsStore::Save() {
  if (!db) {
    dirtyKeys.clear();
    clearPending = false;
    return;
  }
  if (dirtyKeys.empty() && !clearPending) return;
  try {
    if (!db->ready) db->SetUp();
    db->begin.Run();
    if (clearPending) db->clear.Run();
    for (const std::string& key : dirtyKeys) {
      const PrefsValues::Value* value = values.Find(key);
      if (value == nullptr) {
        db->remove.Bind(1, key);
        db->remove.Run();
        continue;
      }
      const std::string kind = PrefsValues::TypeName(*value);
      db->upsert.Bind(1, key);
      db->upsert.Bind(2, kind);
      if (const int* i = std::get_if<int>(value)) {
        db->upsert.Bind(3, std::int64_t{*i});
      } else if (const float* f = std::get_if<float>(value)) {
        db->upsert.Bind(3, std::int64_t{std::bit_cast<std::uint32_t>(*f)});
      } else {
        db->upsert.Bind(3, std::get<std::string>(*value));
      }
      db->upsert.Run();
    }
    db->commit.Run();
    dirtyKeys.clear();
    clearPending = false;
    saveFailing = false;
  } catch (const SqliteError& error) {
    // The writes stay pending: every later Save tries them all again.
    db->RollBack();
    if (!saveFailing) logError(std::string("Settings not saved: ") + error.what());
    saveFailing = true;
  }
}

std::vector<std::tuple<std::string, std::string, std::string>> SqlitePrefsStore::Entries() const {
  return values.Entries();
}

bool SqlitePrefsStore::InMemory() const {
  return db == nullptr;
}

}  // namespace engine
