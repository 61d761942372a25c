// Output files written whole or not at all, and new files that never
// replace an old one.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/system/whole_file.h"

// Every fsync of this test program goes through here: while a test records
// them, it notes the name that each synced descriptor stands for at that
// moment (a temporary file still under its temporary name was synced before
// the rename), and can make the sync of a file fail as a full disk would.
namespace {
// Null means nothing is recorded. Otherwise it points at the list inside the living SyncRecorder,
// and fsync below uses it as the switch for both recording and failing.
std::vector<std::string>* syncedNames = nullptr;
// Has an effect only while syncedNames is set, because fsync reads it inside that branch.
bool failFileSyncs = false;
}  // namespace

// A definition in the program itself is found before the C library's when calls are bound
// dynamically, so the syncs made by the tested functions arrive here without those functions
// knowing of it.
extern "C" int fsync(int fd) {
    if (syncedNames != nullptr) {
        std::error_code failed;
        // The kernel keeps this link up to date with renames. Reading it at the time of the call
        // therefore shows whether the sync came before or after the file got its final name.
        const auto name =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), failed);
        // A failed lookup is still recorded, as "?", so the number of names stays equal to the
        // number of syncs.
        syncedNames->push_back(failed ? std::string("?") : name.string());
        // Folders are let through to the real sync even when failures are wanted, so it is the
        // sync of the file's contents that breaks and not the one that follows a rename.
        if (failFileSyncs && !std::filesystem::is_directory(name, failed)) {
            // A caller sees the same as from a real failure: -1 with the cause in errno, which the
            // test later expects as the reason text.
            errno = ENOSPC;
            return -1;
        }
    }
    using Sync = int (*)(int);
    // RTLD_NEXT looks for the definition after this one, which is the C library's. Calling fsync
    // by name here would recurse without end. The static keeps the lookup to the first call.
    static const auto realSync = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
    return realSync(fd);
}

namespace caelomap {
namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string of its own
        // and not a literal.
        std::string pattern = (fs::temp_directory_path() / "caelomap-whole.XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    // Links inside are removed as links and not followed, so a link to /dev/null or to an open
    // descriptor does no harm here.
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Counts hidden names and links too, but not "." and "..". A forgotten temporary file, whose name
// starts with a dot, therefore shows up in the number. The empty braces stand for the end
// iterator.
std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// Owns an open descriptor and closes it once. A negative number from a failed open is kept so that
// the test can check it, and is not closed. Copies are forbidden because two owners would close
// the same number twice.
struct Descriptor {
    explicit Descriptor(int opened) : fd(opened) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

// What has arrived at an open file (from its start) or a pipe.
std::string arrivedAt(int fd) {
    ::lseek(fd, 0, SEEK_SET);  // fails on a pipe, which has no start to go back to
    std::string text;
    char piece[256];
    // Stops at the end of a file, or at the error that an empty non-blocking pipe gives. The
    // writing end of the pipe is still open in the test, so a blocking read would wait forever
    // after the last byte.
    for (ssize_t got; (got = ::read(fd, piece, sizeof piece)) > 0;) {
        text.append(piece, static_cast<std::size_t>(got));
    }
    return text;
}

// While it lives, a write that would make a regular file longer than
// `bytes` fails with EFBIG (the signal that would end the process is
// ignored meanwhile).
class FileSizeLimit {
public:
    // Each step depends on the one before: the signal is ignored first, then the old limit is
    // read, then the new one is set. held() stays false if a step fails or if the hard limit is
    // already below the wanted size.
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        actionSaved_ = ::sigaction(SIGXFSZ, &ignore, &oldAction_) == 0;
        if (!actionSaved_ || ::getrlimit(RLIMIT_FSIZE, &oldLimit_) != 0) return;
        if (bytes > oldLimit_.rlim_max) return;
        rlimit low = oldLimit_;
        // Only the soft limit is lowered. An unprivileged process could not raise the hard limit
        // again, and the destructor has to restore what was there.
        low.rlim_cur = bytes;
        held_ = ::setrlimit(RLIMIT_FSIZE, &low) == 0;
    }
    // Undoes the steps in reverse and just those that succeeded. The limit goes up before the
    // signal gets its old action back, so no write can meet the low limit while SIGXFSZ would end
    // the process.
    ~FileSizeLimit() {
        if (held_) ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
        if (actionSaved_) ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool held() const { return held_; }

private:
    struct sigaction oldAction_ {};
    rlimit oldLimit_{};
    bool actionSaved_ = false;
    bool held_ = false;
};

// In bytes. The old text "old" fits under it, while pastTheLimit gives 4 * 16 = 64 bytes, so both
// a replacement and an append of that data must go over.
constexpr rlim_t kSizeLimit = 16;

// More than the limit lets through: the write starts and fails partway.
std::vector<std::uint8_t> pastTheLimit() { return std::vector<std::uint8_t>(4 * kSizeLimit, 'x'); }

TEST(WholeFile, ReplacesAndAppendsLeavingNoTemporaryFile) {
    Folder folder;
    const fs::path file = folder.path / "out.txt";
    std::string reason;
    writeText(file, "old");
    ASSERT_TRUE(writeWholeFile(file, std::string_view("new"), reason)) << reason;
    EXPECT_EQ(contentsOf(file), "new");
    ASSERT_TRUE(appendWholeFile(file, bytesOf("+more"), reason)) << reason;
    EXPECT_EQ(contentsOf(file), "new+more");
    // One entry is out.txt itself, so a temporary file left by either call would make it two.
    EXPECT_EQ(entriesIn(folder.path), 1u);
}

TEST(WholeFile, WritesThroughASymbolicLinkIntoWhatItLeadsTo) {
    Folder folder;
    const fs::path real = folder.path / "real";
    fs::create_directory(real);
    for (const char* name : {"shot.png", "stdout.png", "gone.png"}) writeText(real / name, "old");
    // The target is relative, so it is resolved from the folder that holds the link and not from
    // the working directory. With this hop a case below has to follow two links to reach shot.png.
    fs::create_symlink("real/shot.png", folder.path / "hop");
    int pipeEnds[2];
    // Non-blocking so that arrivedAt can drain the pipe and return. The texts are far shorter than
    // a pipe's buffer, so the write completes before anything is read.
    ASSERT_EQ(::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC), 0);
    const Descriptor pipeOut(pipeEnds[0]), pipeIn(pipeEnds[1]);
    // Standard output as a shell's "> stdout.png" leaves it, and a file that
    // is open but has lost its name.
    const Descriptor redirected(::open((real / "stdout.png").c_str(), O_WRONLY | O_CLOEXEC));
    // Open for reading as well, because after the removal below this descriptor is the test's way
    // back to the contents.
    const Descriptor deleted(::open((real / "gone.png").c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(redirected.fd >= 0 && deleted.fd >= 0);
    // The file lives on through the open descriptor, but its name is gone, so a temporary file
    // renamed to the old name would not reach it.
    fs::remove(real / "gone.png");
    // Gives the /proc name of a descriptor, which is how a path can lead to a pipe or a nameless
    // file. It stays usable only while the descriptor is open.
    const auto opened = [](const Descriptor& d) {
        return fs::path("/proc/self/fd") / std::to_string(d.fd);
    };
    // A case may have a holder, a reader or neither. For /dev/null there is nothing to read back,
    // so just the success and the untouched link are checked.
    struct Case {
        const char* what;
        fs::path pointsAt;
        fs::path holder;  // the file the text must be in, if any
        int reader;       // or the descriptor it must be read from, if any
    };
    // clang-format off
    const Case cases[] = {
        {"a regular file in another folder", "real/shot.png",    real / "shot.png",   -1},
        {"a link to a regular file",         "hop",              real / "shot.png",   -1},
        {"nothing (a dangling link)",        "real/new.png",     real / "new.png",    -1},
        {"a device",                         "/dev/null",        {},                  -1},
        {"standard output into a pipe",      opened(pipeIn),     {},                  pipeOut.fd},
        {"standard output into a file",      opened(redirected), real / "stdout.png", -1},
        {"an open file without a name",      opened(deleted),    {},                  deleted.fd},
    };
    // clang-format on
    int made = 0;
    for (const Case& c : cases) {
        const fs::path link = folder.path / ("link" + std::to_string(made++));
        fs::create_symlink(c.pointsAt, link);
        const std::string text = std::string("through a link to ") + c.what;
        std::string reason;
        EXPECT_TRUE(writeWholeFile(link, std::string_view(text), reason))
            << c.what << ": " << reason;
        // Renaming a temporary file over the link's own name would also put the right text there,
        // but would turn the link into a regular file. This catches that.
        EXPECT_TRUE(fs::is_symlink(link) && fs::read_symlink(link) == c.pointsAt)
            << c.what << ": the link is left as it was";
        if (!c.holder.empty()) {
            EXPECT_EQ(contentsOf(c.holder), text) << c.what;
        }
        if (c.reader >= 0) {
            EXPECT_EQ(arrivedAt(c.reader), text) << c.what;
        }
    }
    // Holds the text of the second case, since "hop" leads to shot.png as well and was written
    // after the first. link0 is the first case's link and points there directly.
    const std::string before = contentsOf(real / "shot.png");
    std::string reason;
    EXPECT_TRUE(appendWholeFile(folder.path / "link0", bytesOf("+more"), reason)) << reason;
    EXPECT_EQ(contentsOf(real / "shot.png"), before + "+more");
    EXPECT_TRUE(fs::is_symlink(folder.path / "link0"));
    EXPECT_EQ(entriesIn(real), 3u) << "shot.png, stdout.png, new.png and no temporary file";
    // With seven cases this is 2 + 7 = 9 entries.
    EXPECT_EQ(entriesIn(folder.path), 2 + std::size(cases)) << "real, hop and the links";
}

TEST(WholeFile, FailuresGiveTheReasonAndLeaveTheOldFile) {
    Folder folder;
    const fs::path existing = folder.path / "shot.png";
    writeText(existing, "old");
    fs::create_directory(folder.path / "shots");
    // clang-format off
    const struct {
        const char* what;
        // The lambdas capture nothing and so convert to a plain function pointer, which lets one
        // table hold calls of three different functions.
        bool (*write)(const fs::path&, std::string&);
        fs::path file;
        const char* reason;
        bool sizeLimited;
    } cases[] = {
        {"whole file into a missing folder",
         [](const fs::path& f, std::string& r) { return writeWholeFile(f, std::string_view("x"), r); },
         folder.path / "missing" / "out.txt", "No such file or directory", false},
        {"whole file onto a full device",
         [](const fs::path& f, std::string& r) { return writeWholeFile(f, std::string_view("x"), r); },
         "/dev/full", "No space left on device", false},
        {"whole file onto a folder",
         [](const fs::path& f, std::string& r) { return writeWholeFile(f, std::string_view("x"), r); },
         folder.path / "shots", "Is a directory", false},
        {"whole file cut short",
         [](const fs::path& f, std::string& r) { return writeWholeFile(f, pastTheLimit(), r); },
         existing, "File too large", true},
        {"append cut short",
         [](const fs::path& f, std::string& r) { return appendWholeFile(f, pastTheLimit(), r); },
         existing, "File too large", true},
        {"new file over an existing one",
         [](const fs::path& f, std::string& r) { return writeNewFile(f, bytesOf("new"), r); },
         existing, "File exists", false},
        {"new file into a missing folder",
         [](const fs::path& f, std::string& r) { return writeNewFile(f, bytesOf("new"), r); },
         folder.path / "missing" / "shot.png", "No such file or directory", false},
        {"new file cut short",
         [](const fs::path& f, std::string& r) { return writeNewFile(f, pastTheLimit(), r); },
         folder.path / "fresh.png", "File too large", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string reason;
        bool written = false;
        // Starts true so that cases without a size limit go on to the write. It turns false only
        // when a limit was wanted and could not be set.
        bool limited = true;
        {
            // Only around the write: the test's own output may be a file too.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimited) limited = limit.emplace(kSizeLimit).held();
            // Skipped without the limit, since an unlimited write would succeed and replace the
            // old file that later checks rely on.
            if (limited) written = c.write(c.file, reason);
        }
        ASSERT_TRUE(limited) << c.what << ": the file size limit could not be set";
        EXPECT_FALSE(written) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    // Checked once after the whole table: three cases aim at this file, and none may have changed
    // it.
    EXPECT_EQ(contentsOf(existing), "old");
    EXPECT_EQ(entriesIn(folder.path), 2u)
        << "shot.png, shots and no temporary or half-written file";
}

// Records the names synced while it lives.
class SyncRecorder {
public:
    explicit SyncRecorder(bool failFiles = false) {
        // The global points into this object, which is why it cannot be copied. Recorders must not
        // overlap, as a second one would take over the pointer and the first to end would clear
        // it.
        syncedNames = &names;
        failFileSyncs = failFiles;
    }
    // Without this, later syncs would write into a destroyed list, and a wanted failure would leak
    // into the next test.
    ~SyncRecorder() {
        syncedNames = nullptr;
        failFileSyncs = false;
    }
    SyncRecorder(const SyncRecorder&) = delete;
    SyncRecorder& operator=(const SyncRecorder&) = delete;
    std::vector<std::string> names;
};

// For out.txt it accepts a name such as ".out.txt.123.tmp" in the same folder. Being in the same
// folder matters because a rename cannot cross file systems.
bool isTemporaryBeside(const fs::path& synced, const fs::path& file) {
    const std::string name = synced.filename().string();
    const std::string stem = "." + file.filename().string() + ".";
    return synced.parent_path() == file.parent_path() && name.starts_with(stem) &&
           name.ends_with(".tmp");
}

// A crash after the rename must find the new contents on the disk: the
// temporary file is synced while it still has its temporary name, then the
// folder that the rename changed.
TEST(WholeFile, SyncsTheTemporaryFileBeforeTheRenameAndTheFolderAfter) {
    Folder folder;
    // The names read from /proc have their links resolved, so the expected paths must be resolved
    // too, or they would differ wherever the temporary folder is reached through a link.
    const fs::path real = fs::canonical(folder.path);
    const fs::path file = real / "out.txt";
    writeText(file, "old");
    std::string reason;
    // The order matters for the final check: the first pass replaces "old" with "new", the second
    // appends to that.
    for (const bool append : {false, true}) {
        SyncRecorder recorder;
        ASSERT_TRUE(append ? appendWholeFile(file, bytesOf("+more"), reason)
                           : writeWholeFile(file, std::string_view("new"), reason))
            << reason;
        ASSERT_EQ(recorder.names.size(), 2u) << "append " << append;
        EXPECT_TRUE(isTemporaryBeside(recorder.names[0], file)) << recorder.names[0];
        EXPECT_EQ(recorder.names[1], real.string());
    }
    EXPECT_EQ(contentsOf(file), "new+more");

    // The recorders of the loop have ended by now, so this one starts with an empty list and has
    // the global to itself.
    SyncRecorder recorder;
    const fs::path shot = real / "shot.png";
    ASSERT_TRUE(writeNewFile(shot, bytesOf("png"), reason)) << reason;
    ASSERT_EQ(recorder.names.size(), 2u);
    EXPECT_TRUE(isTemporaryBeside(recorder.names[0], shot)) << "synced before it is linked";
    EXPECT_EQ(recorder.names[1], real.string());
}

TEST(WholeFile, AFailedSyncLeavesTheOldFileAndNoTemporaryOne) {
    Folder folder;
    const fs::path file = folder.path / "out.txt";
    writeText(file, "old");
    std::string reason;
    {
        SyncRecorder failing(true);
        EXPECT_FALSE(writeWholeFile(file, std::string_view("new"), reason));
        EXPECT_EQ(reason, std::strerror(ENOSPC));
        // The name is free here, so only the failed sync can be the cause. If the file appeared
        // nonetheless, the count below would be 2.
        EXPECT_FALSE(writeNewFile(folder.path / "shot.png", bytesOf("png"), reason));
    }
    EXPECT_EQ(contentsOf(file), "old");
    EXPECT_EQ(entriesIn(folder.path), 1u);
}

TEST(WholeFile, NewFileIsWrittenWhenTheNameIsFree) {
    Folder folder;
    const fs::path file = folder.path / "shot.png";
    std::string reason;
    ASSERT_TRUE(writeNewFile(file, bytesOf("png"), reason)) << reason;
    EXPECT_EQ(contentsOf(file), "png");
}

TEST(WholeFile, RefusesReadOnlyFilesAndLinksOfStrangersInSharedFolders) {
    Folder folder;
    const fs::path readOnly = folder.path / "kept.txt";
    writeText(readOnly, "kept");
    fs::permissions(readOnly, fs::perms(0444));
    // A sticky folder open to all, as /tmp is, with a link the user made and
    // one that another user ("nobody") made, both to files of the user's.
    const fs::path shared = folder.path / "shared";
    fs::create_directory(shared);
    // Set separately because these permissions are applied exactly, while the mode of a newly
    // created folder is cut by the process's umask.
    fs::permissions(shared, fs::perms(01777));
    writeText(folder.path / "own-target", "old");
    writeText(folder.path / "strange-target", "secret");
    fs::create_symlink(folder.path / "own-target", shared / "own-link");
    fs::create_symlink(folder.path / "strange-target", shared / "strange-link");
    // lchown changes the owner of the link and not of its target. It normally needs privileges, so
    // on an ordinary account it fails, the link stays the user's own, and the table then expects
    // it to be followed.
    const bool strangerMade = ::lchown((shared / "strange-link").c_str(), 65534, 65534) == 0;
    struct Case {
        fs::path file;
        bool written;
        const char* reason;
    };
    const Case cases[] = {
        {readOnly, false, "Permission denied"},
        {shared / "own-link", true, ""},
        {shared / "strange-link", !strangerMade,
         strangerMade ? "a link another user made in a shared folder is not followed" : ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Replacing comes first, so own-target goes from "old" to "new" and then to "newnew",
        // which the check after the loop expects.
        for (const bool append : {false, true}) {
            std::string reason;
            const bool written = append ? appendWholeFile(c.file, bytesOf("new"), reason)
                                        : writeWholeFile(c.file, std::string_view("new"), reason);
            EXPECT_EQ(written, c.written) << reason;
            EXPECT_EQ(reason, c.reason);
        }
    }
    EXPECT_EQ(contentsOf(readOnly), "kept");
    EXPECT_EQ(contentsOf(folder.path / "own-target"), "newnew");
    // When the link could not be given away, both writes went through it, and the target no longer
    // holds its old text.
    if (strangerMade) {
        EXPECT_EQ(contentsOf(folder.path / "strange-target"), "secret");
    }
}

}  // namespace
}  // namespace caelomap
