#include "files/file_replacement.hpp"

#include "files/signals_held.hpp"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::files {

namespace {

using Stage = ReplaceFailure::Stage;

ReplaceFailure failure(Stage stage, int error) { return {stage, std::strerror(error)}; }

// An output buffer writing straight to a descriptor. The first failing write
// keeps its errno and ends all writing: what the system said is the reason
// reported, not a later consequence.
class DescriptorOutput : public std::streambuf {
public:
    explicit DescriptorOutput(int descriptor) : descriptor_(descriptor) {
        setp(bytes_.data(), bytes_.data() + bytes_.size());
    }

    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override {
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        if (error_ != 0) return false;
        const char* next = pbase();
        while (next < pptr()) {
            const ssize_t written = ::write(descriptor_, next, static_cast<std::size_t>(pptr() - next));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                // A write of nothing is a device that takes no more.
                error_ = written < 0 ? errno : ENOSPC;
                return false;
            }
            next += written;
        }
        setp(bytes_.data(), bytes_.data() + bytes_.size());
        return true;
    }

    int descriptor_;
    int error_ = 0;
    std::array<char, 8192> bytes_{};
};

// The new files that exist and are not yet in place, for a signal handler: a
// list changed only with every signal held, so that a handler never sees it
// half changed, whose names never move while they are listed. A save has one
// new file at a time; a result set has one per file of the set.
struct PendingFile {
    std::unique_ptr<char[]> name;
    PendingFile* previous = nullptr;
    PendingFile* next = nullptr;
};
std::atomic<PendingFile*> pending_files{nullptr};
static_assert(std::atomic<PendingFile*>::is_always_lock_free, "a signal handler reads the list");

void list_pending(PendingFile* file) {
    PendingFile* const first = pending_files.load(std::memory_order_relaxed);
    file->previous = nullptr;
    file->next = first;
    if (first != nullptr) first->previous = file;
    pending_files.store(file, std::memory_order_relaxed);
}

void unlist_pending(PendingFile* file) {
    if (file->next != nullptr) file->next->previous = file->previous;
    if (file->previous != nullptr)
        file->previous->next = file->next;
    else
        pending_files.store(file->next, std::memory_order_relaxed);
    file->previous = file->next = nullptr;
}

}  // namespace

// The new file while it is being written and until it is put in place:
// created exclusively under a unique name made from `pattern` (ending in
// XXXXXX), closed and removed when it goes unless it was put in place, and
// listed for a signal handler all along.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& pattern) {
        if (pattern.size() >= PATH_MAX) {
            error_ = ENAMETOOLONG;
            return;
        }
        pending_.name = std::make_unique<char[]>(pattern.size() + 1);
        std::memcpy(pending_.name.get(), pattern.c_str(), pattern.size() + 1);
        const SignalsHeld held;
        // mkostemp opens with O_CREAT | O_EXCL: a name that is taken, a link
        // included, is never opened but passed over for another.
        descriptor_ = ::mkostemp(pending_.name.get(), O_CLOEXEC | O_NOFOLLOW);
        if (descriptor_ < 0) {
            error_ = errno;
            return;
        }
        list_pending(&pending_);
        listed_ = true;
    }
    ~TemporaryFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
        if (!listed_) return;
        const SignalsHeld held;
        ::unlink(pending_.name.get());
        unlist_pending(&pending_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The descriptor, or -1 when the file could not be created (error()).
    int descriptor() const { return descriptor_; }
    int error() const { return error_; }

    // Closes the descriptor; false (with errno) when the close reports an
    // error of a write the system had deferred.
    bool close() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }

    // Renames the file to `target`; false (with error()) when it cannot be.
    bool place_at(const std::filesystem::path& target) {
        const SignalsHeld held;
        if (::rename(pending_.name.get(), target.c_str()) != 0) {
            error_ = errno;
            return false;
        }
        unlist_pending(&pending_);
        listed_ = false;
        return true;
    }

private:
    PendingFile pending_;
    int descriptor_ = -1;
    int error_ = 0;
    bool listed_ = false;
};

namespace {

// The file a save replaces: the path itself, or where its links lead.
struct Target {
    std::filesystem::path path;
    bool exists = false;
    struct stat status {};
};

// Finds the file that is actually replaced and checks that it may be.
std::optional<ReplaceFailure> find_target(const std::filesystem::path& path, Target& target) {
    target.path = path;
    if (::lstat(path.c_str(), &target.status) != 0) {
        if (errno == ENOENT) return std::nullopt;  // a new file
        return failure(Stage::create, errno);
    }
    if (S_ISLNK(target.status.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            if (errno == ENOENT) return ReplaceFailure{Stage::create, "it is a link to a file that does not exist"};
            return failure(Stage::create, errno);
        }
        target.path = resolved;
        std::free(resolved);
        if (::stat(target.path.c_str(), &target.status) != 0) return failure(Stage::create, errno);
    }
    if (S_ISDIR(target.status.st_mode)) return failure(Stage::create, EISDIR);
    if (!S_ISREG(target.status.st_mode)) return ReplaceFailure{Stage::create, "not a regular file"};
    // A file its owner made read-only stays as it is. The superuser may write
    // anything, as the system itself allows.
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) return failure(Stage::create, errno);
    target.exists = true;
    return std::nullopt;
}

// The permission bits a file newly created by this process gets.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Makes the rename itself last: the folder's entry reaches the disk. A folder
// that cannot be flushed changes nothing now that the file is in place.
void flush_folder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

namespace {

// True when the regular file `target` holds exactly `content`.
bool holds(const Target& target, const std::string& content) {
    if (static_cast<std::size_t>(target.status.st_size) != content.size()) return false;
    const int descriptor = ::open(target.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    std::string present(content.size() + 1, '\0');  // one byte more: a file grown since lstat differs
    std::size_t have = 0;
    while (have < present.size()) {
        const ssize_t got = ::read(descriptor, present.data() + have, present.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        have += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    return have == content.size() && present.compare(0, have, content) == 0;
}

// Writes the new content of `target` to a new file beside it, with the
// modes (and, where it may, the owner) the file it replaces has.
std::variant<StagedFile, ReplaceFailure> stage_in_place_of(
    const Target& target, const std::function<void(std::ostream& out)>& write_content, bool flush) {
    auto fresh = std::make_unique<TemporaryFile>(target.path.string() + ".new-XXXXXX");
    if (fresh->descriptor() < 0) return failure(Stage::create, fresh->error());

    {
        DescriptorOutput buffer(fresh->descriptor());
        std::ostream out(&buffer);
        write_content(out);
        out.flush();
        if (buffer.error() != 0) return failure(Stage::write, buffer.error());
        if (!out) return ReplaceFailure{Stage::write, "the content could not be written"};
    }

    if (target.exists) {
        const struct stat& old = target.status;
        // Another owner can be given back by the superuser only, a group the
        // saver belongs to by the saver; otherwise the file belongs to whoever
        // saves it, as any newly written file does.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fresh->descriptor(), old.st_uid, old.st_gid) != 0)
            static_cast<void>(::fchown(fresh->descriptor(), static_cast<uid_t>(-1), old.st_gid));
    }
    const mode_t mode = target.exists ? static_cast<mode_t>(target.status.st_mode & 0777) : new_file_mode();
    if (::fchmod(fresh->descriptor(), mode) != 0) return failure(Stage::create, errno);

    if (flush && ::fsync(fresh->descriptor()) != 0) return failure(Stage::write, errno);
    if (!fresh->close()) return failure(Stage::write, errno);
    return StagedFile(std::move(fresh), target.path, flush);
}

// Puts a staged file in place, or passes on why it could not be staged.
std::optional<ReplaceFailure> placed(std::variant<StagedFile, ReplaceFailure> staged) {
    if (const auto* failed = std::get_if<ReplaceFailure>(&staged)) return *failed;
    return std::get<StagedFile>(staged).place();
}

}  // namespace

StagedFile::StagedFile(std::unique_ptr<TemporaryFile> file, std::filesystem::path target, bool flush)
    : file_(std::move(file)), target_(std::move(target)), flush_(flush) {}
StagedFile::StagedFile(StagedFile&&) noexcept = default;
StagedFile& StagedFile::operator=(StagedFile&&) noexcept = default;
StagedFile::~StagedFile() = default;

std::optional<ReplaceFailure> StagedFile::place() {
    if (!file_->place_at(target_)) return failure(Stage::create, file_->error());
    if (flush_) flush_folder(target_.parent_path());
    return std::nullopt;
}

std::variant<StagedFile, ReplaceFailure> stage_file(const std::filesystem::path& path,
                                                    const std::function<void(std::ostream& out)>& write_content) {
    Target target;
    if (auto refused = find_target(path, target)) return *refused;
    return stage_in_place_of(target, write_content, false);
}

std::optional<ReplaceFailure> replace_file(const std::filesystem::path& path,
                                           const std::function<void(std::ostream& out)>& write_content,
                                           Durability durability) {
    Target target;
    if (auto refused = find_target(path, target)) return refused;
    if (durability == Durability::unflushed) return placed(stage_in_place_of(target, write_content, false));

    // A data file is small: its new content is made first, so that it can be
    // compared with what the file holds.
    std::ostringstream made;
    write_content(made);
    const std::string content = std::move(made).str();
    if (target.exists && holds(target, content)) return std::nullopt;
    return placed(stage_in_place_of(target, [&](std::ostream& out) { out << content; }, true));
}

void remove_new_files_in_progress() noexcept {
    for (const PendingFile* file = pending_files.load(std::memory_order_relaxed); file != nullptr; file = file->next)
        ::unlink(file->name.get());
}

std::optional<std::string> remove_file(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return std::strerror(errno);
    }
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) return std::nullopt;
    if (::unlink(path.c_str()) != 0) return std::strerror(errno);
    return std::nullopt;
}

}  // namespace velmora::files
