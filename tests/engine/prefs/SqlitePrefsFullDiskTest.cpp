/*
 * Checks that SqlitePrefsStore survives a disk without free space: it keeps its values, reports
 * failed Saves without repeating itself and writes pending changes once there is room. Each test
 * runs on two kinds of Disk, one a small tmpfs that is really filled, the other a SQLite VFS whose
 * writes fail on demand. The fixture creates the disk first and takes the store's path from it;
 * the test then switches between Fill and MakeRoom around its Open and Save calls. Stores must be
 * closed before the disk goes away, because their open files depend on it.
 */
#include <errno.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A disk for one test that can be filled up and given room again.
class Disk {
 public:
  // The fixture owns the disk through a pointer to this base, so the destructor has to be virtual
  // for the unmounting or unregistering to happen.
  virtual ~Disk() = default;
  virtual fs::path Folder() const = 0;
  virtual void Fill() = 0;
  virtual void MakeRoom() = 0;
};

// A real one: a small tmpfs, mounted in a mount namespace of this process alone. Only root
// can make one; elsewhere the tests with it skip.
class TmpfsDisk final : public Disk {
 public:
  // Empty when no tmpfs can be mounted here.
  static std::unique_ptr<TmpfsDisk> Make(std::string& why) {
    auto disk = std::unique_ptr<TmpfsDisk>(new TmpfsDisk);
    // This moves the whole process into the new namespace and is not undone when the disk is
    // destroyed. Without the privilege for it the call fails, and the reason becomes the skip
    // message.
    if (::unshare(CLONE_NEWNS) != 0) {
      why = std::string("no mount namespace: ") + std::strerror(errno);
      return nullptr;
    }
    // Mounts made from here on stay in this process's namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", disk->dir.path.c_str(), "tmpfs", 0, "size=512k,mode=0700") != 0) {
      why = std::string("no tmpfs: ") + std::strerror(errno);
      return nullptr;
    }
    // Set only once the tmpfs is in place, so a disk thrown away on an earlier return does not
    // unmount anything.
    disk->mounted = true;
    return disk;
  }
  ~TmpfsDisk() override {
    // This body runs before the member `dir` is destroyed, so the tmpfs is gone by the time the
    // folder is cleaned up. MNT_DETACH lets the unmount succeed even if something in it is still
    // in use.
    if (mounted) ::umount2(dir.path.c_str(), MNT_DETACH);
  }

  fs::path Folder() const override { return dir.path; }
  void Fill() override {
    // Writes until the stream reports a failure. The tmpfs holds 512k, at most 128 blocks of 4096
    // bytes, so the loop is short. The name must match the one in MakeRoom and the exception in
    // StrayFiles.
    std::ofstream filler(dir.path / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  void MakeRoom() override { fs::remove(dir.path / "filler"); }

 private:
  TmpfsDisk() = default;
  test::TempDir dir;
  bool mounted = false;
};

// A disk whose writes fail as a full one's do, for machines where no tmpfs can be mounted: a
// SQLite VFS, made the default for the test, that passes everything to the real one except
// that while full every write fails with SQLITE_FULL and the shared-memory index cannot grow.
class FullDiskVfs {
 public:
  FullDiskVfs() {
    real = sqlite3_vfs_find(nullptr);
    // Starts as a copy, so fields not set below, such as the longest path length, keep the values
    // of the real VFS.
    vfs = *real;
    // Version 2 includes xCurrentTimeInt64 but not the system-call methods of version 3, which are
    // not forwarded here and so must not be offered.
    vfs.iVersion = 2;
    // SQLite allocates this many bytes for each open file. Our File takes the front and the real
    // VFS's own file object the rest, so one block serves both.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.zName = "full-disk-test";
    vfs.pAppData = this;
    vfs.xOpen = Open;
    // Lambdas without captures convert to the C function pointers SQLite expects. Each passes
    // Real(v) and not v, because v carries our pAppData, which the real VFS would misread as its
    // own.
    vfs.xDelete = [](sqlite3_vfs* v, const char* name, int syncDir) {
      return Real(v)->xDelete(Real(v), name, syncDir);
    };
    vfs.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
      return Real(v)->xAccess(Real(v), name, flags, out);
    };
    vfs.xFullPathname = [](sqlite3_vfs* v, const char* name, int size, char* out) {
      return Real(v)->xFullPathname(Real(v), name, size, out);
    };
    vfs.xDlOpen = [](sqlite3_vfs* v, const char* name) { return Real(v)->xDlOpen(Real(v), name); };
    vfs.xDlError = [](sqlite3_vfs* v, int size, char* out) {
      Real(v)->xDlError(Real(v), size, out);
    };
    vfs.xDlSym = [](sqlite3_vfs* v, void* handle, const char* symbol) {
      return Real(v)->xDlSym(Real(v), handle, symbol);
    };
    vfs.xDlClose = [](sqlite3_vfs* v, void* handle) { Real(v)->xDlClose(Real(v), handle); };
    vfs.xRandomness = [](sqlite3_vfs* v, int size, char* out) {
      return Real(v)->xRandomness(Real(v), size, out);
    };
    vfs.xSleep = [](sqlite3_vfs* v, int micros) { return Real(v)->xSleep(Real(v), micros); };
    vfs.xCurrentTime = [](sqlite3_vfs* v, double* out) {
      return Real(v)->xCurrentTime(Real(v), out);
    };
    vfs.xGetLastError = [](sqlite3_vfs* v, int size, char* out) {
      return Real(v)->xGetLastError(Real(v), size, out);
    };
    vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
      return Real(v)->xCurrentTimeInt64(Real(v), out);
    };
    MakeMethods();
    // The 1 makes this the default, so the store uses it without being told: it opens its database
    // by path and names no VFS.
    sqlite3_vfs_register(&vfs, 1);
  }
  ~FullDiskVfs() {
    // Removing the default leaves the choice of a new one to SQLite, so the real VFS is registered
    // again explicitly to get its place back.
    sqlite3_vfs_unregister(&vfs);
    sqlite3_vfs_register(real, 1);
  }
  // SQLite and pAppData both keep the address of this object, so a copy would have callbacks that
  // lead to the original.
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  // Open files look this up through their owner at each write, so a change takes effect at once,
  // also for stores that are already open.
  bool full = false;

 private:
  struct File {
    // Must stay the first member: SQLite holds a pointer to this base, and Of() casts it back to
    // the whole File.
    sqlite3_file base;
    FullDiskVfs* owner;
    sqlite3_file* real;
  };

  static sqlite3_vfs* Real(sqlite3_vfs* v) { return static_cast<FullDiskVfs*>(v->pAppData)->real; }
  static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
  static sqlite3_file* RealOf(sqlite3_file* file) { return Of(file)->real; }
  static const sqlite3_io_methods* Methods(sqlite3_file* file) { return RealOf(file)->pMethods; }

  static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FullDiskVfs*>(v->pAppData);
    File* ours = Of(file);
    ours->owner = self;
    // The real file object starts right behind ours, in the space added through szOsFile. With
    // 8-byte pointers a File takes 24 bytes, so it begins at byte 24 of the block.
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    int code = self->real->xOpen(self->real, name, ours->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Copying the null
    // tells it that there is nothing to close.
    ours->base.pMethods = ours->real->pMethods != nullptr ? &self->methods : nullptr;
    return code;
  }

  void MakeMethods() {
    // Version 3 announces the shared-memory methods and xFetch as well, so SQLite may call them,
    // and the real file must provide them for the forwarding to work.
    methods.iVersion = 3;
    methods.xClose = [](sqlite3_file* f) { return Methods(f)->xClose(RealOf(f)); };
    methods.xRead = [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
      return Methods(f)->xRead(RealOf(f), out, amount, offset);
    };
    methods.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
      // Refused before the real file is touched, so no part of the data is written. Reads,
      // truncation and deletion go through, as they need no new space.
      if (Of(f)->owner->full) return SQLITE_FULL;
      return Methods(f)->xWrite(RealOf(f), data, amount, offset);
    };
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return Methods(f)->xTruncate(RealOf(f), size);
    };
    methods.xSync = [](sqlite3_file* f, int flags) { return Methods(f)->xSync(RealOf(f), flags); };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* out) {
      return Methods(f)->xFileSize(RealOf(f), out);
    };
    methods.xLock = [](sqlite3_file* f, int level) { return Methods(f)->xLock(RealOf(f), level); };
    methods.xUnlock = [](sqlite3_file* f, int level) {
      return Methods(f)->xUnlock(RealOf(f), level);
    };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Methods(f)->xCheckReservedLock(RealOf(f), out);
    };
    methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return Methods(f)->xFileControl(RealOf(f), op, arg);
    };
    methods.xSectorSize = [](sqlite3_file* f) { return Methods(f)->xSectorSize(RealOf(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Methods(f)->xDeviceCharacteristics(RealOf(f));
    };
    // A region of the index that is already on disk maps; a new one needs room.
    methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
      if (extend && Of(f)->owner->full) {
        // Asking with extend 0 maps a region that exists and otherwise succeeds with a null
        // pointer. If region 0 is there and region 1 is not, the first is returned as usual and
        // the second becomes an error.
        int code = Methods(f)->xShmMap(RealOf(f), region, size, 0, out);
        if (code != SQLITE_OK || *out != nullptr) return code;
        return SQLITE_IOERR_SHMSIZE;
      }
      return Methods(f)->xShmMap(RealOf(f), region, size, extend, out);
    };
    methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return Methods(f)->xShmLock(RealOf(f), offset, n, flags);
    };
    methods.xShmBarrier = [](sqlite3_file* f) { Methods(f)->xShmBarrier(RealOf(f)); };
    methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
      return Methods(f)->xShmUnmap(RealOf(f), deleteFlag);
    };
    methods.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
      return Methods(f)->xFetch(RealOf(f), offset, amount, out);
    };
    methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
      return Methods(f)->xUnfetch(RealOf(f), offset, page);
    };
  }

  // Belongs to SQLite, so it is used and registered again but not freed.
  sqlite3_vfs* real = nullptr;
  sqlite3_vfs vfs{};
  sqlite3_io_methods methods{};
};

class FaultDisk final : public Disk {
 public:
  fs::path Folder() const override { return dir.path; }
  void Fill() override { vfs.full = true; }
  void MakeRoom() override { vfs.full = false; }

 private:
  test::TempDir dir;
  // Files opened through it point back to it. That holds because the stores are local to the test
  // bodies and end before the fixture releases its disk.
  FullDiskVfs vfs;
};

struct DiskKind {
  const char* name;
  // Returns null with the reason in `why` when this machine cannot provide such a disk; the
  // fixture then skips the test.
  std::function<std::unique_ptr<Disk>(std::string& why)> make;

  friend void PrintTo(const DiskKind& kind, std::ostream* out) { *out << kind.name; }
};

const DiskKind kDisks[] = {
    {"Tmpfs", [](std::string& why) -> std::unique_ptr<Disk> { return TmpfsDisk::Make(why); }},
    {"FailingWrites",
     [](std::string&) -> std::unique_ptr<Disk> { return std::make_unique<FaultDisk>(); }},
};

class SqlitePrefsFullDisk : public ::testing::TestWithParam<DiskKind> {
 protected:
  void SetUp() override {
    std::string why;
    disk = GetParam().make(why);
    // Skipping in SetUp also keeps the test body from running, so the tests can use `disk` without
    // checking it for null.
    if (!disk) GTEST_SKIP() << why;
    file = disk->Folder() / "settings.db";
  }

  std::unique_ptr<SqlitePrefsStore> Open() {
    return SqlitePrefsStore::Open(file,
                                  [this](const std::string& line) { errors.push_back(line); });
  }

  // Nothing but the store and its side files: no copy moved aside.
  std::vector<std::string> StrayFiles() const {
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(disk->Folder())) {
      const std::string name = entry.path().filename().string();
      if (name != "settings.db" && name != "settings.db-wal" && name != "settings.db-shm" &&
          name != "filler") {
        stray.push_back(name);
      }
    }
    return stray;
  }

  std::unique_ptr<Disk> disk;
  fs::path file;
  std::vector<std::string> errors;
};

TEST_P(SqlitePrefsFullDisk, HealthyStoreKeepsItsBalanceThroughAFullDisk) {
  {
    auto store = Open();
    store->SetInt("Coins", 500);
    store->SetInt("FirstRun", 1);
    store->SetInt("SIX", 7);
    store->Save();
  }
  ASSERT_TRUE(errors.empty()) << errors[0];

  disk->Fill();
  // A launch on the full disk reads what is there and does not take it for damage.
  auto store = Open();
  EXPECT_TRUE(errors.empty()) << errors[0];
  // The text after << is evaluated only when the check fails, so taking element 0 is valid there:
  // the list then has at least one entry.
  EXPECT_TRUE(StrayFiles().empty()) << StrayFiles()[0];
  // A full disk is expected to pass, so the store has to stay tied to its file. Had it switched to
  // memory, the later Save could not reach the disk.
  EXPECT_FALSE(store->InMemory());
  EXPECT_EQ(store->GetInt("Coins"), 500);
  EXPECT_EQ(store->GetInt("FirstRun"), 1);

  // Saves fail and say so once; the values stay.
  store->SetInt("Coins", 650);
  store->Save();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Settings not saved: ", 0), 0u) << errors[0];
  // Two more failing Saves, one with a new change and one without, must leave the count at one
  // while both values stay pending.
  store->SetInt("SIX", 8);
  store->Save();
  store->Save();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(store->GetInt("Coins"), 650);

  // The next Save once there is room writes everything that was pending.
  disk->MakeRoom();
  store->Save();
  EXPECT_EQ(errors.size(), 1u);
  // Closed and opened again so that 650 and 8 are read from the file and not from the values held
  // in memory.
  store.reset();
  store = Open();
  EXPECT_EQ(store->GetInt("Coins"), 650);
  EXPECT_EQ(store->GetInt("SIX"), 8);
  EXPECT_EQ(store->GetInt("FirstRun"), 1);
  store.reset();

  // Filled again and ended without a Save that went through: the file still holds the balance.
  disk->Fill();
  store = Open();
  EXPECT_EQ(store->GetInt("Coins"), 650);
  store->SetInt("Coins", 700);
  store->Save();
  // Closed while the disk is still full, so the pending 700 cannot slip in at the last moment.
  // With MakeRoom first, closing might still write it, and the 650 expected below would prove
  // nothing.
  store.reset();
  disk->MakeRoom();
  store = Open();
  EXPECT_EQ(store->GetInt("Coins"), 650);
  EXPECT_EQ(store->GetInt("SIX"), 8);
  EXPECT_TRUE(StrayFiles().empty()) << StrayFiles()[0];
  // One line from each of the two stores whose Saves failed: the limit of one report holds for a
  // store object, not for the whole test.
  EXPECT_EQ(errors.size(), 2u);
}

TEST_P(SqlitePrefsFullDisk, FirstLaunchOnAFullDiskSavesOnceThereIsRoom) {
  // Filled before the first Open, so there is no store file yet and no room to create its
  // contents. The error therefore comes from Open, before any Save.
  disk->Fill();
  auto store = Open();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Settings not saved: ", 0), 0u) << errors[0];
  // Not being in memory is what lets this store recover: it keeps the file as its target and tries
  // again at a later Save.
  EXPECT_FALSE(store->InMemory());
  store->SetInt("Coins", 40);
  store->Save();
  EXPECT_EQ(errors.size(), 1u);
  disk->MakeRoom();
  store->SetInt("FirstRun", 1);
  // A single Save has to write both values: Coins, left over from the failed attempt, and
  // FirstRun, set after room was made.
  store->Save();
  store.reset();
  store = Open();
  EXPECT_EQ(store->GetInt("Coins"), 40);
  EXPECT_EQ(store->GetInt("FirstRun"), 1);
  EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Disks, SqlitePrefsFullDisk, ::testing::ValuesIn(kDisks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
